// The three font blocks the container delivers: layout, the fixed example
// glyphs, every jamo of every set, and syllables composed by the screen's own
// composition from these sets.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "font_files.h"
#include "font_layout.h"
#include "johab_glyphs.h"
#include "johab_literal.h"

namespace {

using Glyph = std::array<uint16_t, 16>;

// Checks the Hangul, English and symbol blocks by measuring their dots. Glyphs of 16 by 16 are
// unpacked here into sixteen row words, high byte first, so that bit 15 is the leftmost column;
// ink, overlap and centre then work on those rows. The FontBlocks fixture loads the blocks and
// points the screen's shared font areas at them, after which the tests either read pieces straight
// from the tables or let compose_hangul_glyph build a syllable in shared::glyph_buffer. That
// buffer is shared and overwritten, so each result is taken out before the next call.
Glyph glyph16(const uint8_t* p)
{
    Glyph g{};
    for (int r = 0; r < 16; ++r) g[r] = uint16_t(p[2 * r] << 8 | p[2 * r + 1]);
    return g;
}
int ink(const Glyph& g)
{
    int n = 0;
    for (auto r : g) n += std::popcount(r);
    return n;
}
// Counts the dots set in both glyphs; 0 means that the pieces can be ORed together without
// touching. The cast is needed because & yields an int, which std::popcount does not accept.
int overlap(const Glyph& a, const Glyph& b)
{
    int n = 0;
    for (int r = 0; r < 16; ++r) n += std::popcount(uint16_t(a[r] & b[r]));
    return n;
}
// Mean row and column of the ink.
void centre(const Glyph& g, double* row, double* col)
{
    // Each set dot adds its row and column, counted from the top left. A blank glyph gives 0, 0
    // instead of dividing by zero, so callers must know whether there was ink before they compare
    // centres.
    double sr = 0, sc = 0;
    int n = 0;
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            if ((g[r] >> (15 - c)) & 1) sr += r, sc += c, ++n;
    *row = n ? sr / n : 0;
    *col = n ? sc / n : 0;
}

class FontBlocks : public ::testing::Test {
protected:
    std::vector<uint8_t> hangul = fonts_test::font_block("hangul.bin");
    std::vector<uint8_t> english = fonts_test::font_block("english.bin");
    std::vector<uint8_t> symbols = fonts_test::font_block("symbol.bin");

