/*
 * Checks the options, maps a new block and fills its clock, printer, screen and allocator from
 * them. The in-process boot builds on that by pushing one program entry and recording this process
 * as its owner. Creation reports failure through the message and nullptr, while the in-process
 * boot aborts.
 */
#include "boot.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "bios/printer.h"
#include "bios/video.h"
#include "machine/clock.h"
#include "machine/dos_memory.h"
#include "machine/machine_lock.h"
#include "machine/machine_map.h"
#include "machine/program_table.h"

namespace pc {

Machine* create_machine(const BootOptions& options, char* error, size_t error_size)
{
    if (options.memory_kb < min_memory_kb || options.memory_kb > max_memory_kb) {
        snprintf(error, error_size, "memory size %u KB is outside %u to %u KB", options.memory_kb, min_memory_kb,
                 max_memory_kb);
        return nullptr;
    }
    Machine* m = new_machine(error, error_size);
    if (!m) return nullptr;
    m->headless = options.headless;
    m->memory_kb = options.memory_kb;
    m->clock.is_virtual = options.virtual_clock;
    // The modulo keeps the time within one day: 90000 seconds become 3600, which is 01:00.
    m->clock.virtual_us = uint64_t(options.start_seconds % 86400) * 1000000;
    // The offset is signed: starting at 08:00 on a host at 10:00 gives minus 7200000000
    // microseconds.
    if (options.start_given) m->clock.real_offset_us = int64_t(m->clock.virtual_us) - int64_t(host_time_of_day_us());
    m->printer.fd = options.printer_fd;
    m->printer.status = options.printer_status;
    video_set_mode_locked(m, 3);
    mem_reset(m);
    m->current_drive = 2;  // C:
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
    // The printer buffer belongs to the process, so it outlives any machine booted earlier.
    printer_forget();
    char env[env_size];
    default_environment(env);
    MachineLock lock(m);
    int index;
    if (push_program(m, dos_path, "", env, &index) != 0) abort();
    m->programs[index].pid = getpid();
    set_current_program_index(index);
    return m;
}

}  // namespace pc
