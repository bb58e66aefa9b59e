// The classes of the characters of a text: a byte below 0x80 is a character
// of its own; a byte of 0x80 or above leads a 2-byte code, a Hanja, a special
// symbol (the box characters among them) or a Johab syllable.
#pragma once

#include <cstdint>

namespace shared {

constexpr uint8_t first_hanja_lead = 0xE0;
constexpr uint8_t symbol_lead = 0xD4;  // symbols are D4 80 to D4 FF
constexpr uint8_t first_box_trail = 0xB3, last_box_trail = 0xDA;

constexpr bool is_lead_byte(uint8_t b) { return b >= 0x80; }
constexpr bool is_hanja_code(uint8_t lead) { return lead >= first_hanja_lead; }
constexpr bool is_symbol_code(uint8_t lead, uint8_t trail) { return lead == symbol_lead && trail >= 0x80; }
constexpr bool is_box_trail(uint8_t trail) { return trail >= first_box_trail && trail <= last_box_trail; }

}  // namespace shared
