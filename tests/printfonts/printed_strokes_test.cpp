// The committed printer fonts against the screen fonts: whatever has ink on
// screen has ink in print, the strokes of simple Hanja all survive the
// reduction to dots, and box lines join as the screen's do.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "char_classes.h"
#include "font_layout.h"
#include "johab_glyphs.h"
#include "print/bit_image_row.h"
#include "print/printer_fonts.h"
#include "print_fixture.h"

namespace printfonts_test {
namespace {

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A glyph as dots, whatever its grid.
struct Dots {
    int width, height;
    std::function<bool(int x, int y)> at;
    bool operator()(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && at(x, y); }
};

Dots screen_glyph(const std::string& bytes, size_t offset, int width)
{
    const uint8_t* g = reinterpret_cast<const uint8_t*>(bytes.data()) + offset;
    const int stride = width / 8;
    return {width, 16, [g, stride](int x, int y) { return (g[stride * y + x / 8] >> (7 - x % 8) & 1) != 0; }};
}

Dots print_glyph(const uint8_t* g, int columns)
{
    return {columns, 24, [g](int x, int y) { return (g[3 * x + y / 8] >> (7 - y % 8) & 1) != 0; }};
}

bool has_ink(const Dots& d)
{
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x)
            if (d(x, y)) return true;
    return false;
}

// Whether a stroke runs along row (horizontal) or column `line`: the longest
// run of ink in it and the next line together, so that a stroke that steps by
// one dot on its way (a slanted or tapering one) still counts as one.
int run_along(const Dots& d, bool horizontal, int line)
{
    int best = 0;
    for (int k = 0, run = 0; k < (horizontal ? d.width : d.height); ++k) {
        const bool ink = horizontal ? d(k, line) || d(k, line + 1) : d(line, k) || d(line + 1, k);
        run = ink ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

int longest_run(const Dots& d, bool horizontal)
{
    int best = 0;
    for (int line = 0; line < (horizontal ? d.height : d.width); ++line)
        best = std::max(best, run_along(d, horizontal, line));
    return best;
}

// Strokes across the glyph: groups of neighbouring rows (horizontal) or
// columns along which ink runs for at least `least` dots.
int stroke_count(const Dots& d, bool horizontal, int least)
{
    int strokes = 0;
    bool previous = false;
    for (int line = 0; line < (horizontal ? d.height : d.width); ++line) {
        const bool stroke = run_along(d, horizontal, line) >= least;
        strokes += stroke && !previous;
        previous = stroke;
    }
    return strokes;
}

// The Hanja number of a UTF-8 character, by the C library's Johab converter.
int hanja_number(const char* utf8)
{
    iconv_t cd = iconv_open("JOHAB", "UTF-8");
    if (cd == iconv_t(-1)) return -1;
    char out[4] = {};
    char* in = const_cast<char*>(utf8);
    char* o = out;
    size_t in_left = std::strlen(utf8), out_left = sizeof out;
    const size_t done = iconv(cd, &in, &in_left, &o, &out_left);
    iconv_close(cd);
    if (done == size_t(-1) || o - out != 2) return -1;
    const uint8_t lead = uint8_t(out[0]), trail = uint8_t(out[1]);
    return (lead & 0x1F) * 188 + (trail >= 0x80 ? 110 : 0) + (trail & 0x7F) - 49;
}

const std::string screen_dir = SCREEN_FONT_DIR;

TEST(PrintedStrokes, EnglishAndSymbolsInkedOnScreenAreInkedInPrint)
{
    use_print_buffers("but1han.prf");
    const std::string english = read_file(screen_dir + "/english.bin"), symbols = read_file(screen_dir + "/symbol.bin");
    ASSERT_EQ(english.size(), shared::english_block_size);
    ASSERT_EQ(symbols.size(), shared::symbol_block_size);
    for (int f = 0; f < 6; ++f)
        for (int c = 0x21; c < 0x7F; ++c) {
            if (!has_ink(screen_glyph(english, shared::english_glyph_offset(f, c), 8))) continue;
            EXPECT_TRUE(has_ink(print_glyph(kevo::english_print_fonts + (f * 96 + c - 0x20) * 42, 14)))
                << "font " << f << " '" << char(c) << "'";
        }
    for (int k = 1; k < 127; ++k) {
        if (!has_ink(screen_glyph(symbols, size_t(k) * 32, 16))) continue;
        EXPECT_TRUE(has_ink(print_glyph(kevo::print_symbols + k * 72, 24))) << "symbol " << std::hex << k + 0x80;
    }
}

TEST(PrintedStrokes, EveryJamoInkedOnScreenIsInkedInPrint)
{
    const std::string hangul = read_file(screen_dir + "/hangul.bin");
    ASSERT_EQ(hangul.size(), shared::hangul_block_size);
    for (const char* file : {"but1han.prf", "but2han.prf", "handhan.prf"})
        for (int part = 0; part < 3; ++part) {
            // Only this part's table left: the printed syllable is its glyph alone.
            use_print_buffers(file);
            if (part != 0) std::memset(kevo::print_initials, 0, kevo::print_initials_size);
            if (part != 1) std::memset(kevo::print_medials, 0, kevo::print_medials_size);
            if (part != 2) std::memset(kevo::print_finals, 0, kevo::print_finals_size);
            int missing = 0;
            // Every field combination, so that the archaic letters of the
            // spare slots are drawn as well as the modern syllables.
            for (unsigned code = 0x8000; code < 0x10000; ++code) {
                const uint8_t lead = uint8_t(code >> 8), trail = uint8_t(code);
                if (shared::is_hanja_code(lead) || shared::is_symbol_code(lead, trail)) continue;
                bool on_screen = false;
                for (int font = 0; font < 3; ++font) {
                    const shared::JamoChoice c = shared::choose_jamo_sets(lead, trail, font);
                    const int index[3] = {c.initial, c.medial, c.final},
                              set[3] = {c.initial_set, c.medial_set, c.final_set};
                    if (index[part])
                        on_screen = on_screen ||
                                    has_ink(screen_glyph(
                                        hangul, shared::hangul_glyph_offset(font, part, set[part], index[part]), 16));
                }
                if (!on_screen) continue;
                kevo::compose_print_hangul(lead, trail, 0, 24);
                if (!has_ink(print_glyph(kevo::lower_row, 24)) && ++missing <= 5)
                    ADD_FAILURE() << file << " part " << part << " of " << std::hex << code << " prints blank";
            }
            EXPECT_EQ(missing, 0) << file << " part " << part;
        }
}

TEST(PrintedStrokes, EveryHanjaKeepsItsInkAndItsLongStrokes)
{
    const std::string screen = read_file(HANJA_FONT_FILE), print = read_data_file("hanja.prf");
    ASSERT_EQ(screen.size(), 4888u * 32);
    ASSERT_EQ(print.size(), 4888u * 72);
    int blank = 0, lost = 0;
    for (int n = 0; n < 4888; ++n) {
        const Dots s = screen_glyph(screen, size_t(n) * 32, 16);
        const Dots p = print_glyph(reinterpret_cast<const uint8_t*>(print.data()) + n * 72, 24);
        if (!has_ink(s)) continue;
        if (!has_ink(p) && ++blank <= 5) ADD_FAILURE() << "Hanja " << n << " prints blank";
        // A stroke across three quarters of the screen cell keeps a third of the printed cell.
        for (bool horizontal : {true, false})
            if (longest_run(s, horizontal) >= 12 && longest_run(p, horizontal) < 8 && ++lost <= 5)
                ADD_FAILURE() << "Hanja " << n << " loses its long " << (horizontal ? "horizontal" : "vertical")
                              << " stroke";
    }
    EXPECT_EQ(blank, 0);
    EXPECT_EQ(lost, 0);
}

TEST(PrintedStrokes, SimpleHanjaKeepEveryStroke)
{
    const std::string print = read_data_file("hanja.prf");
    ASSERT_EQ(print.size(), 4888u * 72);
    // Straight strokes of at least 7 dots; -1 where steep sweeps would count as
    // verticals too.
    // clang-format off
    const struct { const char* hanja; int horizontal, vertical; } cases[] = {
        {"一", 1, 0}, {"二", 2, 0}, {"三", 3, 0}, {"十", 1, 1}, {"土", 2, 1}, {"王", 3, 1}, {"工", 2, 1},
        {"木", 1, 1}, {"金", 3, -1}, {"六", 1, 0}, {"大", 1, -1}, {"日", 3, 2}, {"山", 1, 3}, {"上", 2, 1},
    };
    // clang-format on
    for (const auto& c : cases) {
        const int n = hanja_number(c.hanja);
        ASSERT_GE(n, 0) << c.hanja;
        const Dots p = print_glyph(reinterpret_cast<const uint8_t*>(print.data()) + n * 72, 24);
        EXPECT_EQ(stroke_count(p, true, 7), c.horizontal) << c.hanja;
        if (c.vertical >= 0) { EXPECT_EQ(stroke_count(p, false, 7), c.vertical) << c.hanja; }
    }
}

TEST(PrintedStrokes, VowelsKeepTheirStrokes)
{
    // Medial glyph index, vowel, and the least run of ink across / down it:
    // the tick of ㅏ ㅑ ㅓ ㅕ beside the stem, the bars of ㅗ ㅛ ㅜ ㅠ ㅡ, and
    // the ㅗ of ㅘ ㅚ as a bar under the initial rather than a hook.
    // clang-format off
    const struct { int medial; const char* vowel; int across, down; } cases[] = {
        {1, "ㅏ", 4, 10}, {3, "ㅑ", 4, 10}, {5, "ㅓ", 4, 10}, {7, "ㅕ", 4, 10}, {9, "ㅗ", 14, 0},
        {13, "ㅛ", 14, 0}, {14, "ㅜ", 14, 0}, {18, "ㅠ", 14, 0}, {19, "ㅡ", 14, 0}, {10, "ㅘ", 12, 12},
        {12, "ㅚ", 12, 12},
    };
    // clang-format on
    for (const char* file : {"but1han.prf", "but2han.prf", "handhan.prf"}) {
        use_print_buffers(file);
        for (int set = 0; set < 2; ++set)
            for (const auto& c : cases) {
                const Dots g = print_glyph(kevo::print_medials + (set * 23 + c.medial - 1) * 72, 24);
                EXPECT_GE(longest_run(g, true), c.across) << file << " " << c.vowel << " set " << set;
                EXPECT_GE(longest_run(g, false), c.down) << file << " " << c.vowel << " set " << set;
            }
    }
}

// How the lines of a box character meet: ends inside the cell, dots where
// three or four lines meet, and the lines that leave by each edge.
struct Joins {
    int inner_ends = 0, tees = 0, crossings = 0;
    int leaving[4] = {};  // top, right, bottom, left
    bool operator==(const Joins&) const = default;
};

Joins joins(const Dots& d)
{
    Joins j;
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            if (!d(x, y)) continue;
            const int degree = d(x - 1, y) + d(x + 1, y) + d(x, y - 1) + d(x, y + 1);
            const bool edge = x == 0 || y == 0 || x == d.width - 1 || y == d.height - 1;
            j.inner_ends += degree <= 1 && !edge;
            j.tees += degree == 3;
            j.crossings += degree == 4;
        }
    for (int k = 0; k < d.width; ++k) {
        j.leaving[0] += d(k, 0) && !d(k - 1, 0);
        j.leaving[2] += d(k, d.height - 1) && !d(k - 1, d.height - 1);
    }
    for (int k = 0; k < d.height; ++k) {
        j.leaving[1] += d(d.width - 1, k) && !d(d.width - 1, k - 1);
        j.leaving[3] += d(0, k) && !d(0, k - 1);
    }
    return j;
}

TEST(PrintedStrokes, BoxLinesJoinAsOnScreen)
{
    const std::string symbols = read_file(screen_dir + "/symbol.bin");
    ASSERT_EQ(symbols.size(), shared::symbol_block_size);
    for (const char* file : {"but1han.prf", "but2han.prf", "handhan.prf"}) {
        use_print_buffers(file);
        for (int t = 0xB3; t <= 0xDA; ++t) {
            const Joins screen = joins(screen_glyph(symbols, size_t(t - 0x80) * 32, 16));
            const Joins print = joins(print_glyph(kevo::print_symbols + (t - 0x80) * 72, 24));
            EXPECT_TRUE(print == screen) << file << " box " << std::hex << t << std::dec << ": print ends "
                                         << print.inner_ends << " tees " << print.tees << " crossings "
                                         << print.crossings << ", screen " << screen.inner_ends << " / " << screen.tees
                                         << " / " << screen.crossings;
        }
    }
}

}  // namespace
}  // namespace printfonts_test
