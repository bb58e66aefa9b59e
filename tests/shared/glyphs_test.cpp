// Choosing jamo sets, composing syllables, and drawing every character class.
#include <gtest/gtest.h>

#include <string>

#include "draw_text.h"
#include "johab_glyphs.h"
#include "johab_literal.h"
#include "raster.h"
#include "screen_fixture.h"

namespace {

using screen_test::BootedScreen;

// The columns i, m and f are piece numbers, where 0 means no piece. They come from three five-bit
// fields below the top bit of the code: 0xD065 splits into 20, 3 and 5, which decode to 19, 1 and
// 4. The same syllable can need other sets in another font, as the initial of 각 shows with 5, 4
// and 3.
TEST(JamoSets, SampleSyllablesInEachFont)
{
    // clang-format off
    struct { const char* name; uint8_t high, low; int font, i, m, f, iset, mset, fset; } cases[] = {
        {"가", 0x88, 0x61, 0, 1, 1, 0, 0, 0, 0},  {"가", 0x88, 0x61, 1, 1, 1, 0, 0, 0, 0},
        {"가", 0x88, 0x61, 2, 1, 1, 0, 0, 0, 0},
        {"각", 0x88, 0x62, 0, 1, 1, 1, 5, 2, 0},  {"각", 0x88, 0x62, 1, 1, 1, 1, 4, 1, 0},
        {"각", 0x88, 0x62, 2, 1, 1, 1, 3, 1, 0},
        {"고", 0x89, 0xA1, 0, 1, 9, 0, 1, 0, 3},  {"고", 0x89, 0xA1, 1, 1, 9, 0, 1, 0, 1},
        {"고", 0x89, 0xA1, 2, 1, 9, 0, 1, 0, 1},
        {"과", 0x89, 0xC1, 0, 1, 10, 0, 3, 0, 0}, {"과", 0x89, 0xC1, 1, 1, 10, 0, 3, 0, 0},
        {"과", 0x89, 0xC1, 2, 1, 10, 0, 2, 0, 0},
        {"한", 0xD0, 0x65, 0, 19, 1, 4, 5, 3, 0}, {"한", 0xD0, 0x65, 1, 19, 1, 4, 4, 1, 0},
        {"한", 0xD0, 0x65, 2, 19, 1, 4, 3, 1, 0},
        {"칸", 0xC4, 0x65, 0, 16, 1, 4, 5, 2, 0}, {"카", 0xC4, 0x61, 0, 16, 1, 0, 0, 0, 0},
        {"뷁", 0xA6, 0xCA, 0, 8, 16, 9, 9, 3, 2}, {"ㅏ alone", 0x84, 0x61, 0, 0, 1, 0, 0, 1, 0},
        {"ㄳ alone", 0x84, 0x44, 0, 0, 0, 3, 0, 1, 0},
    };
    // clang-format on
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " font " << c.font);
        shared::JamoChoice j = shared::choose_jamo_sets(c.high, c.low, c.font);
        EXPECT_EQ(j.initial, c.i);
        EXPECT_EQ(j.medial, c.m);
        EXPECT_EQ(j.final, c.f);
        // A set means something only for a piece that is present; the table's 0 for a missing
        // piece is filler and is not compared.
        if (j.initial) { EXPECT_EQ(j.initial_set, c.iset); }
        if (j.medial) { EXPECT_EQ(j.medial_set, c.mset); }
        if (j.final) { EXPECT_EQ(j.final_set, c.fset); }
    }
}

TEST(JamoSets, LiteralsMatchTheCodesTheTablesDecode)
{
    // These are the codes used in the table above, so tests that draw JOHAB text and tests that
    // pass raw codes speak of the same syllables.
    EXPECT_EQ(std::string(JOHAB("가각고과한")), "\x88\x61\x88\x62\x89\xA1\x89\xC1\xD0\x65");
    EXPECT_EQ(std::string(JOHAB("뷁 힣")), "\xA6\xCA \xD3\xBD");
    EXPECT_EQ(std::string(JOHAB("ㄱㄳㅏㅣ")), "\x88\x41\x84\x44\x84\x61\x87\xA1");
    // Bytes written as escapes pass through unchanged, which lets a literal mix symbol codes with
    // Hangul.
    EXPECT_EQ(std::string(JOHAB("\xD4\x87한자")), "\xD4\x87\xD0\x65\xB8\x61");
}

