// The clipboard service: the text lives in the machine, where the front end
// exchanges it with the desktop.
#include <cstring>

#include "dospc.h"
#include "machine/machine_lock.h"

namespace dos {

using namespace pc;

void clipboard_get(uint32_t offset, char* buffer, uint32_t capacity, uint32_t* length)
{
    Machine* m = machine();
    MachineLock lock(m);
    const ClipboardState& c = m->clipboard;
    uint32_t left = offset < c.length ? c.length - offset : 0, n = left < capacity ? left : capacity;
    if (n) std::memcpy(buffer, c.text + (c.length - left), n);
    *length = c.length;
}

int clipboard_set(uint32_t offset, const char* text, uint32_t n)
{
    Machine* m = machine();
    MachineLock lock(m);
    ClipboardState& c = m->clipboard;
    if (offset > c.length || n > clipboard_size - offset) return 8;
    if (n) std::memcpy(c.text + offset, text, n);
    c.length = offset + n;
    ++c.program_sets;
    return 0;
}

}  // namespace dos
