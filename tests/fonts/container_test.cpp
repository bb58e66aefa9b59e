// KEVO.FNT: which command lines it accepts, and what it leaves in the
// caller's buffers when run as a child the way KEVO and TEPU run it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bios/boot.h"
#include "container_arguments.h"
#include "dos/mount_drive.h"
#include "dospc.h"
#include "font_files.h"

namespace {

// Checks the font container from two sides. The first test calls accept_arguments directly with
// argv arrays built by hand. The ContainerRun tests boot a machine, mount DIST_DIR as Z: and run
// KEVO.FNT as a child, with the far addresses of three marked buffers on its command line. The
// exit status and the bytes left in those buffers are the results. SetUp's order matters: the
// machine is booted before the drive is mounted and before memory is reserved.
constexpr const char* token = "KEVO!";

struct ArgCase {
    std::vector<const char*> args;  // after the program name
    bool accepted;
};

TEST(ContainerArguments, AcceptsOnlyThreeAddressesAndTheToken)
{
    // clang-format off
    const ArgCase cases[] = {
        {{"1234:0000", "2000:0010", "3000:000F", "KEVO!"}, true},
        {{"1234:0000", "2000:0010", "3000:000F", "KEVO!", "more", "args"}, true},
        {{"1234:0", "2000:10", "3000:f", "KEVO!"}, true},               // what %x reads
        {{"1234:0000", "2000:0010", "3000:000F"}, false},              // no token
        {{"1234:0000", "2000:0010", "3000:000F", "KEVO?"}, false},     // wrong token
        {{"1234:0000", "2000:0010", "3000:000F", "KEVO!x"}, false},    // compared exactly
        {{"1234:0000", "2000:0010", "3000:000F", "kevo!"}, false},
        {{"KEVO!", "1234:0000", "2000:0010", "3000:000F"}, false},     // token out of place
        {{"1234", "2000:0010", "3000:000F", "KEVO!"}, false},          // no colon
        {{"zz:0000", "2000:0010", "3000:000F", "KEVO!"}, false},
        {{"1234:0000", "2000:", "3000:000F", "KEVO!"}, false},
        {{"1234:0000", "2000:0010", "10000:0000", "KEVO!"}, false},    // more than 16 bits
        {{"1234:0000", "-1:0010", "3000:000F", "KEVO!"}, false},
        {{"1234:0000", "2000:0010", "FFFF:FFFF", "KEVO!"}, false},     // runs past FFFF:FFFF
        {{}, false},
    };
    // clang-format on
    for (const ArgCase& c : cases) {
        // Laid out as main receives it: program name first, null pointer last. With four arguments
        // the vector holds six entries and the count passed below is 5, because the closing null
        // is not counted.
        std::vector<char*> argv{const_cast<char*>("KEVO.FNT")};
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        argv.push_back(nullptr);
        fontpack::FarAddress got[3];
        std::string line;
        for (const char* a : c.args) line += std::string(a) + " ";
        EXPECT_EQ(fontpack::accept_arguments(int(argv.size()) - 1, argv.data(), token, got), c.accepted ? 1 : 0)
            << line;
    }
    // The table checks the verdict alone; this call also checks the parsed values. Segment and
    // offset must come through as written, so 00A0:FFF0 is not normalised to another pair for the
    // same address, and 1:2 gives 0x0001 and 0x0002.
    char* argv[] = {const_cast<char*>("KEVO.FNT"), const_cast<char*>("b800:0010"), const_cast<char*>("00A0:FFF0"),
                    const_cast<char*>("1:2"),      const_cast<char*>(token),       nullptr};
    fontpack::FarAddress got[3];
    ASSERT_EQ(fontpack::accept_arguments(5, argv, token, got), 1);
    EXPECT_EQ(got[0].segment, 0xB800);
    EXPECT_EQ(got[0].offset, 0x0010);
    EXPECT_EQ(got[1].segment, 0x00A0);
    EXPECT_EQ(got[1].offset, 0xFFF0);
    EXPECT_EQ(got[2].segment, 0x0001);
    EXPECT_EQ(got[2].offset, 0x0002);
}

// A booted machine with the program directory as Z: and three buffers
// reserved as the callers reserve them, filled with a marker.
class ContainerRun : public ::testing::Test {
protected:
    static constexpr uint32_t sizes[3] = {30752, 11776, 4096};
    uint16_t segments[3] = {};

