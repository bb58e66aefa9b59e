/*
 * Keeps the stack of running programs in the shared block, while each process remembers in a
 * private index which entry is its own. Pushing reserves and fills a psp block before it writes
 * the table entry, so a failed push leaves the stack unchanged; popping drops entries from the top
 * and frees the memory they own.
 */
#include "program_table.h"

#include <cstring>

#include "dos_memory.h"
#include "machine_lock.h"
#include "script_handshake.h"

namespace pc {

namespace {
int g_program = -1;
}

int current_program_index() { return g_program; }
void set_current_program_index(int index) { g_program = index; }

Program* current_program()
{
    Machine* m = machine();
    if (!m || g_program < 0 || g_program >= max_programs) return nullptr;
    return &m->programs[g_program];
}

uint16_t current_psp()
{
    Program* p = current_program();
    return p ? p->psp : 0;
}

int push_program(Machine* m, const char* dos_path, const char* tail, const char* env, int* index)
{
    size_t tail_length = strlen(tail);
    // The tail starts at 0x81, so 126 bytes put the closing 0x0D at 0xFF, the last byte of the psp
    // block.
    if (tail_length > 126) return 1;
    if (m->program_count >= max_programs) return 8;
    uint16_t psp;
    // Owned by a marker first; the block then belongs to the new psp itself.
    if (int err = mem_alloc_for(m, 0xFFFF, psp_paragraphs, &psp, nullptr)) return err;
    mem_set_owner(m, psp, psp);

    uint8_t* p = m->mem + (uint32_t(psp) << 4);
    memset(p, 0, 256);
    p[0] = 0xCD;  // INT 20h, as every psp starts
    p[1] = 0x20;
    uint16_t top = uint16_t(m->memory_kb * 64);
    p[2] = uint8_t(top);
    p[3] = uint8_t(top >> 8);
    uint16_t parent = m->program_count ? m->programs[m->program_count - 1].psp : 0;
    p[0x16] = uint8_t(parent);
    p[0x17] = uint8_t(parent >> 8);
    p[0x80] = uint8_t(tail_length);
    memcpy(p + 0x81, tail, tail_length);
    p[0x81 + tail_length] = 0x0D;

    Program& prog = m->programs[m->program_count];
    memset(&prog, 0, sizeof prog);
    prog.psp = psp;
    // The entry was just zeroed and the copy stops one byte short, so a long path is cut to 79
    // characters and still terminated.
    strncpy(prog.dos_path, dos_path, sizeof prog.dos_path - 1);
    memcpy(prog.env, env, env_size);
    prog.env[env_size - 2] = 0;  // always ends in two zero bytes
    prog.env[env_size - 1] = 0;
    *index = m->program_count++;
    restart_key_wait(m);  // the new program has not looked at the keyboard
    return 0;
}

int pop_programs(Machine* m, int keep)
{
    if (m->program_count > keep) restart_key_wait(m);  // the program running again looks afresh
    int err = 0;
    while (m->program_count > keep) {
        --m->program_count;
        // An error is remembered but does not stop the loop, so the stack still shrinks to `keep`.
        if (int e = mem_free_owner(m, m->programs[m->program_count].psp)) err = e;
    }
    return err;
}

void read_psp_tail(Machine* m, uint16_t psp, char* tail)
{
    const uint8_t* p = m->mem + (uint32_t(psp) << 4);
    size_t n = p[0x80] > 126 ? 126 : p[0x80];
    memcpy(tail, p + 0x81, n);
    tail[n] = 0;
}

void default_environment(char* env)
{
    // The literal's own terminator follows the written \0, which gives the two zero bytes that end
    // an environment.
    static constexpr char text[] = "COMSPEC=Z:\\COMMAND.COM\0PATH=Z:\\\0PROMPT=$p$g\0";
    memset(env, 0, env_size);
    memcpy(env, text, sizeof text);
}

}  // namespace pc
