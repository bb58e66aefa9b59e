// DOS names on host directories: case-insensitive lookup among the host
// names that are valid 8.3 names, confinement to the mount, attributes and
// DOS time stamps of host files.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "dos/files_names.h"

namespace pc {

// Looks DOS name `name` up in host directory `dir` below mount `root`: the
// host name written exactly so wins, else the first in byte order of the
// names that read as `name` in upper case. Returns 0 with the host path, its
// (followed) stat and, when asked, its `target`: the host path itself, or for
// a symbolic link the real path it leads to. 2 when absent, 3 when `name` is
// not one host component, 5 for a symbolic link that leads out of the mount.
int host_entry_of(const char* root, const char* dir, const char* name, std::string* host, struct stat* st,
                  std::string* target = nullptr);

// The stat of host entry `path`, following a symbolic link only when it stays
// in the mount: 0, 2 (absent or dangling) or 5 (leads out).
int host_stat(const char* root, const char* path, struct stat* st, std::string* target = nullptr);

// The host directory of the first `count` components of `path` below `root`,
// with every link on the way replaced by its real target, so that the result
// holds no symbolic link. Returns 0, or 3 when a component is absent, not a
// directory or outside the mount.
int host_dir_of(const char* root, const DosPath& path, int count, std::string* host);

struct HostEntry {
    char dos_name[13];
    std::string host_name;
};
// The entries of host directory `dir` that DOS sees, one per DOS name,
// sorted by DOS name in byte order. Returns 0 or a DOS error.
int host_list(const char* root, const char* dir, std::vector<HostEntry>* out);

// 0x10 for a directory, else 0x20 (archive) plus 0x01 when the host would
// not let its owner write it.
uint8_t host_attributes(const struct stat& st);

// DOS packed time (h << 11 | m << 5 | s / 2) and date ((y - 1980) << 9 |
// m << 5 | d) of a host time, in local time, clamped to 1980-2107.
void dos_time_date(time_t t, uint16_t* time, uint16_t* date);

// The DOS error for a host errno; `absent` is the one for ENOENT (2 or 3).
int dos_error_of(int err, int absent);

}  // namespace pc
