/*
 * Gives each test a machine booted in its own process, with C: on a new temporary directory. The
 * mount is base/c rather than base itself, so tests can place files beside it and see whether DOS
 * reaches them. SetUp must succeed before the path helpers mean anything; TearDown closes the
 * handles and then deletes the whole tree.
 */
#include "drive_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "bios/boot.h"
#include "dos/mount_drive.h"

void DriveTest::SetUp()
{
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/pcfiles.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    base = pattern;
    root = base + "/c";
    make_host_dir(root);
    m = pc::boot_in_process(pc::BootOptions{});
    char error[300];
    ASSERT_EQ(pc::mount_drive('C', root.c_str(), pc::drive_mounted, error, sizeof error), 0) << error;
    // Drives count from 0 here, so 2 is C:.
    m->current_drive = 2;
}

void DriveTest::TearDown()
{
    for (int handle = 5; handle < 20; handle++) dos::file_close(handle);
    dos::set_critical_handler(nullptr);
    std::filesystem::remove_all(base);
}

void DriveTest::write_host(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string DriveTest::read_host(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<none>";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void DriveTest::make_host_dir(const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0777), 0) << path; }

std::string DriveTest::mount_extra(char letter, uint8_t flags)
{
    // Setting bit 0x20 lowers the letter: 'D' becomes 'd', giving base/d beside base/c.
    std::string dir = outside(std::string(1, char(letter | 0x20)));
    make_host_dir(dir);
    char error[300];
    EXPECT_EQ(pc::mount_drive(letter, dir.c_str(), uint8_t(pc::drive_mounted | flags), error, sizeof error), 0)
        << error;
    return dir;
}

std::string read_dos(const char* path)
{
    int h;
    int e = dos::file_open(path, dos::open_read, &h);
    if (e) return "error " + std::to_string(e);
    char buffer[256];
    uint32_t done = 0;
    EXPECT_EQ(dos::file_read(h, buffer, sizeof buffer, &done), 0);
    dos::file_close(h);
    return std::string(buffer, done);
}

int write_dos(const char* path, const std::string& text)
{
    int h;
    int e = dos::file_create(path, &h);
    if (e) return e;
    uint32_t done;
    e = dos::file_write(h, text.data(), uint32_t(text.size()), &done);
    dos::file_close(h);
    return e ? e : done == text.size() ? 0 : -1;
}
