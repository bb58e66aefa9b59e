// apply_config on a sequence of records: each row is applied after the one
// before it, because some fields keep the previous setting on odd values.
#include <gtest/gtest.h>

#include <cstring>

#include "adapter.h"
#include "config_record.h"
#include "raster.h"

namespace {

using shared::ConfigRecord;

// Builds a record from the fields the rows vary; the frame program is the same in each.
ConfigRecord record(uint16_t adapter, const char* ext, uint16_t tab, uint16_t printer, uint16_t font, uint16_t spacing,
                    uint16_t hangul, uint16_t english, uint16_t layout, uint16_t marks, uint16_t clock,
                    uint16_t background)
{
    // Zeroing first matters for the byte comparison further down and for extensions shorter than
    // four characters.
    ConfigRecord r = {};
    r.adapter_type = adapter;
    // Copies at most four bytes and no terminator of its own: "HAN" is ended by the zeroed fourth
    // byte, while "ABCD" fills the field and leaves none.
    std::memcpy(r.default_ext, ext, std::min<size_t>(std::strlen(ext), 4));
    r.tab_size = tab;
    std::strcpy(r.frame_program, "LUMOK.EXE");
    r.printer_type = printer;
    r.print_font = font;
    r.char_spacing = spacing;
    r.screen_hangul_font = hangul;
    r.screen_english_font = english;
    r.keyboard_layout = layout;
    r.show_marks = marks;
    r.show_clock = clock;
    r.background = background;
    return r;
}

// The settings expected after one row. Several are a byte wide where the record has a word, which
// is how 0x0102 for the Hangul font becomes 2.
struct Expected {
    uint16_t adapter;
    const char* extension;
    uint16_t tab, kind;
    // The kind is copied even when unknown, as with 7, while this flag and the module flag change
    // only for types 0, 1 and 2.
    bool pin24;
    uint8_t module;
    const char* font_file;
    // The pitches follow the spacing: 14 plus the spacing for English and twice that for Hangul,
    // so spacing 2 gives 16 and 32.
    uint16_t english_pitch, hangul_pitch;
    uint8_t hangul, english, layout;
    uint16_t marks;
    // The mask is not a copy of the background word: 0 gives 0x00 and 1 gives 0xFF.
    uint8_t clock, invert;
};

struct Row {
    const char* what;
    ConfigRecord in;
    Expected out;
};

TEST(ApplyConfig, CopiesEveryFieldIntoTheRunningSettings)
{
    // Order is part of the test. The fourth row has printer type 7 and font 9, so its module flag
    // 1 and "handhan.prf" can only come from the third row; the fifth then shows type 0 clearing
    // that flag. A row put between them would change what is inherited.
    const Row rows[] = {
        {"defaults of the maker, VGA",
         record(2, "HAN", 4, 0, 0, 0, 0, 0, 0, 0, 0, 0),
         {2, ".HAN", 4, 0, false, 0, "but1han.prf", 14, 28, 0, 0, 0, 0, 0, 0x00}},
        {"24-pin, second font, widest spacing, white background",
         record(11, "TXT", 8, 1, 1, 2, 2, 5, 1, 1, 1, 1),
         {11, ".TXT", 8, 1, true, 0, "but2han.prf", 16, 32, 2, 5, 1, 1, 1, 0xFF}},
        {"module printer clears the 24-pin flag",
         record(1, "DOC", 2, 2, 2, 1, 1, 1, 0, 0, 0, 0),
         {1, ".DOC", 2, 2, false, 1, "handhan.prf", 15, 30, 1, 1, 0, 0, 0, 0x00}},
        {"unknown printer type keeps both flags, unknown font keeps the file",
         record(3, "HAN", 4, 7, 9, 0, 0, 0, 0, 0, 0, 0),
         {3, ".HAN", 4, 7, false, 1, "handhan.prf", 14, 28, 0, 0, 0, 0, 0, 0x00}},
        {"8-pin clears the module flag",
         record(3, "HAN", 4, 0, 0, 0, 0, 0, 0, 0, 0, 0),
         {3, ".HAN", 4, 0, false, 0, "but1han.prf", 14, 28, 0, 0, 0, 0, 0, 0x00}},
        {"byte fields take the low byte, marks the whole word",
         record(2, "HAN", 4, 0, 0, 0, 0x0102, 0x0203, 0x0100, 0x0100, 0x0101, 0x0100),
         {2, ".HAN", 4, 0, false, 0, "but1han.prf", 14, 28, 2, 3, 0, 0x0100, 1, 0x00}},
        {"an extension without its zero byte is cut to three characters",
         record(2, "ABCD", 4, 0, 0, 0, 0, 0, 0, 0, 0, 0x0001),
         {2, ".ABC", 4, 0, false, 0, "but1han.prf", 14, 28, 0, 0, 0, 0, 0, 0xFF}},
        {"an empty extension and an out-of-range adapter are copied as they are",
         record(0, "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
         {0, ".", 0, 0, false, 0, "but1han.prf", 14, 28, 0, 0, 0, 0, 0, 0x00}},
    };
    // Nothing is reset between passes, so a failure in one row can bring on another in the next.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // apply_config takes no argument; the record reaches it through this global.
        shared::config = row.in;
        shared::apply_config();
        const Expected& e = row.out;
        EXPECT_EQ(shared::adapter_type, e.adapter);
        // The setting has a leading dot that the record lacks, so an empty extension leaves just
        // ".".
        EXPECT_STREQ(shared::default_extension, e.extension);
        EXPECT_EQ(shared::tab_size, e.tab);
        EXPECT_EQ(shared::printer_kind, e.kind);
        EXPECT_EQ(shared::printer_24_pin, e.pin24);
        EXPECT_EQ(shared::module_printer, e.module);
        EXPECT_STREQ(shared::printer_font_file, e.font_file);
        EXPECT_EQ(shared::english_pitch, e.english_pitch);
        EXPECT_EQ(shared::hangul_pitch, e.hangul_pitch);
        EXPECT_EQ(shared::screen_hangul_font, e.hangul);
        EXPECT_EQ(shared::screen_english_font, e.english);
        EXPECT_EQ(shared::keyboard_layout, e.layout);
        // Compared as a full word: 0x0100 stays 0x0100 here, but the same value in the keyboard
        // layout becomes 0.
        EXPECT_EQ(shared::show_marks, e.marks);
        EXPECT_EQ(shared::show_clock, e.clock);
        EXPECT_EQ(shared::invert_mask, e.invert);
    }
}

// The byte layout TEPU writes: 76 bytes with the defaults and adapter 2.
TEST(ConfigRecordLayout, MatchesTheFileBytes)
{
    ConfigRecord r = record(2, "HAN", 4, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // The 21 bytes listed run to the end of the frame program's field. The other 18 are zero by
    // initialization and match the nine words from printer type to background, all 0 in this
    // record.
    uint8_t expected[39] = {0x02, 0x00, 'H', 'A', 'N', 0,   0x04, 0x00, 'L', 'U', 'M',
                            'O',  'K',  '.', 'E', 'X', 'E', 0,    0,    0,   0};
    EXPECT_EQ(0, std::memcmp(&r, expected, sizeof expected));
    EXPECT_EQ(shared::config_file_length, 76);
    // Two different bytes show the order, low byte first. The word starts at odd offset 37, so the
    // record must have no padding.
    r.background = 0x0201;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&r);
    EXPECT_EQ(bytes[37], 0x01);
    EXPECT_EQ(bytes[38], 0x02);
}

}  // namespace
