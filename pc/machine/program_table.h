// The machine's program stack: the running program is the top entry; each
// process knows its own entry.
#pragma once

#include <cstdint>

#include "machine_state.h"

namespace pc {

constexpr uint16_t psp_paragraphs = 0x10;  // 256 bytes, as a DOS program segment prefix

// This process's entry in m->programs (-1 before attach or boot).
int current_program_index();
void set_current_program_index(int index);
Program* current_program();
uint16_t current_psp();  // 0 when this process is no program

// The machine lock must be held for these.
// Pushes a program: reserves its psp block (owned by itself; its segment is
// the psp id), writes the command tail at psp:80h, copies `env`. Returns 0 or
// a DOS error (1 tail too long, 8 no memory or too many programs).
int push_program(Machine* m, const char* dos_path, const char* tail, const char* env, int* index);
// Removes the entries from `keep` up, freeing every block they own; 7 when
// the chain of control blocks is damaged.
int pop_programs(Machine* m, int keep);
// The command tail stored in a psp (`tail` has room for 127 bytes).
void read_psp_tail(Machine* m, uint16_t psp, char* tail);

// The DOS environment a machine starts with.
void default_environment(char* env);

}  // namespace pc
