// A machine booted in this process, with a fresh host directory as C: and
// the directory of PCTEST.EXE as Z:.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bios/boot.h"
#include "dos/mount_drive.h"
#include "dospc.h"

class MachineTest : public ::testing::Test {
protected:
    pc::Machine* m = nullptr;
    std::filesystem::path c_dir;

    void SetUp() override { boot(pc::BootOptions{}); }

    void boot(const pc::BootOptions& options)
    {
        m = pc::boot_in_process(options);
        if (c_dir.empty()) {
            char name[] = "/tmp/pctest-XXXXXX";
            ASSERT_NE(mkdtemp(name), nullptr);
            c_dir = name;
        }
        char error[300];
        ASSERT_EQ(pc::mount_drive('C', c_dir.c_str(), pc::drive_mounted, error, sizeof error), 0) << error;
        ASSERT_EQ(pc::mount_drive('Z', PCTEST_DIR, pc::drive_mounted, error, sizeof error), 0) << error;
    }

    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(c_dir, ec);
    }
};
