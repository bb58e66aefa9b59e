// Device trouble: the critical-error handler, retries, failures and full disks.
#include <string>
#include <sys/stat.h>
#include <vector>

#include "dos/mount_drive.h"
#include "drive_fixture.h"

namespace {

struct Call {
    int code, drive;
    bool writing;
};
// Shared by the tests and the handler, which is a plain function and has no other way to receive
// settings or hand back its log. SetUp resets all three so that no test sees another's.
std::vector<Call> calls;
int answer = dos::crit_fail;
size_t close_after = 0;  // the handler's call that ends the trouble, as a user closing the door

// Logs the call before comparing, so with close_after at 3 the third call itself ends the trouble
// and the retry after it succeeds. At 0 the comparison cannot match, since the log already holds
// one call. The mounted and removable bits stay.
int handler(int code, int drive, bool writing)
{
    calls.push_back({code, drive, writing});
    if (calls.size() == close_after)
        pc::machine()->drives[drive].flags &=
            uint8_t(~(pc::drive_door_open | pc::drive_read_only | pc::drive_io_error));
    return answer;
}

class Faults : public DriveTest {
protected:
    void SetUp() override
    {
        DriveTest::SetUp();
        calls.clear();
        answer = dos::crit_fail;
        close_after = 0;
        write_host(host("F.TXT"), "data");
        // Opened while the drive is healthy, so the read and write operations have a valid handle
        // once the trouble starts.
        ASSERT_EQ(dos::file_open("F.TXT", dos::open_read_write, &handle), 0);
    }
    // Replaces the whole flag byte, so each call also ends any earlier trouble.
    void set_flags(uint8_t flags) { m->drives[2].flags = uint8_t(pc::drive_mounted | flags); }
    int handle = -1;
};

// Each call a program makes on a drive, with whether DOS counts it as a write.
struct Operation {
    const char* name;
    bool writing;
    int (*run)(int handle);
};
// Each entry returns the DOS error, and those that open a handle close it again so that repeated
// runs do not fill the handle table.
const Operation operations[] = {
    {"open", false,
     [](int) {
         int h;
         int e = dos::file_open("F.TXT", 0, &h);
         if (!e) dos::file_close(h);
         return e;
     }},
    {"read", false,
     [](int h) {
         char b[4];
         uint32_t n;
         return dos::file_read(h, b, 4, &n);
     }},
    {"find", false,
     [](int) {
         dos::FindData d;
         return dos::find_first("*.*", 0, &d);
     }},
    {"attributes", false,
     [](int) {
         uint8_t a;
         return dos::file_attributes("F.TXT", &a);
     }},
    {"current dir", false,
     [](int) {
         char d[64];
         // This call counts drives from 1, so 3 is the C: that m->drives holds at index 2.
         return dos::get_current_dir(3, d);
     }},
    {"change dir", false, [](int) { return dos::change_dir("\\"); }},
    {"create", true,
     [](int) {
         int h;
         int e = dos::file_create("NEW.TXT", &h);
         if (!e) dos::file_close(h);
         return e;
     }},
    {"write", true,
     [](int h) {
         uint32_t n;
         return dos::file_write(h, "x", 1, &n);
     }},
    {"delete", true, [](int) { return dos::file_delete("F.TXT"); }},
    {"rename", true, [](int) { return dos::file_rename("F.TXT", "G.TXT"); }},
    {"make dir", true, [](int) { return dos::make_dir("NEWDIR"); }},
};

TEST_F(Faults, TroubleReachesTheHandlerWithItsCode)
{
    struct Trouble {
        uint8_t flags;
        int read_code, write_code;
        int read_error, write_error;
    };
    // A code of -1 means the operation does not meet the trouble, as with reads on a read-only
    // drive. In the other cases the error without a handler is the code plus 19: 2 gives 21, 0
    // gives 19, 11 gives 30.
    const Trouble troubles[] = {
        {pc::drive_removable | pc::drive_door_open, 2, 2, 21, 21},
        {pc::drive_read_only, -1, 0, 0, 19},
        {pc::drive_io_error, 11, 10, 30, 29},
    };
    for (const Trouble& t : troubles) {
        for (const Operation& op : operations) {
            int code = op.writing ? t.write_code : t.read_code;
            SCOPED_TRACE(std::string(op.name) + " with flags " + std::to_string(t.flags));
            set_flags(t.flags);
            dos::set_critical_handler(nullptr);
            int e = op.run(handle);
            if (code < 0) {
                EXPECT_EQ(e, 0);
                continue;
            }
            EXPECT_EQ(e, op.writing ? t.write_error : t.read_error);  // no handler: fails at once
            calls.clear();
            dos::set_critical_handler(handler);
            // Once a handler answers fail, the program gets 83 whatever the trouble was, and the
            // single logged call shows that nothing was retried.
            EXPECT_EQ(op.run(handle), 83);
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].code, code);
            EXPECT_EQ(calls[0].drive, 2);
            EXPECT_EQ(calls[0].writing, op.writing);
        }
    }
    set_flags(0);
    EXPECT_EQ(read_host(host("F.TXT")), "data");  // nothing was written, deleted or renamed
}

