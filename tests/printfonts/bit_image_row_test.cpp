// Rendering of a line with style codes, on small hand-made glyphs whose
// columns can be worked out by hand, and on the committed printer fonts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "config_record.h"
#include "print/bit_image_row.h"
#include "print/printer_fonts.h"
#include "print_fixture.h"

namespace printfonts_test {
namespace {

using namespace kevo;

void set_column(uint8_t* glyph, int j, uint32_t v)
{
    glyph[3 * j] = uint8_t(v >> 16), glyph[3 * j + 1] = uint8_t(v >> 8), glyph[3 * j + 2] = uint8_t(v);
}
uint8_t* english(int font, char c) { return english_print_fonts + (font * 96 + c - 0x20) * 42; }

// 'I' a full first column, 'T' its top 4 dots, '~' and 'x' one mark each, font 1's 'I' a pattern;
// the box characters ─ and │ on dot 11 / column 11.
void small_glyphs()
{
    use_print_buffers("");
    set_column(english(0, 'I'), 0, 0xFFFFFF);
    set_column(english(0, 'T'), 0, 0xF00000);
    set_column(english(0, '~'), 0, 0x001800);
    set_column(english(0, 'x'), 0, 0x000100);
    set_column(english(1, 'I'), 0, 0x0F0F0F);
    for (int j = 0; j < 24; ++j) set_column(print_symbols + (0xC4 - 0x80) * 72, j, 0x001000);
    set_column(print_symbols + (0xB3 - 0x80) * 72, 11, 0xFFFFFF);
}

uint16_t render(const std::string& text)
{
    return render_print_line(reinterpret_cast<const uint8_t*>(text.data()), uint16_t(text.size()));
}

struct StyleCase {
    const char* text;
    uint16_t bytes;
    std::vector<std::pair<int, uint32_t>> columns;  // every other column is blank
};

TEST(BitImageRow, StyleCodesGiveTheseColumns)
{
    const std::vector<std::pair<int, uint32_t>> reversed_i = [] {
        std::vector<std::pair<int, uint32_t>> v;
        for (int j = 1; j < 14; ++j) v.push_back({j, 0xFFFFFF});
        return v;
    }();
    std::vector<std::pair<int, uint32_t>> reversed_underlined;  // the underline shows white
    for (int j = 1; j < 14; ++j) reversed_underlined.push_back({j, 0xFFFFFE});
    std::vector<std::pair<int, uint32_t>> underlined;
    for (int j = 1; j < 14; ++j) underlined.push_back({j, 0x000001});
    underlined.insert(underlined.begin(), {0, 0xFFFFFF});
    // clang-format off
    const std::vector<StyleCase> cases = {
        {"I", 42, {{0, 0xFFFFFF}}},
        {"~BI", 42, {{0, 0xFFFFFF}, {1, 0xFFFFFF}}},
        {"~B~bI", 42, {{0, 0xFFFFFF}}},
        {"~DI", 84, {{0, 0xFFFFFF}, {1, 0xFFFFFF}}},
        {"~UI", 42, underlined},
        {"~RI", 42, reversed_i},
        {"~R~UI", 42, reversed_underlined},
        {"~R~FI", 42, reversed_i},                                  // reverse wins over shading
        {"~HI", 42, {{1, 0xFFFFFF}}},                               // outline of a full column
        {"~HT", 42, {{0, 0x080000}, {1, 0xF00000}}},
        {"~ST", 42, {{0, 0x080000}, {1, 0x780000}}},               // shadow below and right
        {"~FI", 42, {{0, 0xFFFFFF}, {4, 0x808080}, {8, 0x080808}, {12, 0x808080}}},
        {"I~FT", 84, {{0, 0xFFFFFF}, {14, 0xF00000}, {16, 0x080808}, {20, 0x808080}, {24, 0x080808}}},   // phase from p
        {"~1I~0I", 84, {{0, 0x0F0F0F}, {14, 0xFFFFFF}}},
        {"~B~U~*I", 42, {{0, 0xFFFFFF}}},
        {"~~", 42, {{0, 0x001800}}},                                // a doubled tilde prints one
        {"~x", 42, {{0, 0x000100}}},                                // no code: the character prints
        {"I~", 42, {{0, 0xFFFFFF}}},                                // a tilde at the end prints nothing
        {"\tI\x01", 42, {{0, 0xFFFFFF}}},                           // control bytes take no column
        {"~j", 42, {}},                                             // small j is no code: prints blank 'j'
    };
    // clang-format on
    for (const StyleCase& c : cases) {
        small_glyphs();
        SCOPED_TRACE(c.text);
        ASSERT_EQ(render(c.text), c.bytes);
        for (int j = 0; j < c.bytes / 3; ++j) {
            uint32_t want = 0;
            for (auto& e : c.columns)
                if (e.first == j) want = e.second;
            EXPECT_EQ(lower_column(j), want) << "column " << j;
        }
        EXPECT_FALSE(upper_row_used);
    }
}

TEST(BitImageRow, DoubleHeightSplitsOverTwoRows)
{
    small_glyphs();
    ASSERT_EQ(render("I~JT~DT"), 3 * (14 + 14 + 28));
    ASSERT_TRUE(upper_row_used);
    for (int j = 0; j < 14; ++j) EXPECT_EQ(upper_column(j), 0u) << j;  // blank above the earlier 'I'
    EXPECT_EQ(upper_column(14), 0xFF0000u);                            // dots 0-3 became 0-7
    EXPECT_EQ(lower_column(14), 0u);
    EXPECT_EQ(upper_column(28), 0xFF0000u);
    EXPECT_EQ(upper_column(29), 0xFF0000u);
    EXPECT_EQ(upper_column(30), 0u);
    // The code stays on for the next line; an empty line still takes double height.
    upper_row_used = false;
    EXPECT_EQ(render(""), 0);
    EXPECT_TRUE(upper_row_used);
    render("~k");
    upper_row_used = false;
    EXPECT_EQ(render(""), 0);
    EXPECT_FALSE(upper_row_used);
}

TEST(BitImageRow, StylesHoldAcrossLinesUntilSwitchedOff)
{
    small_glyphs();
    render("I~B");
    ASSERT_EQ(render("I"), 42);
    EXPECT_EQ(lower_column(1), 0xFFFFFFu);
    render("~b");
    render("I");
    EXPECT_EQ(lower_column(1), 0u);
}

TEST(BitImageRow, BoxCharactersCarryLinesAndSkipCellStyles)
{
    small_glyphs();
    const std::string horizontal = "\xD4\xC4", vertical = "\xD4\xB3";
    ASSERT_EQ(render("~R~U~F" + horizontal), 84);
    for (int j = 0; j < 28; ++j) EXPECT_EQ(lower_column(j), 0x001000u) << j;  // line through the spacing
    EXPECT_FALSE(box_row_pending);

    small_glyphs();
    ASSERT_EQ(render("I" + vertical + "I"), 3 * (14 + 28 + 14));
    ASSERT_TRUE(box_row_pending);
    for (int j = 0; j < 56; ++j) EXPECT_EQ(box_row[j], j == 14 + 11 ? 0xFF : 0) << j;

    small_glyphs();
    ASSERT_EQ(render("~B" + vertical), 84);  // bold applies to boxes
    EXPECT_EQ(box_row[11], 0xFF);
    EXPECT_EQ(box_row[12], 0xFF);
}

TEST(BitImageRow, HangulTakesTheSetsOfItsShape)
{
    use_print_buffers("");
    // Marker glyphs: initial (set s, index i) in column 0, medial in 1, final in 2.
    for (int s = 0; s < 7; ++s)
        for (int i = 1; i <= 23; ++i) set_column(print_initials + (s * 23 + i - 1) * 72, 0, uint32_t(s + 1) << 16 | i);
    for (int s = 0; s < 2; ++s)
        for (int i = 1; i <= 23; ++i) set_column(print_medials + (s * 23 + i - 1) * 72, 1, uint32_t(s + 1) << 16 | i);
    for (int s = 0; s < 3; ++s)
        for (int i = 1; i <= 31; ++i) set_column(print_finals + (s * 31 + i - 1) * 72, 2, uint32_t(s + 1) << 16 | i);
    struct Case {
        const char* name;
        uint8_t lead, trail;
        uint32_t initial, medial, final;  // (set + 1) << 16 | index, 0 absent
    };
    const Case cases[] = {
        {"ga", 0x88, 0x61, 0x010001, 0x010001, 0},     {"gag", 0x88, 0x62, 0x050001, 0x020001, 0x010001},
        {"kko", 0x8D, 0xA1, 0x020002, 0x010009, 0},    {"final, no vowel", 0x88, 0x42, 0x060001, 0, 0x010001},
        {"initial alone", 0x8C, 0x41, 0x010002, 0, 0}, {"final alone", 0x84, 0x42, 0, 0, 0x010001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint8_t text[2] = {c.lead, c.trail};
        ASSERT_EQ(render_print_line(text, 2), 84);
        EXPECT_EQ(lower_column(0), c.initial);
        EXPECT_EQ(lower_column(1), c.medial);
        EXPECT_EQ(lower_column(2), c.final);
        for (int j = 3; j < 28; ++j) EXPECT_EQ(lower_column(j), 0u);
    }
    // A 0xD4 lead with a trail byte below 0x80 is a syllable, not a symbol.
    uint8_t d4[2] = {0xD4, 0x61};
    render_print_line(d4, 2);
    std::vector<uint8_t> as_text(lower_row, lower_row + 84);
    compose_print_hangul(0xD4, 0x61, 84, 28);
    EXPECT_EQ(0, std::memcmp(as_text.data(), lower_row + 84, 84));
    EXPECT_NE(lower_column(0), 0u);
}

TEST(BitImageRow, SpacingAndTheRightEdge)
{
    small_glyphs();
    shared::english_pitch = 16;
    shared::hangul_pitch = 32;
    EXPECT_EQ(render("\x88\x61I"), 3 * (32 + 16));
    small_glyphs();
    std::string wide(200, 'I');
    EXPECT_EQ(render(wide), 3 * 14 * (2400 / 14));  // cut at the first character that does not fit
    small_glyphs();
    EXPECT_EQ(render("~D" + wide), 3 * 28 * (2400 / 28));
}

// ---- the committed printer fonts ---------------------------------------------

TEST(PrinterFontFiles, HaveTheirSizes)
{
    const std::pair<const char*, size_t> files[] = {{"english.prf", 24192},
                                                    {"hanja.prf", 4888 * 72},
                                                    {"but1han.prf", 30744},
                                                    {"but2han.prf", 30744},
                                                    {"handhan.prf", 30744}};
    for (auto [name, size] : files) EXPECT_EQ(read_data_file(name).size(), size) << name;
}

int ink(int from_column, int columns)
{
    int n = 0;
    for (int j = from_column; j < from_column + columns; ++j) n += __builtin_popcount(lower_column(j));
    return n;
}

TEST(PrinterFontFiles, EverySyllableHasInkAndTheDesignsDiffer)
{
    const char* files[3] = {"but1han.prf", "but2han.prf", "handhan.prf"};
    std::vector<std::vector<uint8_t>> cells(3);
    for (int d = 0; d < 3; ++d) {
        use_print_buffers(files[d]);
        // Every modern syllable: initials 2..20, medials of the Johab table, finals 1..29 but 18.
        for (int l = 2; l <= 20; ++l)
            for (int v : {3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 18, 19, 20, 21, 22, 23, 26, 27, 28, 29})
                for (int t = 1; t <= 29; ++t) {
                    if (t == 18) continue;
                    uint16_t code = uint16_t(0x8000 | l << 10 | v << 5 | t);
                    uint8_t text[2] = {uint8_t(code >> 8), uint8_t(code)};
                    render_print_line(text, 2);
                    ASSERT_GT(ink(0, 24), 20) << files[d] << " " << std::hex << code;
                    cells[d].insert(cells[d].end(), lower_row, lower_row + 72);
                    // The final adds ink of its own.
                    if (t > 1) {
                        EXPECT_NE(std::memcmp(&cells[d][cells[d].size() - 72],
                                              &cells[d][cells[d].size() - 72 * (t - (t > 18 ? 1 : 0))], 72),
                                  0)
                            << files[d] << " " << std::hex << code;
                    }
                }
    }
    // Count the syllables that two designs draw alike: hardly any.
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b) {
            int same = 0;
            for (size_t k = 0; k < cells[a].size(); k += 72) same += std::memcmp(&cells[a][k], &cells[b][k], 72) == 0;
            EXPECT_LT(same, 10) << files[a] << " and " << files[b];
        }
}

TEST(PrinterFontFiles, EnglishAndSymbolsKnownGlyphs)
{
    use_print_buffers("but1han.prf");
    for (int f = 0; f < 6; ++f) {
        print_style.english_font = uint8_t(f);
        render(" ");
        EXPECT_EQ(ink(0, 14), 0) << "space, font " << f;
        render("l");
        int l = ink(0, 14);
        render("W");
        EXPECT_GT(l, 15) << f;
        EXPECT_GT(ink(0, 14), l) << f;
    }
    // Box lines reach the cell edges on the carried band, and │ goes to the bottom.
    render("\xD4\xC4");
    EXPECT_NE(lower_column(0) & 0x00FF00, 0u);
    EXPECT_EQ(lower_column(0) & 0xFF00FF, 0u);
    EXPECT_EQ(lower_column(23), lower_column(0));
    render("\xD4\xB3");
    EXPECT_TRUE(box_row_pending);
    int bottom = 0;
    for (int j = 0; j < 24; ++j) bottom += lower_column(j) & 1;
    EXPECT_GT(bottom, 0);
}

}  // namespace
}  // namespace printfonts_test
