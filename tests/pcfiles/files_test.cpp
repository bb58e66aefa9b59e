// The file calls on a booted machine with C: on a temporary host directory.
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "bios/push_key.h"
#include "dos/mount_drive.h"
#include "drive_fixture.h"

namespace {

using Files = DriveTest;

TEST_F(Files, NamesMapCaseInsensitivelyAndNewFilesGetTheirDosName)
{
    write_host(host("readme.txt"), "lower");
    make_host_dir(host("Docs"));
    write_host(host("Docs/Memo.Txt"), "memo");
    EXPECT_EQ(read_dos("README.TXT"), "lower");
    EXPECT_EQ(read_dos("c:/ReadMe.tXt"), "lower");
    EXPECT_EQ(read_dos("C:\\DOCS\\MEMO.TXT"), "memo");
    // The directory keeps its host spelling Docs, and just the new entry is written in capitals.
    EXPECT_EQ(write_dos("docs\\new.txt", "fresh"), 0);
    EXPECT_EQ(read_host(host("Docs/NEW.TXT")), "fresh");
    // Writing an existing file keeps its host name.
    EXPECT_EQ(write_dos("README.TXT", "again"), 0);
    EXPECT_EQ(read_host(host("readme.txt")), "again");
    EXPECT_EQ(read_host(host("README.TXT")), "<none>");
}

TEST_F(Files, ExactlyWrittenHostNameWinsOverOtherCases)
{
    write_host(host("a.txt"), "lower");
    write_host(host("A.TXT"), "upper");
    // The name is put in capitals before the lookup, so asking for a.txt matches A.TXT exactly and
    // the lower-case file is passed over.
    EXPECT_EQ(read_dos("a.txt"), "upper");
}

TEST_F(Files, HostNamesThatAreNotDosNamesAreInvisible)
{
    // No short alias is made for a long host name. DOS looks for VERYLONG.TXT, finds nothing and
    // reports 2; the later write then creates that file beside the long one.
    write_host(host("verylongname.txt"), "long");
    write_host(host(".profile"), "dot");
    write_host(host("two.dots.txt"), "dots");
    EXPECT_EQ(read_dos("verylongname.txt"), "error 2");  // DOS cuts it to VERYLONG.TXT
    EXPECT_EQ(read_dos("two.dots.txt"), "error 3");
    uint8_t attributes;
    EXPECT_EQ(dos::file_attributes("VERYLONG.TXT", &attributes), 2);
    EXPECT_EQ(write_dos("verylongname.txt", "cut"), 0);
    EXPECT_EQ(read_host(host("VERYLONG.TXT")), "cut");
    EXPECT_EQ(read_host(host("verylongname.txt")), "long");
}

TEST_F(Files, PathsNeverLeaveTheMount)
{
    write_host(outside("SECRET.TXT"), "secret");
    make_host_dir(outside("other"));
    write_host(outside("other/X.TXT"), "x");
    write_host(host("inside.txt"), "inside");
    // Four links: to a file outside, to a directory outside, to a file inside, and to an outside
    // name that does not exist yet.
    ASSERT_EQ(symlink(outside("SECRET.TXT").c_str(), host("LINK.TXT").c_str()), 0);
    ASSERT_EQ(symlink(outside("other").c_str(), host("OUT").c_str()), 0);
    ASSERT_EQ(symlink(host("inside.txt").c_str(), host("IN.TXT").c_str()), 0);
    ASSERT_EQ(symlink(outside("NEW.TXT").c_str(), host("DANGLE.TXT").c_str()), 0);

    // Resolves to C:\SECRET.TXT, which is absent. The real file sits one level up, so climbing out
    // of the mount would have found it.
    EXPECT_EQ(read_dos("..\\SECRET.TXT"), "error 2");  // ".." at the root stays there
    EXPECT_EQ(read_dos("\\..\\..\\SECRET.TXT"), "error 2");
    // A link out gives 5 when it is the last name in the path, and 3 when it is a directory on the
    // way.
    EXPECT_EQ(read_dos("LINK.TXT"), "error 5");
    EXPECT_EQ(read_dos("OUT\\X.TXT"), "error 3");
    EXPECT_EQ(dos::change_dir("OUT"), 3);
    EXPECT_EQ(read_dos("IN.TXT"), "inside");  // a link inside the drive is fine
    EXPECT_EQ(write_dos("OUT\\X.TXT", "overwrite"), 3);
    EXPECT_EQ(write_dos("LINK.TXT", "overwrite"), 5);
    EXPECT_EQ(write_dos("DANGLE.TXT", "through"), 5);  // never creates through a link
    EXPECT_EQ(dos::file_delete("LINK.TXT"), 5);
    // Checked on the host, because an error code alone would not show that the files outside
    // stayed as they were.
    EXPECT_EQ(read_host(outside("SECRET.TXT")), "secret");
    EXPECT_EQ(read_host(outside("other/X.TXT")), "x");
    EXPECT_EQ(read_host(outside("NEW.TXT")), "<none>");
}

TEST_F(Files, HandleTableLimitsAndAccessModes)
{
    write_host(host("F.TXT"), "data");
    // Handles 5 to 19 are free at the start, so 15 opens fill the table and the next open or
    // create gets 4.
    int handles[15];
    for (int& h : handles) ASSERT_EQ(dos::file_open("F.TXT", dos::open_read, &h), 0);
    EXPECT_EQ(handles[0], 5);  // 0-4 are the standard devices
    int extra;
    EXPECT_EQ(dos::file_open("F.TXT", dos::open_read, &extra), 4);
    EXPECT_EQ(dos::file_create("G.TXT", &extra), 4);
    EXPECT_EQ(dos::file_close(handles[3]), 0);
    EXPECT_EQ(dos::file_close(handles[3]), 6);
    uint32_t done;
    char buffer[4];
    // A closed handle and one out of range both give 6, while an open handle used against its
    // access mode gives 5.
    EXPECT_EQ(dos::file_read(handles[3], buffer, 4, &done), 6);
    EXPECT_EQ(dos::file_write(handles[4], "x", 1, &done), 5);  // opened for reading
    EXPECT_EQ(dos::file_read(99, buffer, 4, &done), 6);
    // Succeeds because closing handles[3] freed a slot.
    EXPECT_EQ(dos::file_open("F.TXT", dos::open_write, &extra), 0);
    EXPECT_EQ(dos::file_read(extra, buffer, 4, &done), 5);
    EXPECT_EQ(dos::file_write(extra, "D", 1, &done), 0);  // no truncation on open
    dos::file_close(extra);
    EXPECT_EQ(read_host(host("F.TXT")), "Data");
    // The handle in extra is closed by now, so the 12 is about the access mode 3 and not about a
    // full table.
    EXPECT_EQ(dos::file_open("F.TXT", 3, &extra), 12);
}

TEST_F(Files, ReadWriteSeekAndLength)
{
    int h;
    ASSERT_EQ(dos::file_create("S.TXT", &h), 0);
    uint32_t done, position, length;
    ASSERT_EQ(dos::file_write(h, "hello world", 11, &done), 0);
    EXPECT_EQ(done, 11u);
    EXPECT_EQ(dos::file_seek(h, 6, dos::seek_set, &position), 0);
    char buffer[16] = {};
    // Asks for 16 bytes with 5 left: the read returns those 5 without an error, and the next one
    // returns 0.
    EXPECT_EQ(dos::file_read(h, buffer, 16, &done), 0);
    EXPECT_EQ(std::string(buffer, done), "world");
    EXPECT_EQ(dos::file_read(h, buffer, 16, &done), 0);
    EXPECT_EQ(done, 0u);  // at the end
    // The position goes 11 - 5 = 6, then 6 - 2 = 4. Another 5 back would be -1, which is refused
    // with 25 and leaves the position at 4.
    EXPECT_EQ(dos::file_seek(h, -5, dos::seek_end, &position), 0);
    EXPECT_EQ(position, 6u);
    EXPECT_EQ(dos::file_seek(h, -2, dos::seek_cur, &position), 0);
    EXPECT_EQ(position, 4u);
    EXPECT_EQ(dos::file_seek(h, -5, dos::seek_cur, &position), 25);  // before the start
    EXPECT_EQ(dos::file_seek(h, 0, dos::seek_cur, &position), 0);
    EXPECT_EQ(position, 4u);
    EXPECT_EQ(dos::file_length(h, &length), 0);
    EXPECT_EQ(length, 11u);
    EXPECT_EQ(dos::file_seek(h, 0, dos::seek_cur, &position), 0);
    EXPECT_EQ(position, 4u);                         // the length query does not move
    // Needs the position still at 4: the file is cut there and "hello world" becomes "hell".
    EXPECT_EQ(dos::file_write(h, "", 0, &done), 0);  // a write of nothing truncates here
    EXPECT_EQ(dos::file_length(h, &length), 0);
    EXPECT_EQ(length, 4u);
    dos::file_close(h);
    EXPECT_EQ(read_host(host("S.TXT")), "hell");
    // Create truncates an existing file.
    EXPECT_EQ(write_dos("S.TXT", "x"), 0);
    EXPECT_EQ(read_host(host("S.TXT")), "x");
}

TEST_F(Files, ReadOnlyFilesAndDirectoriesRefuseWrites)
{
    write_host(host("RO.TXT"), "keep");
    // Removing the host's write permission is what DOS shows as the read-only attribute.
    chmod(host("RO.TXT").c_str(), 0444);
    make_host_dir(host("DIR"));
    uint8_t attributes;
    EXPECT_EQ(dos::file_attributes("ro.txt", &attributes), 0);
    EXPECT_EQ(attributes, dos::attr_read_only | dos::attr_archive);
    EXPECT_EQ(dos::file_attributes("dir", &attributes), 0);
    EXPECT_EQ(attributes, dos::attr_directory);
    // A missing last name gives 2, but a missing directory before it gives 3. The same split holds
    // for delete and rename.
    EXPECT_EQ(dos::file_attributes("nothere", &attributes), 2);
    EXPECT_EQ(dos::file_attributes("nodir\\x", &attributes), 3);
    // Returns 0 when the file can be written, otherwise the DOS error, without opening a handle
    // for the caller.
    EXPECT_EQ(dos::file_writable("RO.TXT"), 5);
    EXPECT_EQ(dos::file_writable("DIR"), 5);
    EXPECT_EQ(dos::file_writable("NOTHERE"), 2);
    int h;
    EXPECT_EQ(dos::file_open("RO.TXT", dos::open_read_write, &h), 5);
    // Refused before anything is truncated, as the "keep" read back below shows.
    EXPECT_EQ(dos::file_create("RO.TXT", &h), 5);
    EXPECT_EQ(dos::file_delete("RO.TXT"), 5);
    EXPECT_EQ(dos::file_open("DIR", dos::open_read, &h), 5);
    EXPECT_EQ(dos::file_create("DIR", &h), 5);
    EXPECT_EQ(dos::file_delete("DIR"), 5);
    EXPECT_EQ(read_host(host("RO.TXT")), "keep");
    EXPECT_EQ(read_dos("RO.TXT"), "keep");
    write_host(host("RW.TXT"), "rw");
    EXPECT_EQ(dos::file_writable("rw.txt"), 0);
}

TEST_F(Files, DeleteAndRename)
{
    write_host(host("old.txt"), "one");
    write_host(host("TAKEN.TXT"), "two");
    make_host_dir(host("SUB"));
    EXPECT_EQ(dos::file_rename("OLD.TXT", "TAKEN.TXT"), 5);
    EXPECT_EQ(dos::file_rename("OLD.TXT", "old.txt"), 5);  // the same entry: the name is taken
    EXPECT_EQ(dos::file_rename("NONE.TXT", "X.TXT"), 2);
    EXPECT_EQ(dos::file_rename("OLD.TXT", "NODIR\\X.TXT"), 3);
    // D: has to be mounted first, so that the 17 is about crossing drives; a letter with no drive
    // gives 15, as the last check shows.
    mount_extra('D', 0);
    EXPECT_EQ(dos::file_rename("OLD.TXT", "D:\\X.TXT"), 17);
    // The host entry becomes MOVED.TXT, since a rename writes the new name in capitals just as a
    // create does.
    EXPECT_EQ(dos::file_rename("old.txt", "sub\\moved.txt"), 0);  // to another directory
    EXPECT_EQ(read_host(host("SUB/MOVED.TXT")), "one");
    EXPECT_EQ(read_host(host("old.txt")), "<none>");
    EXPECT_EQ(dos::file_rename("SUB", "SUB2"), 0);  // directories too
    EXPECT_EQ(read_dos("SUB2\\MOVED.TXT"), "one");
    EXPECT_EQ(dos::file_delete("taken.txt"), 0);
    EXPECT_EQ(read_host(host("TAKEN.TXT")), "<none>");
    EXPECT_EQ(dos::file_delete("taken.txt"), 2);
    EXPECT_EQ(dos::file_delete("NODIR\\TAKEN.TXT"), 3);
    EXPECT_EQ(dos::file_delete("Q:\\TAKEN.TXT"), 15);
}

TEST_F(Files, DirectoriesAndCurrentDirectoryPerDrive)
{
    EXPECT_EQ(dos::make_dir("docs"), 0);
    struct stat st;
    EXPECT_EQ(stat(host("DOCS").c_str(), &st), 0);
    EXPECT_EQ(dos::make_dir("DOCS"), 5);
    EXPECT_EQ(dos::make_dir("NODIR\\X"), 3);
    EXPECT_EQ(dos::make_dir("docs\\old"), 0);
    EXPECT_EQ(dos::change_dir("\\docs\\old"), 0);
    char dir[64];
    // Drive numbers have two bases. get_current_dir takes 0 for the current drive and 1 for A:, so
    // C: is 3; get_drive and set_drive count from 0, so C: is 2. The text has no drive letter or
    // leading backslash, and the root is "".
    EXPECT_EQ(dos::get_current_dir(0, dir), 0);
    EXPECT_STREQ(dir, "DOCS\\OLD");
    EXPECT_EQ(write_dos("note.txt", "n"), 0);  // relative to the current directory
    EXPECT_EQ(read_host(host("DOCS/OLD/NOTE.TXT")), "n");
    EXPECT_EQ(dos::change_dir("..\\missing"), 3);
    EXPECT_EQ(dos::get_current_dir(3, dir), 0);
    EXPECT_STREQ(dir, "DOCS\\OLD");             // a failed change leaves it
    EXPECT_EQ(dos::change_dir("NOTE.TXT"), 3);  // not a directory

    // Each drive keeps its own directory; the machine keeps it for every program.
    std::string d = mount_extra('D', 0);
    make_host_dir(d + "/WORK");
    // Changes the directory kept for D: but not the current drive, which is still C: in the next
    // check.
    EXPECT_EQ(dos::change_dir("D:\\WORK"), 0);
    EXPECT_EQ(dos::get_drive(), 2);
    EXPECT_STREQ(m->drives[3].cwd, "WORK");
    int count;
    EXPECT_EQ(dos::set_drive(3, &count), 0);
    EXPECT_EQ(count, 26);
    EXPECT_EQ(dos::get_current_dir(0, dir), 0);
    EXPECT_STREQ(dir, "WORK");
    EXPECT_EQ(dos::get_current_dir(3, dir), 0);
    EXPECT_STREQ(dir, "DOCS\\OLD");
    EXPECT_EQ(dos::set_drive(25, &count), 15);  // Z: is not mounted here
    EXPECT_EQ(dos::get_drive(), 3);
    // 26 is Z: in this call's numbering, the same unmounted drive as 25 above.
    EXPECT_EQ(dos::get_current_dir(26, dir), 15);
    // The paths below name no drive, so C: must be current again.
    EXPECT_EQ(dos::set_drive(2, &count), 0);

    // The directory also holds NOTE.TXT, yet being the current one is reported first, as 16. After
    // leaving it the same call gives 5, and once the file is deleted it succeeds.
    EXPECT_EQ(dos::remove_dir("\\docs\\old"), 16);  // the current directory of C:
    EXPECT_EQ(dos::change_dir("\\"), 0);
    EXPECT_EQ(dos::get_current_dir(0, dir), 0);
    EXPECT_STREQ(dir, "");
    EXPECT_EQ(dos::remove_dir("docs\\old"), 5);  // not empty
    EXPECT_EQ(dos::file_delete("docs\\old\\note.txt"), 0);
    EXPECT_EQ(dos::remove_dir("docs\\old"), 0);
    // A directory already gone is reported as 3, not as the 2 that a missing file gets.
    EXPECT_EQ(dos::remove_dir("docs\\old"), 3);
    EXPECT_EQ(stat(host("DOCS/OLD").c_str(), &st), -1);
}

TEST_F(Files, MountChecksItsDirectory)
{
    char error[300];
    EXPECT_NE(pc::mount_drive('E', outside("missing").c_str(), 0, error, sizeof error), 0);
    EXPECT_NE(strstr(error, "missing"), nullptr) << error;
    write_host(outside("plain"), "");
    EXPECT_NE(pc::mount_drive('E', outside("plain").c_str(), 0, error, sizeof error), 0);
    EXPECT_NE(strstr(error, "not a directory"), nullptr) << error;
    // The directory is valid this time, so the refusal comes from the letter.
    EXPECT_NE(pc::mount_drive('5', root.c_str(), 0, error, sizeof error), 0);
    int count;
    // Drive 4 is E:, so none of the failed mounts above left a drive behind.
    EXPECT_EQ(dos::set_drive(4, &count), 15);
}

TEST_F(Files, DevicesAndStandardHandles)
{
    uint32_t done;
    EXPECT_EQ(dos::file_write(1, "Hi", 2, &done), 0);
    EXPECT_EQ(done, 2u);
    // The console wrote on the text screen of mode 3 at B800.
    std::string screen;
    // Takes the character byte of each of the 2000 cells and skips the attributes. Searching the
    // whole screen avoids depending on where the cursor stood.
    for (int i = 0; i < 80 * 25; i++) screen += char(m->mem[0xB8000 + 2 * i]);
    EXPECT_NE(screen.find("Hi"), std::string::npos);
    int h;
    // Writes to NUL report the full count although nothing is kept, and no host file of that name
    // appears.
    ASSERT_EQ(dos::file_create("nul", &h), 0);
    EXPECT_EQ(dos::file_write(h, "gone", 4, &done), 0);
    EXPECT_EQ(done, 4u);
    dos::file_close(h);
    // SUB does not exist in this test, yet the device is still found.
    ASSERT_EQ(dos::file_open("sub\\..\\NUL.TXT", dos::open_read, &h), 0);  // any directory, any extension
    dos::file_close(h);
    EXPECT_EQ(read_host(host("NUL")), "<none>");
    ASSERT_EQ(mkfifo(host("PIPE").c_str(), 0666), 0);
    EXPECT_EQ(dos::file_open("PIPE", dos::open_read, &h), 5);  // opening it would wait forever
}

TEST_F(Files, ConsoleReadsALineTypedWithEcho)
{
    // Each word holds a scan code in the high byte and the character in the low one: 0x1E61 ends
    // in 0x61, 'a'. The keys are queued before the read, so it finds a complete line and does not
    // wait.
    for (uint16_t key : {0x1E61, 0x2D78, 0x0E08, 0x3062, 0x1C0D}) ASSERT_EQ(pc::push_key(key), 1);  // a x BS b Enter
    char buffer[8];
    uint32_t done;
    // The backspace removes x, and Enter ends the line as CR LF, making "ab\r\n". A request for 3
    // bytes leaves the "\n" pending, and the next read returns that alone, though it asks for 8.
    EXPECT_EQ(dos::file_read(0, buffer, 3, &done), 0);
    EXPECT_EQ(std::string(buffer, done), "ab\r");
    EXPECT_EQ(dos::file_read(0, buffer, 8, &done), 0);
    EXPECT_EQ(std::string(buffer, done), "\n");  // the rest of the same line
}

}  // namespace
