// The shared block: created by dospc (or a unit test), mapped by every
// program of the run through the inherited descriptor.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "machine_lock.h"
#include "machine_map.h"
#include "program_table.h"

namespace pc {

namespace {

Machine* g_machine = nullptr;
int g_fd = -1;

void release_current()
{
    if (g_machine) munmap(g_machine, sizeof(Machine));
    if (g_fd >= 0) close(g_fd);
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
    if (fstat(fd, &st) != 0 || uint64_t(st.st_size) != sizeof(Machine)) return nullptr;
    void* p = mmap(nullptr, sizeof(Machine), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) return nullptr;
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

Machine* new_machine(char* error, size_t error_size)
{
    release_current();
    // Not close-on-exec: every DOS program of the run inherits it.
    int fd = memfd_create("dospc-machine", 0);
    if (fd < 0 || ftruncate(fd, sizeof(Machine)) != 0) {
        snprintf(error, error_size, "cannot create the machine memory: %s", strerror(errno));
        if (fd >= 0) close(fd);
        return nullptr;
    }
    void* p = mmap(nullptr, sizeof(Machine), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) {
        snprintf(error, error_size, "cannot map the machine memory: %s", strerror(errno));
        close(fd);
        return nullptr;
    }
    Machine* m = static_cast<Machine*>(p);  // a fresh memfd reads as zeros
    m->magic = machine_magic;
    m->version = machine_version;
    init_machine_lock(m);
    m->host_pid = getpid();
    g_machine = m;
    g_fd = fd;
    signal(SIGPIPE, SIG_IGN);
    return m;
}

}  // namespace pc
