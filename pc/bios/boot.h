// Power-on: a fresh machine as the BIOS hands it to DOS. dospc boots one for
// a run, unit tests boot one in-process.
#pragma once

#include <cstddef>
#include <cstdint>

#include "machine/machine_state.h"

namespace pc {

struct BootOptions {
    uint32_t memory_kb = 640;
    bool virtual_clock = true;
    uint32_t start_seconds = 8 * 3600;  // --time, seconds since midnight
    bool start_given = false;           // real clock: shift the host time to start_seconds
    bool headless = true;
    uint8_t printer_status = 0x90;
    int printer_fd = -1;
};

// Creates and initialises a fresh machine block (text mode 3, empty screen,
// empty keyboard, allocator reset, no drives) and maps it into this process.
// Returns nullptr and a message in `error` on failure.
Machine* create_machine(const BootOptions& options, char* error, size_t error_size);

// Unit tests: create a machine and make this process its running program, so
// that every dos:: call works without a dospc around it.
Machine* boot_in_process(const BootOptions& options, const char* dos_path = "C:\\TEST.EXE");

}  // namespace pc
