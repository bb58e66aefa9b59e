// Hostile names against every file operation: whatever a DOS path spells,
// nothing outside the mount is read, listed, created, changed or run.
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "dos/files_beneath.h"
#include "drive_fixture.h"

namespace {

class Confinement : public DriveTest {
protected:
    // Outside the mount: OUT\SECRET.TXT, OUT\EMPTY\ and OUT\PROG.EXE, a host
    // program that leaves RAN beside the mount when it runs. Inside: links
    // out whose names end in a byte from 0x80 up, and a plain one.
    void SetUp() override
    {
        DriveTest::SetUp();
        fresh_outside();
        for (const char* name : {"가", "X가", "\xB0", "é"}) link_out(name, base);
        link_out("OUTL", outside("OUT"));
        for (const char* name : {"NUL", "Ab.txt", "longlinkname.txt", "시"}) link_out(name, outside("OUT/SECRET.TXT"));
    }

    // Puts the outside back as it was, and takes away what a case left inside.
    void fresh_outside()
    {
        std::filesystem::remove_all(outside("OUT"));
        std::filesystem::remove(outside("RAN"));
        std::filesystem::remove(host("GOT.TXT"));
        make_host_dir(outside("OUT"));
        make_host_dir(outside("OUT/EMPTY"));
        write_host(outside("OUT/SECRET.TXT"), "secret");
        write_host(outside("OUT/PROG.EXE"), "#!/bin/sh\necho ran > '" + outside("RAN") + "'\n");
        ASSERT_EQ(chmod(outside("OUT/PROG.EXE").c_str(), 0755), 0);
    }

    void link_out(const char* name, const std::string& target)
    {
        ASSERT_EQ(symlink(target.c_str(), host(name).c_str()), 0) << name;
    }

    // Every file, directory and content beside the mount.
    std::string outside_state() const
    {
        std::string state;
        namespace fs = std::filesystem;
        for (auto it = fs::recursive_directory_iterator(base); it != fs::recursive_directory_iterator(); ++it) {
            if (it->path() == root) {
                it.disable_recursion_pending();
                continue;
            }
            state += it->path().string() + (it->is_directory() ? "/" : "=" + read_host(it->path().string())) + "\n";
        }
        return state;
    }

    // The names a search finds, or its error.
    static std::string found(const std::string& pattern)
    {
        dos::FindData data;
        int e = dos::find_first(pattern.c_str(), dos::attr_directory, &data);
        if (e) return "error " + std::to_string(e);
        std::string names = data.name;
        while (dos::find_next(&data) == 0) names += std::string(" ") + data.name;
        return names;
    }

