// Outline fonts rasterised with FreeType into 1-bit cells.
#pragma once

#include <cstdint>
#include <string>

#include "glyph.h"

struct FT_Outline_;  // FreeType's FT_Outline

namespace fontgen {

struct OutlineFont;  // an open FreeType face

// For drawing at four times the size (the render_ functions below but
// render_glyph_grid_fitted and render_hinted).
OutlineFont* open_outline_font(const std::string& path, int pixel_height);
// For render_glyph_grid_fitted and render_hinted: hinting at the real size.
OutlineFont* open_text_font(const std::string& path, int pixel_height);
void close_outline_font(OutlineFont* font);

// Glyph `index` drawn in the 16x16 cell with the pen at (x26, baseline26),
// 26.6 dots from the cell's top left corner. Thin strokes are kept by drawing
// at four times the size and inking every dot that is at least `coverage`
// percent covered, or the better covered of two neighbours that together are.
void render_glyph_index(OutlineFont* font, uint32_t index, long x26, long baseline26, int coverage, Glyph16* out);

// The same from the outline as FreeType's autohinter fits it to the dot grid
// (`font` opened with open_text_font), the pen at whole dots, and every 2x2
// lump of ink thinned, least covered dots first, so that strokes are one dot
// wide and no dense letter closes up.
void render_glyph_grid_fitted(OutlineFont* font, uint32_t index, int x, int baseline, int coverage, Glyph16* out);

// Latin at text size: the font's own hinting and a 1-bit rendering, the
// glyph centred in a cell of `width` dots with its baseline under row `baseline`.
bool render_hinted(OutlineFont* font, uint32_t cp, int width, int baseline, Glyph16* out);
// Narrows an outline drawn at `oversample` times the size where it is wider
// than a cell of `width` dots, and returns the pen x (26.6, at that size)
// that centres its ink in the cell.
long fit_outline_to_cell(FT_Outline_* outline, int width, int oversample);

// The glyph narrowed where it is wider than the cell, and centred in it.
bool render_fitted(OutlineFont* font, uint32_t cp, int width, int baseline, int coverage, Glyph16* out);

// A part of a composite glyph: the glyph it draws and where, in 26.6 dots
// at the drawing size (y upward).
struct GlyphComponent {
    uint32_t index;
    long dx26, dy26;
    double centre_x, centre_y;
};

// The components of the glyph of cp, at most `max`; 0 when it is no composite.
// Each comes with the centre of its ink (dots, y downward from the baseline).
int glyph_components(OutlineFont* font, uint32_t cp, GlyphComponent* out, int max);

// The ink box over the glyphs of some code points, in dots at one-fold size,
// y downward from the baseline: x0..x1, y0..y1 (y0 above the baseline is negative).
struct InkBox {
    double x0, y0, x1, y1;
};
InkBox ink_box(OutlineFont* font, const uint32_t* cps, int count);

}  // namespace fontgen