class GlyphTest : public BootedScreen {
protected:
    // Tests that need another mask call enter again and go on using the fonts loaded here.
    void SetUp() override
    {
        BootedScreen::SetUp();
        screen_test::load_synthetic_fonts();
        enter(2);
    }
};

TEST_F(GlyphTest, ComposeTakesEachPieceFromItsSetAndIndex)
{
    // Synthetic jamo glyphs carry (set + 1, index) at bytes 2 x part, 2 x part + 1.
    // clang-format off
    struct { uint8_t high, low; int font; uint8_t bytes[6]; } cases[] = {
        {0xD0, 0x65, 0, {6, 19, 4, 1, 1, 4}},   {0xD0, 0x65, 1, {5, 19, 2, 1, 1, 4}},
        {0xD0, 0x65, 2, {4, 19, 2, 1, 1, 4}},   {0x88, 0x61, 0, {1, 1, 1, 1, 0, 0}},
        {0xA6, 0xCA, 0, {10, 8, 4, 16, 3, 9}},   {0x84, 0x61, 0, {0, 0, 2, 1, 0, 0}},
        {0x84, 0x44, 2, {0, 0, 0, 0, 1, 3}},    {0x80, 0x61, 0, {1, 20, 2, 1, 0, 0}},
        {0x84, 0x40, 0, {0, 0, 0, 0, 1, 28}},   {0x84, 0x5E, 0, {0, 0, 0, 0, 1, 31}},
        {0xD0, 0x65, 7, {6, 19, 4, 1, 1, 4}},   // a font outside 0-2 draws font 0
    };
    // clang-format on
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.high) << int(c.low) << " font " << c.font);
        // Each piece marks its own pair of bytes, so ORing them together loses nothing: 한 in font
        // 0 uses sets 5, 3 and 0 and gives 6,19, 4,1, 1,4. Field values that are no letter still
        // select a piece: initial field 0 in 0x80 0x61 gives number 20, while field 1 in 0x84 0x61
        // gives none.
        shared::compose_hangul_glyph(c.high, c.low, c.font);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(shared::glyph_buffer[i], c.bytes[i]) << i;
        for (int i = 6; i < 32; ++i) ASSERT_EQ(shared::glyph_buffer[i], 0) << i;
    }
    // No letter at all: the circular face, symbol 127.
    shared::compose_hangul_glyph(0x84, 0x41, 0);
    for (uint8_t b : shared::glyph_buffer) ASSERT_EQ(b, 127);
}

// Mode 0 draws the left half, 1 the right half and 2 both. A half stays in its own column, so mode
// 1 writes column 3 and leaves column 2 alone. In the table -1 marks a column that must keep the
// background.
TEST_F(GlyphTest, ModesPlaceWholeOrHalfGlyphsAndInvertWithTheMask)
{
    // clang-format off
    struct { int mode; uint8_t mask; int left, right; } cases[] = {
        {2, 0x00, 6, 19}, {0, 0x00, 6, -1}, {1, 0x00, -1, 19},
        {2, 0xFF, 0xF9, 0xEC}, {1, 0xFF, -1, 0xEC},
    };
    // clang-format on
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " mask " << int(c.mask));
        enter(2, c.mask);
        shared::draw_hangul_glyph(23, 32, 0xD0, 0x65, 0, c.mode);  // dot 23: column 2
        EXPECT_EQ(at(2, 32), c.left < 0 ? c.mask : c.left);
        EXPECT_EQ(at(3, 32), c.right < 0 ? c.mask : c.right);
        EXPECT_EQ(at(2, 47), c.mask);  // the glyph's empty last row
        EXPECT_EQ(at(4, 32), c.mask);
    }
}