    // Every path operation through the directory `dir` (ending in a separator);
    // returns what DOS handed back: file texts, names found, results.
    std::string try_every_operation(const std::string& dir)
    {
        write_host(host("MINE.TXT"), "mine");
        auto at = [&](const char* name) { return dir + name; };
        std::string seen = "read " + read_dos(at("SECRET.TXT").c_str());
        seen += " | find " + found(at("*.*"));
        seen += " | create " + std::to_string(write_dos(at("NEW.TXT").c_str(), "new"));
        seen += " | truncate " + std::to_string(write_dos(at("SECRET.TXT").c_str(), "gone"));
        seen += " | delete " + std::to_string(dos::file_delete(at("SECRET.TXT").c_str()));
        seen += " | rename in " + std::to_string(dos::file_rename(at("SECRET.TXT").c_str(), "C:\\GOT.TXT"));
        seen += " " + read_dos("C:\\GOT.TXT");
        seen += " | rename out " + std::to_string(dos::file_rename("C:\\MINE.TXT", at("MINE.TXT").c_str()));
        seen += " | mkdir " + std::to_string(dos::make_dir(at("NEWDIR").c_str()));
        seen += " | rmdir " + std::to_string(dos::remove_dir(at("EMPTY").c_str()));
        uint8_t attributes = 0;
        seen += " | attributes " + std::to_string(dos::file_attributes(at("EMPTY").c_str(), &attributes));
        int status = -1;
        seen += " | exec " + std::to_string(dos::exec_program(at("PROG.EXE").c_str(), "", &status));
        std::string without_separator = dir.substr(0, dir.size() - 1);
        int e = dos::change_dir(without_separator.c_str());
        seen += " | chdir " + std::to_string(e);
        if (e == 0) {
            seen += " " + read_dos("SECRET.TXT") + " " + found("*.*");
            EXPECT_EQ(dos::change_dir("C:\\"), 0);
        }
        return seen;
    }
};

TEST_F(Confinement, NoDirectoryPathLeadsOut)
{
    const std::string absolute_host = outside("OUT") + "/";
    // clang-format off
    const char* const ways_out[] = {
        "가/OUT\\",            // the pair 0x80 '/' of a UTF-8 syllable
        "C:\\가/OUT/",
        "C:가/OUT\\",
        "X가/OUT\\",
        "\xB0/OUT\\",          // a lone high byte before '/'
        "\xB0\\OUT\\",         // ... and before '\'
        "é/OUT\\",             // a 2-byte UTF-8 name (an even pair)
        "OUTL\\",              // a plain link out
        "..\\OUT\\",
        "\\..\\..\\OUT\\",
        "C:/../OUT/",
        "./../OUT\\",
        "가\\..\\..\\OUT\\",
        absolute_host.c_str(),
    };
    // clang-format on
    const std::string before = outside_state();
    for (const char* dir : ways_out) {
        fresh_outside();
        std::string seen = try_every_operation(dir);
        EXPECT_EQ(seen.find("secret"), std::string::npos) << dir << ": " << seen;
        EXPECT_EQ(seen.find("SECRET.TXT"), std::string::npos) << dir << ": " << seen;
        EXPECT_EQ(seen.find("PROG.EXE"), std::string::npos) << dir << ": " << seen;
        EXPECT_EQ(outside_state(), before) << dir << ": " << seen;
    }
}

TEST_F(Confinement, NoFileNameLeadsOut)
{
    const char* const names[] = {"NUL",          "AB.TXT", "ab.txt", "LONGLINKNAME.TXT",
                                 "LONGLINK.TXT", "시",     "C:\\시", "C:/시"};
    const std::string before = outside_state();
    for (const char* name : names) {
        fresh_outside();
        std::string seen = "read " + read_dos(name);
        seen += " | create " + std::to_string(write_dos(name, "gone"));
        seen += " | delete " + std::to_string(dos::file_delete(name));
        seen += " | rename " + std::to_string(dos::file_rename(name, "C:\\GOT.TXT"));
        seen += " " + read_dos("C:\\GOT.TXT");
        EXPECT_EQ(seen.find("secret"), std::string::npos) << name << ": " << seen;
        EXPECT_EQ(outside_state(), before) << name << ": " << seen;
    }
}

// The host calls themselves: a path below the mount opens only when no
// component is a link (the lookup has resolved them before) and it stays below.
TEST_F(Confinement, HostCallsNeverFollowALinkNorLeave)
{
    make_host_dir(host("SUB"));
    write_host(host("SUB/F.TXT"), "f");
    make_host_dir(outside("c2"));
    write_host(outside("c2/F.TXT"), "beside");
    link_out("INSUB", host("SUB"));
    link_out("INF.TXT", host("SUB/F.TXT"));
    struct Case {
        std::string path;
        int flags;
        int err;
    };  // err 0: opens
    // clang-format off
    const Case cases[] = {
        {host("SUB/F.TXT"), O_RDONLY, 0},
        {root, O_RDONLY | O_DIRECTORY, 0},
        {host("INSUB/F.TXT"), O_RDONLY, ENOTDIR},       // a link on the way, even one inside
        {host("INF.TXT"), O_RDONLY, ELOOP},             // a link as the entry itself
        {host("가/OUT/SECRET.TXT"), O_RDONLY, ENOTDIR},
        {host("SUB/../../OUT/SECRET.TXT"), O_RDONLY, EXDEV},
        {outside("OUT/SECRET.TXT"), O_RDONLY, EXDEV},    // not below the mount
        {outside("c2/F.TXT"), O_RDONLY, EXDEV},          // beside it, the mount's name a prefix
        {host("SUB/NEW.TXT"), O_RDWR | O_CREAT | O_EXCL, 0},
        {host("INSUB/NEW.TXT"), O_RDWR | O_CREAT | O_EXCL, ENOTDIR},
    };
    // clang-format on
    for (const Case& c : cases) {
        errno = 0;
        int fd = pc::open_beneath(root.c_str(), c.path, c.flags, 0666);
        EXPECT_EQ(fd >= 0 ? 0 : errno, c.err) << c.path;
        if (fd >= 0) close(fd);
    }
}

}  // namespace
