// Hanja conversion: the Hangul syllable at a text position is offered with
// the Hanja of its reading from the dictionary, and the user picks one.
#pragma once

#include <cstdint>

namespace kevo {

constexpr uint32_t dict_syllables_size = 1900;
constexpr uint32_t dict_hanja_size = 10054;

// The two areas of the Hanja dictionary, read at start-up from KEVO.DIC:
// both present or both absent.
inline uint8_t* dict_syllables = nullptr;
inline uint8_t* dict_hanja = nullptr;

// Releases both dictionary areas.
void release_dictionary();

constexpr int dict_records = 475;
constexpr int dict_hanja_count = 5027;
constexpr int hanja_picker_max = 200;  // the syllable and up to 199 Hanja

// The 2-byte code of Hanja number h (h / 188 below 32).
constexpr uint16_t hanja_code(uint16_t h)
{
    uint16_t r = uint16_t(h % 188);
    return uint16_t((0xE0 + h / 188) << 8 | (r < 78 ? r + 0x31 : r + 0x31 + 0x12));
}

// Fills list with the syllable code followed by the codes of its Hanja and
// returns the number of entries; 0 when the dictionary is not loaded, p does
// not start a Hangul syllable or the dictionary has no Hanja for it.
int hanja_candidates(const uint8_t* p, uint16_t list[hanja_picker_max]);

// Offers the Hanja of the syllable at p in a window; the chosen entry's code
// (the syllable itself for the first entry), or 0 when nothing was chosen.
uint16_t hanja_lookup(const uint8_t* p);

// F9 in the document: the chosen code replaces the syllable at the cursor,
// then the cursor moves one character right in any case.
void convert_to_hanja();

}  // namespace kevo