// The English block holds 32 control glyphs, then 96 glyphs for each of six fonts, then the high
// characters from 32 + 6 * 96 = 608. 'A' in font 3 is glyph 32 + 288 + 33 = 353, stored as 353 &
// 0xFF = 97. High and control characters ignore the font, and font 6 falls back to font 0.
TEST_F(GlyphTest, EnglishControlAndSymbolGlyphsComeFromTheirBlocks)
{
    // Synthetic English glyph at offset o is all (o / 16) & 0xFF, symbol k all k.
    // clang-format off
    struct { uint8_t c; int font; uint8_t expected; } english[] = {
        {'A', 0, 65}, {'A', 3, uint8_t(32 + 3 * 96 + 33)}, {'B', 5, uint8_t(32 + 5 * 96 + 34)},
        {0x80, 0, uint8_t(608)}, {0x80, 4, uint8_t(608)}, {0xFF, 2, uint8_t(608 + 127)},
        {'A', 6, 65}, {0x0D, 0, 13},
    };
    // clang-format on
    for (auto& e : english) {
        SCOPED_TRACE(testing::Message() << int(e.c) << " font " << e.font);
        shared::draw_english_glyph(81, 16, e.c, e.font);
        for (int i = 0; i < 16; ++i) ASSERT_EQ(at(10, 16 + i), e.expected);
    }
    shared::draw_control_glyph(0, 0, 30);
    EXPECT_EQ(at(0, 0), 30);
    // The control routine uses the code itself as the glyph number, so 'A' gives glyph 65, the
    // same one as in font 0.
    shared::draw_control_glyph(0, 0, 'A');
    EXPECT_EQ(at(0, 0), 65);
    // The symbol number is the code less 0x80, so 0x87 is symbol 7.
    shared::draw_symbol_glyph(160, 0, 0x87, 2);
    EXPECT_EQ(at(20, 15), 7);
    EXPECT_EQ(at(21, 15), 7);
    shared::draw_symbol_glyph(160, 0, 0xFF, 0);
    EXPECT_EQ(at(20, 0), 127);
    // Mode 0 wrote only the left half, so the right column still shows symbol 7 from the draw
    // before.
    EXPECT_EQ(at(21, 0), 7);

    // On a white background the same glyph is stored inverted (0x80, the face).
    enter(2, 0xFF);
    shared::draw_english_glyph(0, 0, 0x80, 0);
    // 608 is 0x260; its low byte 0x60 inverts to 0x9F.
    EXPECT_EQ(at(0, 0), uint8_t(~608));
}

TEST_F(GlyphTest, TextAdvancesByCharacterClass)
{
    // A, then 한 over columns 1-2, then the bullet symbol, then 가.
    uint16_t end = shared::draw_text(0, 64, JOHAB("A한\xD4\x87가"));
    // The result is the dot position after the last character: 8 for the letter and 16 for each
    // two-byte code, 56 in all.
    EXPECT_EQ(end, 8 + 16 * 3);
    EXPECT_EQ(at(0, 64), 65);
    EXPECT_EQ(at(1, 64), 6);
    EXPECT_EQ(at(2, 64), 19);
    EXPECT_EQ(at(3, 64), 7);
    EXPECT_EQ(at(4, 64), 7);
    EXPECT_EQ(at(5, 64), 1);
    EXPECT_EQ(at(6, 64), 1);
    EXPECT_EQ(at(7, 64), 0);
    // A lead byte cut off by the end of the text draws nothing.
    EXPECT_EQ(shared::draw_text(0, 96, "B\xB0"), 8);
    EXPECT_EQ(at(1, 96), 0);
}

TEST_F(GlyphTest, FormattedTextIsCutAt81Bytes)
{
    // The count covers the expanded text: "42" and the space take 24 dots and the syllable 16.
    EXPECT_EQ(shared::draw_formatted(0, 100, JOHAB("%d 한"), 42), 8 * 3 + 16);
    EXPECT_EQ(at(0, 100), '4');
    EXPECT_EQ(at(3, 100), 6);
    std::string longer(120, 'C');
    // The returned position counts all 81 characters kept of the 120, although a line has room for
    // only 80.
    EXPECT_EQ(shared::draw_formatted(0, 200, "%s", longer.c_str()), 81 * 8);
    EXPECT_EQ(at(79, 200), 'C');
}

}  // namespace
