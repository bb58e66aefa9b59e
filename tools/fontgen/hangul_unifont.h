// Unifont's precomposed syllables are ORed from jamo pieces; AND over families
// of syllables gives the pieces back.
#pragma once

#include <memory>

#include "hangul_source.h"
#include "unifont.h"

namespace fontgen {

// A piece source for Unifont's Hangul, or an empty function when the font
// lacks a syllable.
PieceSource unifont_hangul_source(const HexFont& font);

}  // namespace fontgen
