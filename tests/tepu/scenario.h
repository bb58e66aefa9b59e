// Running TEPU.EXE (and the programs around it) under dospc --headless.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tepu_test {

// A fresh, empty host directory for one test, under the test build directory.
std::string fresh_dir(const std::string& name);

// Copies a file of the program directory (build/dist) into `dir`.
void copy_from_dist(const char* name, const std::string& dir);

std::vector<uint8_t> read_bytes(const std::string& path);
void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool exists(const std::string& path);

struct DosRun {
    int status = -1;
    std::string output;  // what the programs printed (the PC copies it to stderr)
};

// Runs dospc headless in `dir` (which is C:) with the script text and the
// program line, e.g. "Z:\\TEPU.EXE" (words split at blanks); `options` go before it.
DosRun run_dospc(const std::string& dir, const std::string& script, const std::string& program,
                 const std::string& options = "");

// Where the snapshots of the screens go, to be looked at.
std::string snapshot_path(const std::string& name);

// A file of the program directory.
std::string dist_path(const char* name);

}  // namespace tepu_test