    void SetUp() override
    {
        ASSERT_EQ(hangul.size(), 30752u);
        ASSERT_EQ(english.size(), 11776u);
        ASSERT_EQ(symbols.size(), 4096u);
        // The shared pointers refer to this fixture's own vectors. GoogleTest makes a new fixture
        // object for each test, so they have to be set again each time, and before the part table,
        // whose entries point into the Hangul block.
        shared::hangul_font_area = hangul.data();
        shared::symbol_font_area = symbols.data();
        shared::english_font_area = english.data();
        shared::set_font_part_table();
    }
    Glyph piece(int font, int part, int set, int k) const
    {
        // k counts from 1, as the jamo numbers in JamoChoice do, so slot 1 is the first glyph of
        // the set. A glyph takes 32 bytes, and part_stride is the distance in bytes from one set
        // to the next.
        return glyph16(shared::font_part_table[font][part] + set * shared::part_stride[part] + (k - 1) * 32);
    }
};

TEST_F(FontBlocks, PartOffsetsMatchTheScreensTable)
{
    // Rows are fonts, columns are initial, medial and final. The gaps are whole sets of 32-byte
    // glyphs: 7360 = 10 * 23 * 32 for the first, and 14272 - 10304 = 3968 = 4 * 31 * 32 for the
    // finals of font 0.
    static constexpr uint32_t offsets[3][3] = {{0, 7360, 10304}, {14272, 19424, 20896}, {22880, 27296, 28768}};
    for (int f = 0; f < 3; ++f)
        for (int p = 0; p < 3; ++p) {
            EXPECT_EQ(shared::hangul_part_offset(f, p), offsets[f][p]);
            EXPECT_EQ(shared::font_part_table[f][p], hangul.data() + offsets[f][p]);
        }
}

TEST_F(FontBlocks, ExampleGlyphsHoldExactly)
{
    const uint8_t a[16] = {0, 0, 0, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(english.data() + 512 + 0x21 * 16, a, 16), 0);
    // The first glyph of the block: font 0, initial part, set 0, slot 1. Its row 4, 0x3F80, is a
    // bar across columns 2 to 8.
    const Glyph giyeok = {0, 0, 0, 0, 0x3F80, 0x1180, 0x0300, 0x0600, 0x0C00, 0x1800, 0x3000, 0x4000, 0, 0, 0, 0};
    EXPECT_EQ(glyph16(hangul.data()), giyeok);
}

TEST_F(FontBlocks, EverySetDrawsEveryJamo)
{
    for (int f = 0; f < 3; ++f)
        for (int p = 0; p < 3; ++p)
            for (int s = 0; s < shared::set_counts[f][p]; ++s) {
                int slots = p == 2 ? 31 : 23;  // the archaic letters included
                for (int k = 1; k <= slots; ++k)
                    EXPECT_GT(ink(piece(f, p, s, k)), 0)
                        << "font " << f << " part " << p << " set " << s << " slot " << k - 1;
            }
}

// Every modern syllable in every font: all three pieces drawn, none over
// another, each in its place, the composed glyph the OR of the pieces, and no
// two syllables alike.
TEST_F(FontBlocks, EveryModernSyllableComposesCleanly)
{
    using namespace shared::johab_detail;
    for (int f = 0; f < 3; ++f) {
        // Started afresh for each font, since only syllables within one font must differ. 19 * 21
        // * 28 = 11172 syllables have to give as many distinct glyphs.
        std::set<Glyph> seen;
        int clashes = 0, misplaced = 0;
        for (int l = 0; l < 19; ++l)
            for (int v = 0; v < 21; ++v)
                for (int t = 0; t < 28; ++t) {
                    uint16_t code = make_code(initial_codes[l], medial_codes[v], final_codes[t]);
                    shared::JamoChoice c = shared::choose_jamo_sets(uint8_t(code >> 8), uint8_t(code), f);
                    Glyph i = piece(f, 0, c.initial_set, c.initial), m = piece(f, 1, c.medial_set, c.medial);
                    // Stays blank when t is 0, the syllable without a final, so it adds nothing to
                    // the OR or to the overlap counts.
                    Glyph fin{};
                    if (t) fin = piece(f, 2, c.final_set, c.final);
                    shared::compose_hangul_glyph(uint8_t(code >> 8), uint8_t(code), f);
                    Glyph composed = glyph16(shared::glyph_buffer);
                    Glyph ored;
                    for (int r = 0; r < 16; ++r) ored[r] = uint16_t(i[r] | m[r] | fin[r]);
                    ASSERT_EQ(composed, ored);
                    ASSERT_GT(ink(i), 0);
                    ASSERT_GT(ink(m), 0);
                    if (t) { ASSERT_GT(ink(fin), 0); }
                    if (overlap(i, m) || overlap(i, fin) || overlap(m, fin)) {
                        // Every clash is counted, but only the first five are reported in full,
                        // which keeps a broken set from flooding the log. The misplaced count
                        // below works the same way.
                        if (++clashes <= 5)
                            ADD_FAILURE() << "font " << f << ": pieces overlap in syllable " << std::hex << code;
                    }
                    // Places: the final below the initial; a vertical vowel right
                    // of the initial, a horizontal one below it.
                    double ir, ic, mr, mc, fr, fc;
                    centre(i, &ir, &ic);
                    centre(m, &mr, &mc);
                    centre(fin, &fr, &fc);
                    // Medials 10 to 12, 15 to 17 and 20 are in neither group: they combine a
                    // horizontal and a vertical stroke, so their centre proves neither place.
                    bool vertical = c.medial <= 8 || c.medial == 21;
                    bool horizontal =
                        c.medial == 9 || c.medial == 13 || c.medial == 14 || c.medial == 18 || c.medial == 19;
                    // The margins are in dots: with the initial centred on row 5, a final must be
                    // centred below row 7 and a horizontal vowel below row 6. The test on t keeps
                    // a blank final, whose centre reads as 0, from counting as misplaced.
                    bool bad = (t && fr <= ir + 2) || (vertical && mc <= ic + 2) || (horizontal && mr <= ir + 1);
                    if (bad && ++misplaced <= 5)
                        ADD_FAILURE() << "font " << f << ": misplaced piece in " << std::hex << code;
                    seen.insert(composed);
                }
        EXPECT_EQ(clashes, 0) << "font " << f;
        EXPECT_EQ(misplaced, 0) << "font " << f;
        EXPECT_EQ(seen.size(), 11172u) << "font " << f << ": syllables that look alike";
    }
}

// Three designs, not one drawn three times: most syllables differ between any two.
TEST_F(FontBlocks, HangulFontsAreDistinctDesigns)
{
    using namespace shared::johab_detail;
    int same[3] = {};  // pairs (0,1), (0,2), (1,2)
    for (int k = 0; k < 11172; ++k) {
        // Splits k into the three letters, 588 being 21 * 28. The last one, 11171, gives initial
        // 18, medial 587 / 28 = 20 and final 27.
        uint16_t code = make_code(initial_codes[k / 588], medial_codes[k % 588 / 28], final_codes[k % 28]);
        uint8_t g[3][32];
        for (int f = 0; f < 3; ++f) {
            shared::compose_hangul_glyph(uint8_t(code >> 8), uint8_t(code), f);
            // Copied out because the next font is composed into the same buffer.
            std::memcpy(g[f], shared::glyph_buffer, 32);
        }
        same[0] += std::memcmp(g[0], g[1], 32) == 0;
        same[1] += std::memcmp(g[0], g[2], 32) == 0;
        same[2] += std::memcmp(g[1], g[2], 32) == 0;
    }
    // The limit is 558, about one syllable in twenty.
    for (int n : same) EXPECT_LT(n, 11172 / 20);
}

TEST_F(FontBlocks, ACodeWithoutLettersShowsTheRoundFace)
{
    shared::compose_hangul_glyph(0x84, 0x41, 0);
    EXPECT_EQ(std::memcmp(shared::glyph_buffer, symbols.data() + 127 * 32, 32), 0);
    // Makes sure the face itself is drawn; two blank glyphs would also have compared equal above.
    EXPECT_GT(ink(glyph16(symbols.data() + 127 * 32)), 20);
}

TEST_F(FontBlocks, EnglishFontsAreDistinctDesigns)
{
    auto glyph8 = [&](int font, int c) { return english.data() + shared::english_glyph_offset(font, c); };
    for (int f = 0; f < 6; ++f) {
        for (int c = 0x21; c < 0x7F; ++c) {
            const uint8_t* g = glyph8(f, c);
            int rows_used = 0, upper = 0, lower = 0;
            for (int r = 0; r < 16; ++r)
                if (g[r]) ++rows_used, (r < 8 ? upper : lower) += 1;
            EXPECT_GT(rows_used, 0) << "font " << f << " char " << char(c);
            if (f == 2) { EXPECT_EQ(lower, 0) << "superscript " << char(c) << " reaches the lower half"; }
            if (f == 3) { EXPECT_EQ(upper, 0) << "subscript " << char(c) << " reaches the upper half"; }
        }
        // Compares with the earlier fonts only, so each pair is taken once. Fewer than 10 of the
        // 94 printable characters may be identical.
        for (int g = 0; g < f; ++g) {
            int same = 0;
            for (int c = 0x21; c < 0x7F; ++c) same += std::memcmp(glyph8(f, c), glyph8(g, c), 16) == 0;
            EXPECT_LT(same, 10) << "English fonts " << g << " and " << f << " share most glyphs";
        }
    }
    // Space is blank in every font; the high glyphs are drawn (0xFF, the
    // code page's no-break space, excepted).
    for (int f = 0; f < 6; ++f)
        for (int r = 0; r < 16; ++r) EXPECT_EQ(glyph8(f, ' ')[r], 0);
    for (int c = 0x80; c < 0xFF; ++c) {
        int n = 0;
        // The high glyphs are stored once, behind the six fonts: 512 + 6 * 96 * 16 = 9728. Their
        // 128 * 16 bytes end the block at 11776.
        for (int r = 0; r < 16; ++r) n += english[9728 + (c - 0x80) * 16 + r] != 0;
        EXPECT_GT(n, 0) << std::hex << c;
    }
}

TEST_F(FontBlocks, ControlGlyphsAreDrawnAndTheArrowsPointTheirWay)
{
    auto glyph = [&](int c) { return english.data() + c * 16; };
    for (int c = 0; c < 32; ++c) {
        int n = 0;
        for (int r = 0; r < 16; ++r) n += std::popcount(glyph(c)[r]);
        EXPECT_GT(n, 3) << "control glyph " << c;
    }
    // The side an arrow points to carries its head: more ink on that half.
    auto ink_left = [&](int c) {
        // These glyphs are one byte per row, so the high four bits are the left half.
        int n = 0;
        for (int r = 0; r < 16; ++r) n += std::popcount(unsigned(glyph(c)[r] & 0xF0));
        return n;
    };
    auto ink_right = [&](int c) {
        int n = 0;
        for (int r = 0; r < 16; ++r) n += std::popcount(unsigned(glyph(c)[r] & 0x0F));
        return n;
    };
    EXPECT_GT(ink_left(30), ink_right(30));
    EXPECT_GT(ink_right(31), ink_left(31));
    EXPECT_NE(std::memcmp(glyph(4), glyph(5), 16), 0);  // full and empty macro slot
}

// Box characters: every arm reaches its edge at the line positions and every
// missing arm leaves its edge blank, so lines join across cells and rows.
TEST_F(FontBlocks, BoxCharactersJoinAcrossCells)
{
    struct Box {
        uint8_t cp437;
        const char* arms;
    };  // up right down left: 0, 1 single, 2 double
    // clang-format off
    const Box boxes[] = {
        {0xB3, "1010"}, {0xC4, "0101"}, {0xBA, "2020"}, {0xCD, "0202"}, {0xC5, "1111"}, {0xCE, "2222"},
        {0xDA, "0110"}, {0xC9, "0220"}, {0xBC, "2002"}, {0xB5, "1012"}, {0xB6, "2021"}, {0xD1, "0212"},
        {0xD2, "0121"}, {0xD8, "1212"}, {0xD7, "2121"}, {0xC0, "1100"}, {0xBF, "0011"}, {0xCA, "2202"},
    };
    // clang-format on
    for (const Box& b : boxes) {
        // The box characters from 0xB0 on start at symbol 0x30: 0xB3 is symbol 0x33, at byte 1632.
        Glyph g = glyph16(symbols.data() + (0x30 + b.cp437 - 0xB0) * 32);
        auto at = [&](int x, int y) { return (g[y] >> (15 - x)) & 1; };
        for (int arm = 0; arm < 4; ++arm) {
            int kind = b.arms[arm] - '0';
            for (int pos = 0; pos < 16; ++pos) {
                // A single line crosses the edge at position 7, a double one at 5 and 9. Both
                // neighbours must use the same positions, or lines would break between cells.
                bool line = kind == 1 ? pos == 7 : kind == 2 ? (pos == 5 || pos == 9) : false;
                // Picks the edge for the arm and runs pos along it: up is row 0, right column 15,
                // down row 15, left column 0. For 0xDA, "0110", column 15 and row 15 have one dot
                // each, at 7, and the other two edges are blank.
                int x = arm == 1 ? 15 : arm == 3 ? 0 : pos, y = arm == 0 ? 0 : arm == 2 ? 15 : pos;
                EXPECT_EQ(at(x, y), line ? 1 : 0)
                    << std::hex << int(b.cp437) << " arm " << arm << " at " << std::dec << pos;
            }
        }
    }
    // Full block and shades cover the cell edge to edge.
    Glyph full = glyph16(symbols.data() + (0x30 + 0xDB - 0xB0) * 32);
    EXPECT_EQ(ink(full), 256);
}

TEST_F(FontBlocks, EverySymbolIsDrawn)
{
    for (int k = 0; k < 128; ++k) EXPECT_GT(ink(glyph16(symbols.data() + k * 32)), 2) << "symbol " << k;
    // The arrows of the window size dialog: 0x1A right, 0x1B left.
    auto half_ink = [&](int k, bool right) {
        Glyph g = glyph16(symbols.data() + k * 32);
        int n = 0;
        for (auto r : g) n += std::popcount(unsigned(right ? r & 0x00FF : r & 0xFF00));
        return n;
    };
    EXPECT_GT(half_ink(0x1A, true), half_ink(0x1A, false));
    EXPECT_GT(half_ink(0x1B, false), half_ink(0x1B, true));
}

}  // namespace
