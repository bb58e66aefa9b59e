// Running DOS programs: each is a host executable started with the machine
// attached (DOSPC_FD names the block, DOSPC_PSP its entry), and waited for.
#pragma once

#include <sys/types.h>

#include <cstdint>

#include "machine/machine_state.h"

namespace pc {

// Every DOS program of ours carries an ELF note named "DOSPC" of this type.
// It is defined next to attach(), which each one calls first (so the
// linker always takes it in, and dospc itself has none), and exec tells
// its own programs from host programs by reading the program headers,
// without running anything. Any other executable file (an ELF binary
// without the note, a #! script) is a host program.
constexpr char dos_program_note_name[] = "DOSPC";
constexpr uint32_t dos_program_note_type = 1;

// A DOS program found on a drive.
struct FoundProgram {
    char dos_path[80];  // "Z:\KEVO.EXE"
    char host_path[1100];
};

// Resolves `name` as exec does: a path as given, a bare name in the current
// directory and then along `path_list` (the PATH value, may be nullptr); with
// no extension the name as given, then .COM, then .EXE. Returns 0 or 2.
int resolve_program(const char* name, const char* path_list, FoundProgram* out);

// Starts a found program as a child of this process: pushes its entry (psp,
// tail, `env` copied), spawns the host executable (in a process group of its
// own with `new_group`). Returns 0 with *pid and *index, or a DOS error
// (1 tail too long, 8 no memory or too many programs, 11 not runnable).
int start_program(Machine* m, const FoundProgram& program, const char* tail, const char* env, bool new_group,
                  pid_t* pid, int* index);

// Waits for a started program, frees what it and its children still hold
// and pops their entries. Returns its exit status, 255 when it crashed
// (said on standard error).
int wait_program(Machine* m, pid_t pid, int index);

}  // namespace pc
