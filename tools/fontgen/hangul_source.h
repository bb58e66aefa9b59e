// A source of Hangul jamo pieces: for the modern syllable (initial l 0-18,
// medial v 0-20, final t 0-27 with 0 = none) the three pieces as that design
// draws them in that syllable.
#pragma once

#include <functional>

#include "glyph.h"

namespace fontgen {

struct JamoPieces {
    Glyph16 initial, medial, final;
};

using PieceSource = std::function<JamoPieces(int l, int v, int t)>;

}  // namespace fontgen