    void SetUp() override
    {
        ASSERT_NE(pc::boot_in_process(pc::BootOptions{}), nullptr);
        char error[256];
        ASSERT_EQ(pc::mount_drive('Z', DIST_DIR, pc::drive_mounted, error, sizeof error), 0) << error;
        for (int i = 0; i < 3; ++i) {
            uint16_t largest = 0;
            // Memory is reserved in 16-byte paragraphs, so the size is rounded up: 30752 bytes
            // take 1922 paragraphs.
            ASSERT_EQ(dos::mem_alloc(uint16_t((sizes[i] + 15) / 16), &segments[i], &largest), 0);
            std::memset(dos::far_ptr(segments[i], 0), 0xA5, sizes[i]);
        }
    }
    std::string address(int i, uint16_t offset = 0) const
    {
        char text[16];
        std::snprintf(text, sizeof text, "%04X:%04X", segments[i], offset);
        return text;
    }
    int run(const std::string& tail)
    {
        // Starts at -1 so that a launch that leaves the status unset does not read as 0, the value
        // for success.
        int status = -1;
        EXPECT_EQ(dos::exec_program("Z:\\KEVO.FNT", tail.c_str(), &status), 0);
        return status;
    }
    bool untouched(int i) const
    {
        // One changed byte is enough to return false, so a copy that stopped early shows as well.
        const uint8_t* p = dos::far_ptr(segments[i], 0);
        for (uint32_t k = 0; k < sizes[i]; ++k)
            if (p[k] != 0xA5) return false;
        return true;
    }
    std::vector<uint8_t> buffer(int i) const
    {
        const uint8_t* p = dos::far_ptr(segments[i], 0);
        return std::vector<uint8_t>(p, p + sizes[i]);
    }
};

TEST_F(ContainerRun, CopiesTheThreeBlocksAndEndsWithZero)
{
    // The word after the token must be ignored here too, as in the argument table.
    ASSERT_EQ(run(address(0) + " " + address(1) + " " + address(2) + " " + token + " extra"), 0);
    EXPECT_EQ(buffer(0), fonts_test::font_block("hangul.bin"));
    EXPECT_EQ(buffer(1), fonts_test::font_block("english.bin"));
    EXPECT_EQ(buffer(2), fonts_test::font_block("symbol.bin"));
    // The "A" of English font 0, as the callers find it.
    const uint8_t a[16] = {0, 0, 0, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0, 0, 0, 0};
    // "A" is 0x41 and each English font starts at the space, 0x20, behind 512 bytes of control
    // glyphs: 512 + 0x21 * 16 = 1040.
    EXPECT_EQ(std::memcmp(dos::far_ptr(segments[1], 512 + 0x21 * 16), a, 16), 0);
}

TEST_F(ContainerRun, RefusalsCopyNothing)
{
    const std::string three = address(0) + " " + address(1) + " " + address(2);
    const std::string tails[] = {
        three,
        three + " KEVO?",
        address(0) + " " + address(1) + " " + token,
        address(0) + " " + address(1) + " nonsense " + token,
        "",
    };
    // The buffers are filled once, in SetUp, and not between runs. A write by one refused command
    // line therefore also fails the checks for the tails after it, so the first tail reported is
    // the one to look at.
    for (const std::string& tail : tails) {
        EXPECT_NE(run(tail), 0) << tail;
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(untouched(i)) << tail << " buffer " << i;
    }
}

}  // namespace
