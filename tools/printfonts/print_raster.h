// Outline glyphs rasterised with FreeType into printer cells: 24 dots high,
// one 24-bit column per print column (bit 23 the top dot).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace printfonts {

struct PrintGlyph {
    std::array<uint32_t, 24> cols{};  // up to 24 columns; English uses the first 14
};

inline void set_dot(PrintGlyph& g, int x, int y)
{
    if (x >= 0 && x < 24 && y >= 0 && y < 24) g.cols[x] |= 1u << (23 - y);
}
inline bool dot(const PrintGlyph& g, int x, int y) { return (g.cols[x] >> (23 - y)) & 1; }

struct PrintFace;  // an open FreeType face, set to four times the drawing size

PrintFace* open_print_face(const std::string& path, int pixel_height);
void close_print_face(PrintFace* face);
uint32_t glyph_index(PrintFace* face, uint32_t cp);

// ORs glyph `index` into a cell `width` columns wide, the pen at (x26,
// baseline26) in 26.6 dots from the top left corner; every dot at least
// `coverage` percent covered is inked, and a stroke thinner than a dot keeps
// one dot wherever it crosses a dot row or column.
void render_index(PrintFace* face, uint32_t index, long x26, long baseline26, int coverage, int width, PrintGlyph* out);
// A box in the cell, in 26.6 dots from its top left corner.
struct CellBox {
    long x0, y0, x1, y1;
};
// The outline box of glyph `index` with the pen at (x26, baseline26); false
// when the glyph cannot be read or has no ink.
bool placed_box(PrintFace* face, uint32_t index, long x26, long baseline26, CellBox* box);
// Glyph `index` stretched so that its outline box fills `box`, drawn as
// render_index draws; false when the glyph cannot be read.
bool render_into(PrintFace* face, uint32_t index, const CellBox& box, int coverage, int width, PrintGlyph* out);
// The character centred across `width` columns, narrowed where it is wider,
// its baseline at `baseline` dots from the top, drawn as render_index draws;
// false when the font lacks it.
bool render_centred(PrintFace* face, uint32_t cp, int width, int baseline, int coverage, PrintGlyph* out);

// The size at which the ink of `samples` spans `ink` dots, and the pen
// position (26.6) that centres that ink in the 24x24 cell; false when the
// font cannot be read.
bool fit_to_cell(const std::string& path, const uint32_t* samples, int count, int ink, int* size, long* x26,
                 long* baseline26);

// Appends `width` columns of 3 bytes, top 8 dots first.
void append_columns(std::vector<uint8_t>& out, const PrintGlyph& g, int width);

}  // namespace printfonts
