// attach(): a DOS program joins the machine it was started in. The DOS
// program note lives here, so that every program that attaches carries it.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "dos/command_tail.h"
#include "dos/program.h"
#include "dospc.h"
#include "machine/machine_lock.h"
#include "machine/machine_map.h"
#include "machine/program_table.h"

namespace pc {

namespace {

// Laid out as an ELF note: three size and type words, then the name padded to a multiple of four.
// The six bytes of DOSPC with its terminator take eight.
struct DosProgramNote {
    uint32_t name_size, desc_size, type;
    char name[(sizeof dos_program_note_name + 3) & ~size_t(3)];
};
// Nothing in the program refers to the note, so the used attribute keeps the compiler from
// dropping it.
[[gnu::used, gnu::section(".note.dospc"), gnu::aligned(4)]] constexpr DosProgramNote dos_program_note = {
    sizeof dos_program_note_name, 0, dos_program_note_type, "DOSPC"};
// The name is spelled out in the initialiser above, and this stops the build if it ever differs
// from the shared constant.
static_assert(std::string_view(dos_program_note.name) == dos_program_note_name);

}  // namespace

}  // namespace pc

namespace dos {

using namespace pc;

namespace {

// These live as long as the process because the argv handed to main points into their characters.
// Changing the strings or the list later would leave those pointers stale.
std::string g_dos_path;
std::vector<std::string> g_args;
std::vector<char*> g_argv;

[[noreturn]] void not_in_machine()
{
    fprintf(stderr, "This is a DOS program: start it with dospc (for example: dospc Z:\\KEVO.EXE)\n");
    exit(2);
}

}  // namespace

void attach(int* argc, char*** argv)
{
    const char* fd_text = getenv("DOSPC_FD");
    const char* psp_text = getenv("DOSPC_PSP");
    if (!fd_text || !psp_text) not_in_machine();
    Machine* m = map_machine(atoi(fd_text));
    if (!m) {
        std::fprintf(stderr, "This DOS program was built for another version of dospc: rebuild it.\n");
        std::exit(2);
    }
    uint16_t psp = uint16_t(atoi(psp_text));
    char tail[128];
    int index = -1;
    {
        MachineLock lock(m);
        // The search runs to the end, so the highest entry wins if a PSP appears more than once.
        for (int i = 0; i < m->program_count; i++)
            if (m->programs[i].psp == psp) index = i;
        if (index >= 0) {
            g_dos_path = m->programs[index].dos_path;
            read_psp_tail(m, psp, tail);
        }
    }
    // The tail is filled only when an entry was found, so this check must come before it is split.
    if (index < 0) not_in_machine();
    set_current_program_index(index);
    g_args = split_command_tail(tail);
    g_argv.clear();
    g_argv.push_back(g_dos_path.data());
    for (std::string& a : g_args) g_argv.push_back(a.data());
    // The closing null is part of the array but not of argc: two arguments give four entries and a
    // count of three.
    g_argv.push_back(nullptr);
    *argc = int(g_argv.size() - 1);
    *argv = g_argv.data();
}

}  // namespace dos
