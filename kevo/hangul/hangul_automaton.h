// The Hangul composition automaton: gathers jamo into a syllable of up to
// four parts and decides for each jamo whether it extends the syllable in
// progress or finishes it, in the two-set and the three-set variant.
#pragma once

#include <cstdint>

namespace kevo {

// The syllable in progress. Two-set consonants (initials and finals) carry
// the Johab initial field; three-set finals carry the Johab final field;
// vowels carry the Johab medial field. 0 = no such part.
inline uint8_t syl_initial = 0;
inline uint8_t syl_medial = 0;
inline uint8_t syl_final1 = 0;
inline uint8_t syl_final2 = 0;
inline uint8_t syl_completed = 0;    // the last jamo finished a syllable
inline uint16_t completed_code = 0;  // that syllable's Johab code
inline uint8_t composing = 0;        // the cursor stands on the syllable in progress

struct HangulStep {
    uint16_t completed;  // Johab code of the syllable this jamo finished, or 0
    uint16_t now;        // Johab code of the syllable now in progress
};

// Feeds one jamo value to the variant chosen by keyboard_layout.
HangulStep hangul_step(uint16_t jamo);
uint16_t compose_code();
void commit_syllable();
void end_composition();
// Removes the last part; the code left in progress, or 0 when nothing is left.
uint16_t backspace_step();

}  // namespace kevo
