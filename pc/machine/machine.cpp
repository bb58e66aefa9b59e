// The shared block: created by dospc (or a unit test), mapped by every
// program of the run through the inherited descriptor.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bios/printer.h"
#include "bios/video.h"
#include "boot.h"
#include "clock.h"
#include "dos_memory.h"
#include "machine_lock.h"
#include "machine_map.h"
#include "program_table.h"

namespace pc {

namespace {

Machine* g_machine = nullptr;
int g_fd = -1;

void release_current()
{
    if (g_machine)
        munmap(g_machine, sizeof(Machine));
    if (g_fd >= 0)
        close(g_fd);
    g_machine = nullptr;
    g_fd = -1;
    set_current_program_index(-1);
}

}  // namespace

Machine* machine() { return g_machine; }

int machine_fd() { return g_fd; }

Machine* map_machine(int fd)
{
    // A program built for another layout of the block must not attach to it.
    struct stat st;
    if (fstat(fd, &st) != 0 || uint64_t(st.st_size) != sizeof(Machine))
        return nullptr;
    void* p = mmap(nullptr, sizeof(Machine), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED)
        return nullptr;
    Machine* m = static_cast<Machine*>(p);
    if (m->magic != machine_magic || m->version != machine_version) {
        munmap(p, sizeof(Machine));
        return nullptr;
    }
    g_machine = m;
    g_fd = fd;
    // A printer pipe whose reader ended must give an error, not kill the program.
    signal(SIGPIPE, SIG_IGN);
    return m;
}

Machine* create_machine(const BootOptions& options, char* error, size_t error_size)
{
    if (options.memory_kb < min_memory_kb || options.memory_kb > max_memory_kb) {
        snprintf(error, error_size, "memory size %u KB is outside %u to %u KB",
                 options.memory_kb, min_memory_kb, max_memory_kb);
        return nullptr;
    }
    release_current();
    // Not close-on-exec: every DOS program of the run inherits it.
    int fd = memfd_create("dospc-machine", 0);
    if (fd < 0 || ftruncate(fd, sizeof(Machine)) != 0) {
        snprintf(error, error_size, "cannot create the machine memory: %s", strerror(errno));
        if (fd >= 0)
            close(fd);
        return nullptr;
    }
    void* p = mmap(nullptr, sizeof(Machine), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) {
        snprintf(error, error_size, "cannot map the machine memory: %s", strerror(errno));
        close(fd);
        return nullptr;
    }
    Machine* m = static_cast<Machine*>(p);   // a fresh memfd reads as zeros
    m->magic = machine_magic;
    m->version = machine_version;
    init_machine_lock(m);
    m->headless = options.headless;
    m->host_pid = getpid();
    m->memory_kb = options.memory_kb;
    m->clock.is_virtual = options.virtual_clock;
    m->clock.virtual_us = uint64_t(options.start_seconds % 86400) * 1000000;
    if (options.start_given)
        m->clock.real_offset_us = int64_t(m->clock.virtual_us) - int64_t(host_time_of_day_us());
    m->printer.fd = options.printer_fd;
    m->printer.status = options.printer_status;
    video_set_mode_locked(m, 3);
    mem_reset(m);
    m->current_drive = 2;   // C:
    g_machine = m;
    g_fd = fd;
    signal(SIGPIPE, SIG_IGN);
    return m;
}

Machine* boot_in_process(const BootOptions& options, const char* dos_path)
{
    char error[200];
    Machine* m = create_machine(options, error, sizeof error);
    if (!m) {
        fprintf(stderr, "dospc: %s\n", error);
        abort();
    }
    printer_forget();
    char env[env_size];
    default_environment(env);
    MachineLock lock(m);
    int index;
    if (push_program(m, dos_path, "", env, &index) != 0)
        abort();
    m->programs[index].pid = getpid();
    set_current_program_index(index);
    return m;
}

}  // namespace pc
