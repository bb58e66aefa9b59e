// Reading the record from KEVO.CNF files of every length, on a booted PC.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "bios/boot.h"
#include "config_record.h"
#include "dos/mount_drive.h"
#include "dospc.h"

namespace {

// gtest makes a new fixture object for each test and runs TearDown even when an assertion in SetUp
// fails; the test body is then skipped.
class ReadConfig : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the six X, so this must be a writable array.
        char pattern[] = "/tmp/kevo-config-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_NE(pc::boot_in_process(pc::BootOptions{}), nullptr);
        char error[200];
        ASSERT_EQ(pc::mount_drive('C', dir.c_str(), pc::drive_mounted, error, sizeof error), 0) << error;
    }
    void TearDown() override { std::system(("rm -rf " + dir).c_str()); }

    // Mode "wb" empties an existing file, so a loop can write a shorter file after a longer one. A
    // failed assertion here returns from this helper only, not from the calling test.
    void write_file(const std::vector<uint8_t>& bytes)
    {
        FILE* f = std::fopen((dir + "/KEVO.CNF").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }

    std::string dir;
};

using shared::ConfigRecord;

// The words lie at odd offsets too: they are written bytewise.
void set_word(ConfigRecord* r, size_t offset, uint16_t value)
{
    std::memcpy(reinterpret_cast<uint8_t*>(r) + offset, &value, 2);
}

// The nine settings from printer_type to background lie back to back.
ConfigRecord in_range_record(uint16_t adapter, const char* ext, uint16_t tab, const char* frame,
                             std::initializer_list<uint16_t> choices)
{
    ConfigRecord r = {};
    r.adapter_type = adapter;
    // strcpy adds a terminator, so ext may have at most 3 characters and frame at most 12, as
    // PICTURES.EXE has.
    std::strcpy(r.default_ext, ext);
    r.tab_size = tab;
    std::strcpy(r.frame_program, frame);
    size_t at = offsetof(ConfigRecord, printer_type);
    // exchange passes the current offset and then moves at on by one word, so the values must come
    // in field order: the fifth lands 8 bytes behind printer_type, in screen_english_font.
    for (uint16_t v : choices) set_word(&r, std::exchange(at, at + 2), v);
    return r;
}

// Two records with every field in range and differing wherever the range
// allows: the one in the file, and the one it is read over.
const ConfigRecord in_file = in_range_record(7, "ABC", 13, "PICTURES.EXE", {1, 2, 1, 2, 5, 1, 1, 1, 1});
const ConfigRecord before = in_range_record(3, "XY", 64, "B.EXE", {2, 1, 2, 1, 3, 0, 0, 0, 0});

std::vector<uint8_t> file_of(const char* header, const ConfigRecord& record)
{
    // The header is copied by length, without a terminator, so that the record begins at byte 37.
    std::vector<uint8_t> bytes(header, header + shared::config_header_length);
    bytes.push_back(shared::config_header_end);
    const uint8_t* r = reinterpret_cast<const uint8_t*>(&record);
    bytes.insert(bytes.end(), r, r + sizeof record);
    return bytes;
}

// Each case is cut from or added to a full file of 37 + 39 = 76 bytes. Length 50 leaves 13 record
// bytes: adapter, extension, tab size and PICTU, the first five letters of the frame name;
// everything behind them must still come from before.
TEST_F(ReadConfig, ReadsFromByte37AndKeepsWhatAShortFileLacks)
{
    struct Case {
        const char* header;
        size_t length;
    };
    // clang-format off
    const Case cases[] = {
        {shared::tepu_config_header, 76},
        {shared::kevo_config_header, 76},
        {"any 36 characters of header text...", 76},
        {shared::tepu_config_header, 90},   // bytes behind the record are not read
        {shared::tepu_config_header, 50},
        {shared::tepu_config_header, 38},
        {shared::tepu_config_header, 37},
        {shared::tepu_config_header, 10},
        {shared::tepu_config_header, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length) + ", header " + c.header);
        std::vector<uint8_t> file = file_of(c.header, in_file);
        file.resize(c.length, 0xEE);
        write_file(file);
        int handle = -1;
        ASSERT_EQ(dos::file_open("C:\\KEVO.CNF", dos::open_read, &handle), 0);
        ConfigRecord record = before;
        const uint32_t read = shared::read_config_record(handle, &record);
        dos::file_close(handle);
        // The comparison with 37 comes first because size_t cannot go below zero: 10 - 37 would
        // wrap to a huge number, and min would then give 39 instead of 0.
        const size_t expected = c.length > 37 ? std::min<size_t>(c.length - 37, 39) : 0;
        EXPECT_EQ(read, expected);
        const uint8_t* got = reinterpret_cast<const uint8_t*>(&record);
        const uint8_t* from_file = reinterpret_cast<const uint8_t*>(&in_file);
        const uint8_t* kept = reinterpret_cast<const uint8_t*>(&before);
        for (size_t i = 0; i < sizeof record; ++i)
            EXPECT_EQ(got[i], i < expected ? from_file[i] : kept[i]) << "record byte " << i;
    }
}

