// Drives of the PC for the file services: mounts, current directories, and
// device trouble handed to the program's critical-error handler.
#pragma once

#include <string>

#include "dos/files_names.h"
#include "machine/machine_state.h"

namespace pc {

// The drive (0 = A:) when it is mounted, else nullptr.
Drive* mounted_drive(int drive);

// Critical-error codes of device trouble.
enum CriticalCode { crit_write_protected = 0, crit_not_ready = 2, crit_write_fault = 10, crit_read_fault = 11 };

// Before an access to `drive`: while the drive reports trouble (door open,
// write-protected when writing, I/O error) the handler is asked; returns 0
// when the call may go on, else the DOS error it ends with.
int drive_ready(int drive, bool writing);

// After the host failed with `code` (a host I/O error, or a read-only host
// file system when writing): asks the handler. 0 means try the call again.
int drive_fault(int drive, bool writing, int code);

// The host failure `err` of an access to `drive`: -1 when it is device trouble
// the handler let the caller retry, else the DOS error to return (`absent` for
// ENOENT).
int host_failure(int drive, bool writing, int err, int absent);

// 1 when writes on the drive are cut short as on a full disk.
bool disk_full(int drive);

// A DOS path taken apart and found on the host: the drive is mounted and
// ready, `dir` is the host directory of its components.
struct Located {
    DosPath path;
    std::string dir;
};
// Returns 0, 15 (no such drive), 3 (no such directory) or the device error.
int locate(const char* dos_path, bool keep_last, bool last_pattern, bool writing, Located* out);

}  // namespace pc