TEST_F(Faults, RetryRepeatsTheCallUntilTheTroubleIsGone)
{
    dos::set_critical_handler(handler);
    answer = dos::crit_retry;
    close_after = 3;  // two retries meet the trouble still there
    // A read-only drive is left out because reads would succeed without calling the handler, and
    // the count of 3 would not hold.
    for (uint8_t trouble : {uint8_t(pc::drive_removable | pc::drive_door_open), uint8_t(pc::drive_io_error)}) {
        for (const Operation& op : operations) {
            SCOPED_TRACE(std::string(op.name) + " with flags " + std::to_string(trouble));
            set_flags(trouble);
            calls.clear();
            EXPECT_EQ(op.run(handle), 0);
            EXPECT_EQ(calls.size(), 3u);
            // Put the drive back as the other operations expect it.
            if (read_host(host("G.TXT")) != "<none>") dos::file_rename("G.TXT", "F.TXT");
            // Must follow the rename back: if F.TXT were written first, its name would be taken
            // and G.TXT would stay, blocking the next rename.
            if (read_host(host("F.TXT")) == "<none>") write_host(host("F.TXT"), "data");
            dos::remove_dir("NEWDIR");
        }
    }
    EXPECT_EQ(read_host(host("NEW.TXT")), "");
}

TEST_F(Faults, DoorOpenMattersOnlyOnRemovableDrives)
{
    // The door bit is set without the removable bit, so the write goes through and the handler
    // stays silent.
    set_flags(pc::drive_door_open);
    dos::set_critical_handler(handler);
    uint32_t done;
    EXPECT_EQ(dos::file_write(handle, "D", 1, &done), 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(Faults, AFullDiskCutsWritesShort)
{
    set_flags(pc::drive_full);
    // Starting at 99 proves that the call stores the 0 itself. A full disk is not an error for a
    // write, just a short count, while make_dir has no count and returns 5.
    uint32_t done = 99, length;
    EXPECT_EQ(dos::file_write(handle, "more", 4, &done), 0);
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(dos::file_length(handle, &length), 0);
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(dos::make_dir("NEWDIR"), 5);
    set_flags(0);
    // Lands at offset 0 and replaces "data", so the refused write had not moved the position.
    EXPECT_EQ(dos::file_write(handle, "more", 4, &done), 0);
    EXPECT_EQ(done, 4u);
    EXPECT_EQ(read_host(host("F.TXT")), "more");
}

TEST_F(Faults, HostDiskFullGivesAShortWriteToo)
{
    // /dev/full refuses every byte with ENOSPC, as a full host disk does.
    char error[300];
    ASSERT_EQ(pc::mount_drive('D', "/dev", pc::drive_mounted, error, sizeof error), 0) << error;
    int h;
    ASSERT_EQ(dos::file_open("D:\\FULL", dos::open_write, &h), 0);
    uint32_t done = 99;
    EXPECT_EQ(dos::file_write(h, "abc", 3, &done), 0);
    EXPECT_EQ(done, 0u);
    dos::file_close(h);
}

}  // namespace
