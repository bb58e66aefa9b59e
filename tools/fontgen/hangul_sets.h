// Builds the glyph sets of one screen Hangul font from a piece source: each
// set is drawn from the syllable shapes it serves, and the initial and final
// pieces give way where a vowel (or final) of those shapes has ink, so that
// no two pieces of a composed syllable overlap.
#pragma once

#include <cstdint>
#include <vector>

#include "hangul_source.h"

namespace fontgen {

// Slots per part: sets[part][set][slot].
struct HangulFont {
    std::vector<std::vector<Glyph16>> sets[3];
};

// How an initial or final is chosen among the shapes a set serves: the
// lowest of clash x (its dots on a vowel or final it meets) - ink x (its dots)
// + move x (dots it is moved out of the way).
struct FitWeights {
    int clash, ink, move;
};
// Exact pieces (the same shape wherever a set is used): the least clash.
constexpr FitWeights exact_fit = {1, 0, 1000};
// Pieces drawn anew for every syllable: a full drawing, slightly clipped, wins.
constexpr FitWeights drawn_fit = {3, 1, 6};

HangulFont build_hangul_font(int font, const PieceSource& source, const FitWeights& weights);

// The font's bytes in block order: initial sets, medial sets, final sets.
std::vector<uint8_t> hangul_font_bytes(const HangulFont& font);

}  // namespace fontgen
