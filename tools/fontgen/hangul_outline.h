// Hangul from an outline font whose syllables are composites of jamo glyphs
// (initial, medial and, when there is one, final): each component drawn on
// its own gives the piece exactly as the design places it.
#pragma once

#include <string>

#include "hangul_source.h"

namespace fontgen {

// The pieces at the size where the syllables fill `ink` dots of the 16x16
// cell, or an empty function when the font cannot be read that way; dots
// inked from `coverage` percent (see render_glyph_index), and with
// `grid_fitted` from the hinted outline with one-dot strokes (see
// render_glyph_grid_fitted).
PieceSource outline_hangul_source(const std::string& path, int ink, int coverage, bool grid_fitted);

}  // namespace fontgen
