// The running program's name for the window title.
#include <cstring>

#include "dospc.h"
#include "machine/machine_lock.h"
#include "machine/program_table.h"

namespace dos {

void set_title(const char* title)
{
    pc::Program* p = pc::current_program();
    if (!p) return;
    pc::MachineLock lock(pc::machine());
    std::memset(p->title, 0, sizeof p->title);
    if (title) std::strncpy(p->title, title, sizeof p->title - 1);
}

}  // namespace dos
