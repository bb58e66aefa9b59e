/*
 * Builds the English block as one run of 16-byte glyphs whose position is their only label:
 * control glyphs, then each font's 96 characters, then the high half. build_english_block loads
 * the fonts into one Fonts value, and the helpers turn a code point into a Glyph8 from it by
 * copying a console glyph, reshaping one or rendering an outline. A missing glyph goes through
 * fail, which clears ok; the loops stop at their next test of ok, and the outline fonts are still
 * closed at the end.
 */
#include "english_block.h"

#include <cstdio>

#include "font_layout.h"
#include "outline.h"
#include "psf.h"
#include "symbol_codes.h"
#include "unifont.h"

namespace fontgen {

namespace {

// Column x of the art becomes bit 0x80 >> x, so "..#...#." gives 0x20 | 0x02 = 0x22. A row shorter
// than eight characters ends at its terminator and leaves the remaining dots blank.
Glyph8 from_art(const char* const art[16])
{
    Glyph8 g;
    for (int r = 0; r < 16; ++r)
        for (int x = 0; x < 8 && art[r][x]; ++x)
            if (art[r][x] == '#') g.rows[r] |= uint8_t(0x80 >> x);
    return g;
}

// Control glyphs of our own where code page 437 has nothing fitting.
// clang-format off
constexpr const char* system_menu_mark[16] = {
    "........",
    "........",
    "........",
    "........",
    "#######.",
    "#######.",
    "........",
    "#######.",
    "#######.",
    "........",
    "#######.",
    "#######.",
    "........",
    "........",
    "........",
    "........",
};
constexpr const char* paragraph_mark[16] = {
    "........",
    "........",
    "........",
    "........",
    "........",
    "......#.",
    "......#.",
    "......#.",
    "..#...#.",
    ".##...#.",
    "#######.",
    ".##.....",
    "..#.....",
    "........",
    "........",
    "........",
};
constexpr const char* recording_mark[16] = {
    "........",
    "........",
    "........",
    "..###...",
    ".#####..",
    "#######.",
    "#######.",
    "#######.",
    "#######.",
    "#######.",
    ".#####..",
    "..###...",
    "........",
    "........",
    "........",
    "........",
};
// Fills the same rows 3-11 and columns 0-6 as macro_empty, so the two marks differ only in their
// inside.
constexpr const char* macro_full[16] = {
    "........",
    "........",
    "........",
    "#######.",
    "#######.",
    "#######.",
    "#######.",
    "#######.",
    "#######.",
    "#######.",
    "#######.",
    "#######.",
    "........",
    "........",
    "........",
    "........",
};
constexpr const char* macro_empty[16] = {
    "........",
    "........",
    "........",
    "#######.",
    "#.....#.",
    "#.....#.",
    "#.....#.",
    "#.....#.",
    "#.....#.",
    "#.....#.",
    "#.....#.",
    "#######.",
    "........",
    "........",
    "........",
    "........",
};
// clang-format on

// Shortens a glyph by one row: a repeated row near the middle is dropped and
// the rows above it move down, so capitals stand nine rows tall on the baseline.
Glyph8 shortened(const Glyph8& g)
{
    // The rows nearest the middle are tried first, and the first inked row equal to the one above
    // it is taken. With ink in rows 2-11 and rows 8 and 9 alike, r is 9: rows 0-8 move to 1-9 and
    // the ink then fills rows 3-11. Rows below r stay put, which keeps the baseline.
    static constexpr int order[] = {9, 8, 10, 7, 11, 6, 5, 4, 3};
    for (int r : order) {
        if (g.rows[r] == 0 || g.rows[r] != g.rows[r - 1]) continue;
        Glyph8 out = g;
        for (int y = r; y > 0; --y) out.rows[y] = g.rows[y - 1];
        out.rows[0] = 0;
        return out;
    }
    // Without a repeated row, dropping one would change the shape, so the glyph keeps its height.
    return g;
}

// Uses only the first eight rows of the small glyph and leaves the other half of the cell blank.
Glyph8 half_height(const Glyph8& small, bool upper)
{
    Glyph8 out;
    for (int r = 0; r < 8; ++r) out.rows[upper ? r : r + 8] = small.rows[r];
    return out;
}

// Fonts does not close its two outline fonts; build_english_block opens them and closes them after
// the last glyph.
struct Fonts {
    ConsoleFont serif, sans, small;
    HexFont unifont;
    OutlineFont* italic = nullptr;
    OutlineFont* script = nullptr;
};

// A code page 437 glyph: the console font's, else Unifont's narrow one.
bool cp437_glyph(const Fonts& f, uint32_t cp, Glyph8* out)
{
    // Code point 0 stands for a blank cell and needs no font.
    if (cp == 0) {
        *out = Glyph8{};
        return true;
    }
    if (const Glyph8* g = find_glyph(f.serif, cp)) {
        *out = *g;
        return true;
    }
    const HexGlyph* h = find_glyph(f.unifont, cp);
    if (!h || h->width != 8) return false;
    // An 8-dot Unifont glyph sits in the high byte of each 16-bit row, hence the shift.
    for (int r = 0; r < 16; ++r) out->rows[r] = uint8_t(h->bits.rows[r] >> 8);
    return true;
}

Glyph8 left_half(const Glyph16& g)
{
    Glyph8 out;
    for (int r = 0; r < 16; ++r) out.rows[r] = uint8_t(g.rows[r] >> 8);
    return out;
}

// Outline fonts for the italic and the script faces, baseline under row 11.
bool italic_glyph(const Fonts& f, uint32_t cp, Glyph8* out)
{
    Glyph16 g;
    // A space is not rendered: g stays blank, so an outline font without ink for it cannot make
    // the build fail.
    if (cp != ' ' && !render_hinted(f.italic, cp, 8, 11, &g)) return false;
    *out = left_half(g);
    return true;
}

bool script_glyph(const Fonts& f, uint32_t cp, Glyph8* out)
{
    Glyph16 g;
    if (cp != ' ' && !render_fitted(f.script, cp, 8, 11, 28, &g)) return false;
    *out = left_half(g);
    return true;
}

}  // namespace

bool build_english_block(const Sources& s, std::vector<uint8_t>* block, std::string* error)
{
    Fonts f;
    // These are read before the outline fonts are opened, so returning here leaves nothing to
    // close.
    if (!load_console_font(s.console_serif, &f.serif) || !load_console_font(s.console_sans, &f.sans) ||
        !load_console_font(s.console_small, &f.small) || !load_hex_font(s.unifont, &f.unifont)) {
        *error = "cannot read the console fonts or Unifont";
        return false;
    }
    f.italic = open_text_font(s.italic_latin, 13);
    f.script = open_outline_font(s.script_latin, 17);
    if (!f.italic || !f.script) {
        close_outline_font(f.italic);
        close_outline_font(f.italic);
        close_outline_font(f.script);
        *error = "cannot open the italic or the script font";
        return false;
    }
    bool ok = true;
    auto fail = [&](const char* what, uint32_t cp) {
        char msg[80];
        std::snprintf(msg, sizeof msg, "%s: no glyph for U+%04X", what, unsigned(cp));
        *error = msg;
        ok = false;
    };
    block->clear();
    // Control glyphs: code page 437's symbols, with our marks where the editor needs its own.
    for (int c = 0; c < 32 && ok; ++c) {
        Glyph8 g;
        // The table's glyph must exist for all 32 codes, even those that one of the lines below
        // replaces.
        if (!cp437_glyph(f, dos::cp437_unicode[c], &g)) fail("control", dos::cp437_unicode[c]);
        if (c == 0) cp437_glyph(f, 0x2666, &g);  // end of text: a diamond
        if (c == 1) g = from_art(system_menu_mark);
        if (c == 4) g = from_art(macro_full);
        if (c == 5) g = from_art(macro_empty);
        if (c == 13) g = from_art(paragraph_mark);
        if (c == 26) g = from_art(recording_mark);
        if (c == 27) cp437_glyph(f, 0x25BA, &g);  // playing: a right triangle
        if (c == 30) cp437_glyph(f, 0x2190, &g);
        if (c == 31) cp437_glyph(f, 0x2192, &g);
        append_glyph(*block, g);
    }
    for (int font = 0; font < shared::english_font_count && ok; ++font) {
        for (int c = 0x20; c < 0x80 && ok; ++c) {
            uint32_t cp = dos::cp437_unicode[c];
            const Glyph8* serif = find_glyph(f.serif, cp);
            const Glyph8* sans = find_glyph(f.sans, cp);
            const Glyph8* small = find_glyph(f.small, cp);
            Glyph8 g;
            // Handled before the check on the three console fonts, because this symbol may come
            // from Unifont instead.
            if (c == 0x7F) {  // the house symbol in every font
                if (!cp437_glyph(f, cp, &g)) fail("ASCII", cp);
                append_glyph(*block, g);
                continue;
            }
            // All three are required in every pass, although a pass uses at most one, so a gap
            // shows up in the first font already. The break keeps the switch from following a null
            // pointer.
            if (!serif || !sans || !small) {
                fail("ASCII", cp);
                break;
            }
            // The font number fixes the place in the block, so reordering the cases changes which
            // face a reader gets for a number.
            switch (font) {
            case 0: g = shortened(*serif); break;
            case 1: g = *sans; break;
            case 2: g = half_height(*small, true); break;
            case 3: g = half_height(*small, false); break;
            case 4:
                if (!italic_glyph(f, cp, &g)) fail("italic", cp);
                break;
            default:
                if (!script_glyph(f, cp, &g)) fail("script", cp);
            }
            append_glyph(*block, g);
        }
    }
    for (int c = 0x80; c < 0x100 && ok; ++c) {
        // 0x81-0x9F repeat the code page's pictures for 0x01-0x1F, so 0x81 takes entry 1. From
        // 0xA0 on, each code takes its own entry.
        uint32_t cp = c == 0x80 ? 0x263A : c < 0xA0 ? dos::cp437_unicode[c - 0x80] : dos::cp437_unicode[c];
        Glyph8 g;
        if (!cp437_glyph(f, cp, &g)) fail("high", cp);
        append_glyph(*block, g);
    }
    close_outline_font(f.italic);
    close_outline_font(f.script);
    // Catches a loop above and the shared layout drifting apart: with six fonts, 32 + 6 * 96 + 128
    // = 736 glyphs make 11776 bytes.
    if (ok && block->size() != shared::english_block_size) {
        *error = "English block has the wrong size";
        ok = false;
    }
    return ok;
}

}  // namespace fontgen
