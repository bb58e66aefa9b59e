// The archaic letters of the extra slots, drawn from the modern pieces of the
// same set: ㅿ, ㆁ, ㆆ and ㅸ among the consonants, ㆍ and ㆎ among the vowels.
#pragma once

#include "hangul_sets.h"

namespace fontgen {

void add_archaic_jamo(HangulFont* font);

}  // namespace fontgen
