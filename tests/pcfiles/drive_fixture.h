// A machine booted in this process with drive C: on a fresh host directory.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "dospc.h"
#include "machine/machine_state.h"

class DriveTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Paths on the host: below the mount of C:, and beside it (outside the drive).
    std::string host(const std::string& relative) const { return root + "/" + relative; }
    std::string outside(const std::string& relative) const { return base + "/" + relative; }
    static void write_host(const std::string& path, const std::string& text);
    static std::string read_host(const std::string& path);  // "<none>" when absent
    static void make_host_dir(const std::string& path);
    // Mounts another drive on a new directory beside C:'s; returns its host path.
    std::string mount_extra(char letter, uint8_t flags);

    std::string base, root;
    pc::Machine* m = nullptr;
};

// A whole file read through DOS (up to 256 bytes), or "error N".
std::string read_dos(const char* path);
// Creates `path` through DOS and writes `text`: 0, the DOS error, or -1 when cut short.
int write_dos(const char* path, const std::string& text);
