// What a path names on the disk.
#pragma once

namespace kevo {

constexpr int status_missing = -1;   // no such file or directory
constexpr int status_directory = 0;  // a directory or volume label (or the check was given up)
constexpr int status_read_only = 1;  // an existing read-only file
constexpr int status_writable = 2;   // an existing writable file

int file_status(const char* path);
// The same; *cancelled tells a check the user gave up from a directory.
int file_status(const char* path, bool* cancelled);

}  // namespace kevo
