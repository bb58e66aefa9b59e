/*
 * Puts the printer font files together in memory from outline fonts. Each builder clears its
 * vector, appends fixed-size cells in code order and ends by comparing the total with the size the
 * file must have. A cell's position is its only label, so a character that cannot be drawn either
 * stops the build or leaves a blank cell, but is not left out.
 */
#include "print_font_files.h"

#include <unistd.h>

#include <memory>

#include "box_drawing.h"
#include "hangul_print_font.h"
#include "hanja_codes.h"
#include "print_raster.h"
#include "symbol_block.h"
#include "symbol_codes.h"

namespace printfonts {

namespace {

using Face = std::unique_ptr<PrintFace, void (*)(PrintFace*)>;

// The unique_ptr closes the face on every way out of a builder, and a failed open gives a null
// Face, for which the closing function is not called.
Face open_face(const std::string& path, int size) { return Face(open_print_face(path, size), close_print_face); }

// Box characters on the 24-dot grid: single lines on dot 11, double lines on
// dots 8 and 14, all inside dots 8..15 that the print spacing carries on.
PrintGlyph box_print_glyph(int c)
{
    PrintGlyph g;
    if (c < 0xB3 || c > 0xDA) {  // shades and blocks
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                // The three shades ink 72, 144 and 288 of the 576 dots, an eighth, a quarter and a
                // half. Their patterns repeat every 4 dots or fewer, which divides 24, so they run
                // on unbroken into a neighbouring cell.
                bool on = c == 0xB0   ? (y % 4 == 0 && x % 4 == 0) || (y % 4 == 2 && x % 4 == 2)
                          : c == 0xB1 ? (x + y) % 2 == 0 && y % 2 == 0
                          : c == 0xB2 ? (x + y) % 2 == 0
                                      : c == 0xDB || (c == 0xDC && y >= 12) || (c == 0xDD && x < 12) ||
                                            (c == 0xDE && x >= 12) || (c == 0xDF && y < 12);
                if (on) set_dot(g, x, y);
            }
        return g;
    }
    // Drawn as the screen draws them, so that corners and junctions join alike.
    const fontgen::BoxLines lines = fontgen::box_lines(c, 24, 11, 3);
    // The lines come row after row, 24 entries each: dot x = 11, y = 2 is entry 2 * 24 + 11 = 59.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            if (lines[size_t(y) * 24 + x]) set_dot(g, x, y);
    return g;
}

// Appends 127 cells without clearing the vector, because the jamo tables already stand in it. A
// cell is 24 columns of 3 bytes, so the page adds 127 * 72 = 9144 bytes.
bool build_symbol_page(const PrintSources& s, std::vector<uint8_t>* out, std::string* error)
{
    Face faces[3] = {open_face(s.symbols[0], 21), open_face(s.symbols[1], 21), open_face(s.symbols[2], 21)};
    // All three fonts must open, even if the first would have every symbol.
    for (const Face& f : faces)
        if (!f) {
            *error = "cannot read the symbol fonts";
            return false;
        }
    for (int k = 0; k < 127; ++k) {
        PrintGlyph g;
        if (k >= 0x30 && k < 0x60) {
            g = box_print_glyph(0xB0 + k - 0x30);
        } else {
            uint32_t cp = shared::symbol_code_point(k);
            bool drawn = false;
            // Once a face has drawn the symbol, the || keeps the later ones from being tried, so
            // the order of the faces is their priority.
            for (const Face& f : faces) drawn = drawn || render_centred(f.get(), cp, 24, 19, 45, &g);
            if (!drawn) {
                *error = "no font has symbol " + std::to_string(k);
                return false;
            }
        }
        append_columns(*out, g, 24);
    }
    return true;
}

}  // namespace

// Checks the Hanja font first, then the symbol, Hangul and English fonts. A path used in several
// places is simply tested again.
std::string missing_print_source(const PrintSources& s)
{
    std::vector<const std::string*> all = {&s.hanja};
    for (const auto& p : s.symbols) all.push_back(&p);
    for (const auto& p : s.hangul) all.push_back(&p);
    for (const auto& p : s.english) all.push_back(&p);
    for (const std::string* p : all)
        if (access(p->c_str(), R_OK) != 0) return *p;
    return "";
}

// The design picks one of the three Hangul fonts and must be 0 to 2; the symbol page is the same
// for each.
bool build_hangul_print_file(const PrintSources& s, int design, std::vector<uint8_t>* file, std::string* error)
{
    file->clear();
    // The order matters: the jamo tables come first in the file, 21600 bytes, and the page's 9144
    // make it 30744.
    if (!build_hangul_print_jamo(s.hangul[design], 45, file, error) || !build_symbol_page(s, file, error)) return false;
    if (file->size() != hangul_print_file_size) {
        *error = "Hangul printer font has the wrong size";
        return false;
    }
    return true;
}

bool build_english_print_file(const PrintSources& s, std::vector<uint8_t>* file, std::string* error)
{
    file->clear();
    for (const std::string& path : s.english) {
        Face face = open_face(path, 21);
        if (!face) {
            *error = "cannot read " + path;
            return false;
        }
        // Space and 0x7F are not drawn but still get a blank cell, so each face fills 96 cells of
        // 14 * 3 = 42 bytes, and six faces give 24192.
        for (int c = 0x20; c < 0x80; ++c) {
            PrintGlyph g;
            if (c > 0x20 && c < 0x7F && !render_centred(face.get(), uint32_t(c), 14, 18, 45, &g)) {
                *error = path + " lacks a character";
                return false;
            }
            append_columns(*file, g, 14);
        }
    }
    if (file->size() != english_print_file_size) {
        *error = "English printer font has the wrong size";
        return false;
    }
    return true;
}

// Draws one cell for each code point in the list, whose order becomes the order of the file. The
// size and pen position are worked out once from a few sample characters and shared by all, so
// that the Hanja keep a common scale and baseline.
bool build_hanja_print_file(const PrintSources& s, std::vector<uint8_t>* file, std::string* error)
{
    std::vector<uint32_t> cps;
    if (!fontgen::hanja_code_points(&cps, error)) return false;
    static constexpr uint32_t samples[] = {0x4E00, 0x9F8D, 0x7FA9, 0x570B, 0x9451, 0x4E59};
    int size = 0;
    long x26 = 0, base26 = 0;
    if (!fit_to_cell(s.hanja, samples, 6, 23, &size, &x26, &base26)) {
        *error = "cannot read " + s.hanja;
        return false;
    }
    // Opened only now, because the size comes from the fitting above.
    Face face = open_face(s.hanja, size);
    if (!face) {
        *error = "cannot read " + s.hanja;
        return false;
    }
    file->clear();
    for (uint32_t cp : cps) {
        PrintGlyph g;
        // A Hanja the font lacks stays blank, as a missing Hanja font prints.
        if (uint32_t index = glyph_index(face.get(), cp)) render_index(face.get(), index, x26, base26, 45, 24, &g);
        // Appended even when blank, so that the Hanja behind it keep their places.
        append_columns(*file, g, 24);
    }
    return file->size() == hanja_print_file_size;
}

}  // namespace printfonts