// A value outside its field's range comes back at the nearer end of it; values
// inside it, and every other field, are left as they were.
TEST(ClampConfig, BringsEveryFieldIntoItsRange)
{
    struct Field {
        const char* name;
        size_t offset;
        uint16_t low, high;
    };
    const Field fields[] = {
        {"tab_size", offsetof(ConfigRecord, tab_size), 1, 64},
        {"printer_type", offsetof(ConfigRecord, printer_type), 0, 2},
        {"print_font", offsetof(ConfigRecord, print_font), 0, 2},
        {"char_spacing", offsetof(ConfigRecord, char_spacing), 0, 2},
        {"screen_hangul_font", offsetof(ConfigRecord, screen_hangul_font), 0, 2},
        {"screen_english_font", offsetof(ConfigRecord, screen_english_font), 0, 5},
        {"keyboard_layout", offsetof(ConfigRecord, keyboard_layout), 0, 1},
        {"show_marks", offsetof(ConfigRecord, show_marks), 0, 1},
        {"show_clock", offsetof(ConfigRecord, show_clock), 0, 1},
        {"background", offsetof(ConfigRecord, background), 0, 1},
    };
    for (const Field& f : fields) {
        // The inputs are both ends, one above the high end, and values that a narrower or signed
        // comparison would get wrong: 0x0100 has a zero low byte, and 65522 is -14 as a signed
        // word, yet both must come back as high. Zero becomes 1 for tab_size and stays 0
        // elsewhere.
        struct Value {
            uint16_t in, out;
        };
        // clang-format off
        const Value values[] = {
            {f.low, f.low}, {f.high, f.high}, {uint16_t(f.high + 1), f.high}, {0x0100, f.high},
            {65522, f.high}, {65535, f.high}, {0, f.low},
        };
        // clang-format on
        for (const Value& v : values) {
            SCOPED_TRACE(std::string(f.name) + " = " + std::to_string(v.in));
            // Two bases with different settings show a clamp that writes a fixed value into some
            // other field, which a single base could happen to hide.
            for (const ConfigRecord& base : {in_file, before}) {
                ConfigRecord record = base;
                set_word(&record, f.offset, v.in);
                shared::clamp_config_record(&record);
                ConfigRecord expected = base;
                set_word(&expected, f.offset, v.out);
                EXPECT_EQ(std::memcmp(&record, &expected, sizeof record), 0);
            }
        }
    }
    // Texts end within their fields; the adapter is left to its own check.
    ConfigRecord record = in_file;
    // All four bytes are filled, leaving no terminator; the clamp must put one in the last byte.
    // The 13 letters F below become 12 the same way.
    std::memcpy(record.default_ext, "ABCD", 4);
    std::memset(record.frame_program, 'F', sizeof record.frame_program);
    record.adapter_type = 0x7777;
    shared::clamp_config_record(&record);
    EXPECT_STREQ(record.default_ext, "ABC");
    EXPECT_STREQ(record.frame_program, "FFFFFFFFFFFF");
    // EXPECT_EQ takes its arguments by reference; the cast gives it a copy instead of a word that
    // may lie at an odd address.
    EXPECT_EQ(int(record.adapter_type), 0x7777);
}

// What TEPU or a hand edit stored out of range reaches KEVO in range.
TEST_F(ReadConfig, AFileOutOfRangeIsReadInRange)
{
    ConfigRecord wild = in_file;
    wild.tab_size = 600;
    wild.char_spacing = 65522;
    wild.screen_english_font = 200;
    wild.printer_type = 9;
    write_file(file_of(shared::tepu_config_header, wild));
    int handle = -1;
    ASSERT_EQ(dos::file_open("C:\\KEVO.CNF", dos::open_read, &handle), 0);
    ConfigRecord record = {};
    // The result counts the record bytes read, so it is the full 39 although four fields are
    // changed on the way.
    EXPECT_EQ(shared::read_config_record(handle, &record), 39u);
    dos::file_close(handle);
    EXPECT_EQ(int(record.tab_size), 64);
    EXPECT_EQ(int(record.char_spacing), 2);
    EXPECT_EQ(int(record.screen_english_font), 5);
    EXPECT_EQ(int(record.printer_type), 2);
}

}  // namespace
