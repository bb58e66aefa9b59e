// A Hangul printer font: 7 sets of 23 initials, 2 sets of 23 vowels and 3 sets
// of 31 finals, 24x24 dots, taken apart from an outline font whose syllables
// are composites of jamo glyphs; the symbol page follows in the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace printfonts {

constexpr int initial_sets = 7, medial_sets = 2, final_sets = 3;
constexpr int initial_slots = 23, medial_slots = 23, final_slots = 31;

// Appends the three jamo tables (21600 bytes); false with a message when the
// font cannot be read that way.
bool build_hangul_print_jamo(const std::string& path, int coverage, std::vector<uint8_t>* out, std::string* error);

}  // namespace printfonts
