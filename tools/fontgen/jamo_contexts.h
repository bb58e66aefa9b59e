// The generator's view of the screen's set selection: modern jamo numbered
// from 0 in Unicode order (initial l 0-18, medial v 0-20, final t 0-27 with
// 0 = none) and the sets the screen code chooses for each syllable.
#pragma once

#include <cstdint>

#include "johab_glyphs.h"
#include "johab_literal.h"

namespace fontgen {

constexpr int modern_initials = 19;
constexpr int modern_medials = 21;
constexpr int modern_finals = 27;

using shared::final_set_column;
using shared::font_set_table;
using shared::initial_set_column;

constexpr uint16_t syllable_code(int l, int v, int t)
{
    return shared::johab_detail::make_code(shared::johab_detail::initial_codes[l],
                                           shared::johab_detail::medial_codes[v], shared::johab_detail::final_codes[t]);
}

// Glyph indices and sets of the syllable (l, v, t) in a screen font.
constexpr shared::JamoChoice syllable_sets(int font, int l, int v, int t)
{
    uint16_t code = syllable_code(l, v, t);
    return shared::choose_jamo_sets(uint8_t(code >> 8), uint8_t(code), font);
}

}  // namespace fontgen
