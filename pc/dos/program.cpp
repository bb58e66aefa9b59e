#include "program.h"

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

#include "dos/command_tail.h"
#include "dos/drives.h"
#include "dos/files_host.h"
#include "dospc.h"
#include "machine/boot.h"
#include "machine/dos_memory.h"
#include "machine/machine_lock.h"
#include "machine/machine_map.h"
#include "machine/program_table.h"

extern char** environ;

namespace pc {

namespace {

// Looks one candidate DOS path up: a regular file of a mounted drive.
bool program_at(const char* candidate, FoundProgram* out)
{
    if (has_wildcards(candidate))
        return false;
    Located loc;
    if (locate(candidate, true, false, false, &loc) != 0 || !loc.path.last[0])
        return false;
    Drive* d = mounted_drive(loc.path.drive);
    std::string host;
    struct stat st;
    if (!d || host_entry_of(d->host_root, loc.dir.c_str(), loc.path.last, &host, &st) != 0 ||
        !S_ISREG(st.st_mode))
        return false;
    std::string dos(1, char('A' + loc.path.drive));
    dos += ":\\";
    for (int i = 0; i < loc.path.count; i++) {
        dos += loc.path.parts[i];
        dos += '\\';
    }
    dos += loc.path.last;
    if (dos.size() >= sizeof out->dos_path || host.size() >= sizeof out->host_path)
        return false;
    strcpy(out->dos_path, dos.c_str());
    strcpy(out->host_path, host.c_str());
    return true;
}

// The name with .COM or .EXE when it has no extension of its own.
bool program_with_extensions(const std::string& name, FoundProgram* out)
{
    size_t base = name.find_last_of(":\\/");
    base = base == std::string::npos ? 0 : base + 1;
    if (name.find('.', base) != std::string::npos)
        return program_at(name.c_str(), out);
    for (const char* ext : {"", ".COM", ".EXE"})
        if (program_at((name + ext).c_str(), out))
            return true;
    return false;
}

}  // namespace

int resolve_program(const char* name, const char* path_list, FoundProgram* out)
{
    if (!name || !*name)
        return 2;
    if (program_with_extensions(name, out))
        return 0;
    if (strpbrk(name, ":\\/") || !path_list)
        return 2;
    // A bare name: along PATH after the current directory.
    std::string list = path_list;
    size_t at = 0;
    while (at <= list.size()) {
        size_t end = list.find(';', at);
        if (end == std::string::npos)
            end = list.size();
        std::string dir = list.substr(at, end - at);
        if (!dir.empty()) {
            if (dir.back() != '\\' && dir.back() != ':')
                dir += '\\';
            if (program_with_extensions(dir + name, out))
                return 0;
        }
        at = end + 1;
    }
    return 2;
}

int start_program(Machine* m, const FoundProgram& program, const char* tail, const char* env,
                  bool new_group, pid_t* pid, int* index)
{
    if (access(program.host_path, X_OK) != 0)
        return 11;
    {
        MachineLock lock(m);
        if (int err = push_program(m, program.dos_path, tail, env, index))
            return err;
    }
    // The child's host environment: ours, with the machine and its entry.
    std::vector<std::string> vars;
    for (char** e = environ; *e; e++)
        if (strncmp(*e, "DOSPC_", 6) != 0)
            vars.push_back(*e);
    vars.push_back("DOSPC_FD=" + std::to_string(machine_fd()));
    vars.push_back("DOSPC_PSP=" + std::to_string(m->programs[*index].psp));
    std::vector<char*> envp;
    for (std::string& v : vars)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string host = program.host_path;
    char* argv[] = {host.data(), nullptr};

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    if (new_group) {
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attr, 0);
    }
    int err = posix_spawn(pid, program.host_path, nullptr, &attr, argv, envp.data());
    posix_spawnattr_destroy(&attr);
    MachineLock lock(m);
    if (err != 0) {
        pop_programs(m, *index);
        return 11;
    }
    m->programs[*index].pid = *pid;
    return 0;
}

int wait_program(Machine* m, pid_t pid, int index)
{
    int status = 0;
    while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
    }
    int result;
    if (WIFEXITED(status)) {
        result = WEXITSTATUS(status);
    } else {
        fprintf(stderr, "dospc: %s crashed (%s)\n", m->programs[index].dos_path,
                WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "no exit status");
        result = 255;
    }
    MachineLock lock(m);
    // Programs it left running (it crashed while they ran) go with it.
    for (int i = index + 1; i < m->program_count; i++)
        if (m->programs[i].pid > 0)
            kill(m->programs[i].pid, SIGKILL);
    pop_programs(m, index);
    m->video.generation++;
    pthread_cond_broadcast(&m->changed);
    return result;
}

}  // namespace pc

namespace dos {

using namespace pc;

namespace {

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
    if (!fd_text || !psp_text)
        not_in_machine();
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
        for (int i = 0; i < m->program_count; i++)
            if (m->programs[i].psp == psp)
                index = i;
        if (index >= 0) {
            g_dos_path = m->programs[index].dos_path;
            read_psp_tail(m, psp, tail);
        }
    }
    if (index < 0)
        not_in_machine();
    set_current_program_index(index);
    g_args = split_command_tail(tail);
    g_argv.clear();
    g_argv.push_back(g_dos_path.data());
    for (std::string& a : g_args)
        g_argv.push_back(a.data());
    g_argv.push_back(nullptr);
    *argc = int(g_argv.size() - 1);
    *argv = g_argv.data();
}

void exit_program(int status)
{
    Machine* m = machine();
    if (m && current_psp()) {
        MachineLock lock(m);
        mem_free_owner(m, current_psp());
    }
    fflush(nullptr);
    exit(status & 0xFF);
}

int find_program(const char* name, char* dos_path)
{
    FoundProgram found;
    if (int err = resolve_program(name, get_env("PATH"), &found))
        return err;
    strcpy(dos_path, found.dos_path);
    return 0;
}

int exec_program(const char* program, const char* tail, int* exit_status)
{
    Machine* m = machine();
    Program* self = current_program();
    if (!m || !self)
        return 1;
    FoundProgram found;
    if (int err = resolve_program(program, get_env("PATH"), &found))
        return err;
    char env[env_size];
    {
        MachineLock lock(m);
        memcpy(env, self->env, env_size);
    }
    pid_t pid;
    int index;
    if (int err = start_program(m, found, tail ? tail : "", env, false, &pid, &index))
        return err;
    *exit_status = wait_program(m, pid, index);
    return 0;
}

const char* program_path()
{
    Program* p = current_program();
    return p ? p->dos_path : "";
}

}  // namespace dos
