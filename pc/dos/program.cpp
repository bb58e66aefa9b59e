/*
 * Finds, starts and waits for the programs a DOS program executes. exec_program resolves the name
 * to a DOS path and a host path, then program_kind reads the file to choose the way: a host
 * program runs on the terminal, a DOS program goes through start_program and wait_program. Those
 * two share the machine's program table with the child: an entry is pushed before the spawn and
 * popped after the child has ended. Changes to the table are made under MachineLock, which is
 * released while the child is being spawned or waited for.
 */
#include "program.h"

#include <elf.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bios/printer.h"
#include "dos/command_tail.h"
#include "dos/drives.h"
#include "dos/files_host.h"
#include "dospc.h"
#include "machine/dos_memory.h"
#include "machine/machine_lock.h"
#include "machine/machine_map.h"
#include "machine/program_table.h"
#include "machine/rescue.h"
#include "terminal/pty_terminal.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace pc {

namespace {

// Bounds the buffer allocated on the word of a file's header; a larger note segment is skipped.
constexpr size_t max_note_segment = 1 << 16;

// pread leaves the file position alone, and a short read counts as failure.
bool read_at(int fd, void* out, size_t size, off_t at) { return pread(fd, out, size, at) == ssize_t(size); }

// Whether the notes of one PT_NOTE segment hold the DOS program note.
bool notes_hold_marker(const char* notes, size_t size)
{
    size_t at = 0;
    while (at + 12 <= size) {
        // The header holds name size, descriptor size and type; name and descriptor are each
        // padded to 4 bytes. A 6-byte name and a 4-byte descriptor at offset 0 put the next note
        // at 12 + 8 + 4 = 24.
        uint32_t head[3];
        memcpy(head, notes + at, sizeof head);
        size_t name_at = at + 12;
        size_t desc_at = name_at + ((size_t(head[0]) + 3) & ~size_t(3));
        size_t next = desc_at + ((size_t(head[1]) + 3) & ~size_t(3));
        // A note running past the segment ends the search. Past this check the name lies inside
        // the buffer, so the memcmp below cannot read beyond it.
        if (next > size || next <= at) return false;
        if (head[0] == sizeof dos_program_note_name && head[2] == dos_program_note_type &&
            memcmp(notes + name_at, dos_program_note_name, sizeof dos_program_note_name) == 0)
            return true;
        at = next;
    }
    return false;
}

// Whether the 64-bit ELF file `fd` carries the DOS program note.
bool has_dos_program_note(int fd)
{
    Elf64_Ehdr eh;
    // The loop below steps by sizeof(Elf64_Phdr), so a file with another entry size is not
    // searched. A 32-bit ELF file ends here as well and counts as a host program.
    if (!read_at(fd, &eh, sizeof eh, 0) || eh.e_ident[EI_CLASS] != ELFCLASS64 || eh.e_phentsize != sizeof(Elf64_Phdr))
        return false;
    for (int i = 0; i < eh.e_phnum; i++) {
        Elf64_Phdr ph;
        if (!read_at(fd, &ph, sizeof ph, off_t(eh.e_phoff + i * sizeof ph))) return false;
        if (ph.p_type != PT_NOTE || ph.p_filesz > max_note_segment) continue;
        std::vector<char> notes(ph.p_filesz);
        if (read_at(fd, notes.data(), notes.size(), off_t(ph.p_offset)) &&
            notes_hold_marker(notes.data(), notes.size()))
            return true;
    }
    return false;
}

enum ProgramKind { not_runnable, dos_program, host_program };

// What an executable file is: ours, a host program, or nothing exec can run
// (not executable, or neither ELF nor a #! script).
ProgramKind program_kind(const char* host_path)
{
    if (access(host_path, X_OK) != 0) return not_runnable;
    int fd = open(host_path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return not_runnable;
    char magic[4] = {};
    ProgramKind kind = not_runnable;
    if (read_at(fd, magic, sizeof magic, 0) && memcmp(magic, ELFMAG, SELFMAG) == 0)
        kind = has_dos_program_note(fd) ? dos_program : host_program;
    else if (magic[0] == '#' && magic[1] == '!')
        kind = host_program;
    close(fd);
    return kind;
}

// A program's exit status from its wait status: 255 when it crashed (said on
// standard error).
int exit_status_of(const char* dos_path, int status)
{
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    fprintf(stderr, "dospc: %s crashed (%s)\n", dos_path,
            WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "no exit status");
    return 255;
}

// Runs a host program on the terminal in the host directory of the current
// DOS directory, its DOS tail split into arguments.
int run_host_program(const FoundProgram& program, const char* tail, int* exit_status)
{
    // The tail is checked before anything is started; 126 characters still pass.
    if (strlen(tail) > 126) return 1;
    Located here;
    // Locating "." gives the host directory behind the current DOS directory, where the program is
    // to run.
    if (int err = locate(".", false, false, false, &here)) return err;
    std::vector<std::string> args = split_command_tail(tail);
    args.insert(args.begin(), program.host_path);
    int status = run_on_terminal(args, here.dir.c_str(), host_environment({}));
    if (status < 0) {
        fprintf(stderr, "dospc: no pseudo-terminal for %s: %s\n", program.dos_path, strerror(errno));
        return 8;
    }
    *exit_status = exit_status_of(program.dos_path, status);
    return 0;
}

// Looks one candidate DOS path up: a regular file of a mounted drive.
bool program_at(const char* candidate, FoundProgram* out)
{
    if (has_wildcards(candidate)) return false;
    Located loc;
    // A path without a final name, such as "C:\", is a directory and cannot be a program.
    if (locate(candidate, true, false, false, &loc) != 0 || !loc.path.last[0]) return false;
    Drive* d = mounted_drive(loc.path.drive);
    std::string entry, host;  // the program is run where a link leads, never through it
    struct stat st;
    if (!d || host_entry_of(d->host_root, loc.dir.c_str(), loc.path.last, &entry, &st, &host) != 0 ||
        !S_ISREG(st.st_mode))
        return false;
    // Rebuilds the absolute DOS path from its components, so a relative name is stored in full:
    // drive 2, the part BIN and EDIT.EXE give "C:\BIN\EDIT.EXE".
    std::string dos(1, char('A' + loc.path.drive));
    dos += ":\\";
    for (int i = 0; i < loc.path.count; i++) {
        dos += loc.path.parts[i];
        dos += '\\';
    }
    dos += loc.path.last;
    // The terminator needs a byte too, so 79 characters is the longest DOS path; anything longer
    // counts as not found.
    if (dos.size() >= sizeof out->dos_path || host.size() >= sizeof out->host_path) return false;
    strcpy(out->dos_path, dos.c_str());
    strcpy(out->host_path, host.c_str());
    return true;
}

// The name with .COM or .EXE when it has no extension of its own.
bool program_with_extensions(const std::string& name, FoundProgram* out)
{
    // The dot is looked for only after the last separator or colon. In "C:\DIR.X\EDIT" the name
    // starts at 9, so the dot in DIR.X does not pass for an extension and .COM and .EXE are still
    // tried.
    size_t base = name.find_last_of(":\\/");
    base = base == std::string::npos ? 0 : base + 1;
    if (name.find('.', base) != std::string::npos) return program_at(name.c_str(), out);
    for (const char* ext : {"", ".COM", ".EXE"})
        if (program_at((name + ext).c_str(), out)) return true;
    return false;
}

}  // namespace

int resolve_program(const char* name, const char* path_list, FoundProgram* out)
{
    if (!name || !*name) return 2;
    if (program_with_extensions(name, out)) return 0;
    // A name with a drive or directory is looked up only where it points, not along PATH.
    if (strpbrk(name, ":\\/") || !path_list) return 2;
    // A bare name: along PATH after the current directory.
    std::string list = path_list;
    size_t at = 0;
    while (at <= list.size()) {
        size_t end = list.find(';', at);
        if (end == std::string::npos) end = list.size();
        std::string dir = list.substr(at, end - at);
        if (!dir.empty()) {
            // "D:" is left without a backslash, so it means the current directory of D: and not
            // its root.
            if (dir.back() != '\\' && dir.back() != ':') dir += '\\';
            if (program_with_extensions(dir + name, out)) return 0;
        }
        at = end + 1;
    }
    return 2;
}

int start_program(Machine* m, const FoundProgram& program, const char* tail, const char* env, bool new_group,
                  pid_t* pid, int* index)
{
    // Checked before the push, so a file of the wrong kind leaves no entry behind.
    if (program_kind(program.host_path) != dos_program) return 11;
    {
        MachineLock lock(m);
        if (int err = push_program(m, program.dos_path, tail, env, index)) return err;
    }
    // The child's host environment: ours, with the machine and its entry.
    std::vector<std::string> vars;
    // Inherited DOSPC_ variables are dropped so that the child finds only the values set below.
    for (char** e = environ; *e; e++)
        if (strncmp(*e, "DOSPC_", 6) != 0) vars.push_back(*e);
    vars.push_back("DOSPC_FD=" + std::to_string(machine_fd()));
    vars.push_back("DOSPC_PSP=" + std::to_string(m->programs[*index].psp));
    // The pointers lead into the strings of vars, so they are taken only once vars has stopped
    // growing.
    std::vector<char*> envp;
    for (std::string& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string host = program.host_path;
    // The child gets no tail in its arguments; it was handed to push_program for the entry.
    char* argv[] = {host.data(), nullptr};

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    if (new_group) {
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        // Group 0 makes the child leader of a new group numbered by its own pid.
        posix_spawnattr_setpgroup(&attr, 0);
    }
    int err = posix_spawn(pid, program.host_path, nullptr, &attr, argv, envp.data());
    posix_spawnattr_destroy(&attr);
    MachineLock lock(m);
    if (err != 0) {
        // No process belongs to the pushed entry, so it is taken back.
        pop_programs(m, *index);
        return 11;
    }
    // wait_program of a parent kills leftover children by this pid, and skips entries where it is
    // not positive.
    m->programs[*index].pid = *pid;
    return 0;
}

int wait_program(Machine* m, pid_t pid, int index)
{
    int status = 0;
    // A signal handled here may interrupt the wait while the child still runs, so the wait is
    // repeated.
    while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {}
    int result = exit_status_of(m->programs[index].dos_path, status);
    // The path is copied because the entry is popped before the name is needed for the message.
    char ended[sizeof m->programs[index].dos_path];
    int err;
    {
        MachineLock lock(m);
        memcpy(ended, m->programs[index].dos_path, sizeof ended);
        // Programs it left running (it crashed while they ran) go with it.
        for (int i = index + 1; i < m->program_count; i++)
            if (m->programs[i].pid > 0) kill(m->programs[i].pid, SIGKILL);
        // This must come before the pop, while the entries of the program and of those above it
        // are still in the table.
        for (int i = index; i < m->program_count; i++) rescue_program_texts(m, &m->programs[i]);
        err = pop_programs(m, index);
        m->video.generation++;
        machine_changed(m);
    }
    // Called after the block, when the lock is no longer held.
    if (err) stop_on_damaged_chain(ended);
    return result;
}

}  // namespace pc

namespace dos {

using namespace pc;

void exit_program(int status)
{
    Machine* m = machine();
    // Without a machine or a current program there is nothing to give back, and the process just
    // exits.
    if (m && current_psp()) {
        int err;
        {
            MachineLock lock(m);
            // wait_program in the parent runs rescue_program_texts on the entry, so rescue is
            // zeroed on an orderly exit.
            memset(current_program()->rescue, 0, sizeof current_program()->rescue);
            err = mem_free_owner(m, current_psp());
        }
        if (err) stop_on_damaged_chain(program_path());
    }
    fflush(nullptr);
    // Only the low byte is passed on: 256 becomes 0 and -1 becomes 255.
    exit(status & 0xFF);
}

int find_program(const char* name, char* dos_path)
{
    FoundProgram found;
    if (int err = resolve_program(name, get_env("PATH"), &found)) return err;
    // The caller's buffer must hold 80 bytes, the size of FoundProgram::dos_path.
    strcpy(dos_path, found.dos_path);
    return 0;
}

int exec_program(const char* program, const char* tail, int* exit_status)
{
    printer_flush();  // what this program printed comes before the next one's
    Machine* m = machine();
    Program* self = current_program();
    if (!m || !self) return 1;
    FoundProgram found;
    if (int err = resolve_program(program, get_env("PATH"), &found)) return err;
    switch (program_kind(found.host_path)) {
    case not_runnable: return 11;
    case host_program: return run_host_program(found, tail ? tail : "", exit_status);
    case dos_program: break;
    }
    // The environment is copied under the lock, which is then released because start_program takes
    // it itself.
    char env[env_size];
    {
        MachineLock lock(m);
        memcpy(env, self->env, env_size);
    }
    pid_t pid;
    int index;
    if (int err = start_program(m, found, tail ? tail : "", env, false, &pid, &index)) return err;
    *exit_status = wait_program(m, pid, index);
    return 0;
}

// The pointer leads into the program's table entry, so it must not be used after that entry is
// popped.
const char* program_path()
{
    Program* p = current_program();
    return p ? p->dos_path : "";
}

}  // namespace dos
