// Mounting a host directory as a drive of the PC.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc {

// Mounts host directory `host_dir` as drive `letter` ('A'-'Z') with the
// DriveFlags `flags`; 1 and a message in `error` when it cannot.
int mount_drive(char letter, const char* host_dir, uint8_t flags, char* error, size_t error_size);

}  // namespace pc
