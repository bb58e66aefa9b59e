// The two Hangul keyboard layouts: BIOS scan code to jamo key code.
#pragma once

#include <cstdint>

#include "config_record.h"

namespace kevo {

constexpr uint16_t jamo_key_bit = 0x8000;  // a key code with this bit is 0x8000 + jamo value
constexpr uint16_t layout_two_set = 0;
constexpr uint16_t layout_three_set = 1;

// Keyboard modes held while the program runs.
inline uint8_t hangul_mode = 1;  // Hangul input on
// The layout in use: the configured one, switched by the keyboard toggle.
using shared::keyboard_layout;

constexpr int two_set_keys = 71;    // scan codes 0 to 70
constexpr int three_set_keys = 54;  // scan codes 0 to 53

// entry[0] unshifted, entry[1] shifted, by scan code. A two-set entry is a
// jamo value (0 = none); a three-set entry is a whole key code: 0x8000 + jamo
// value or a plain character.
template <int N> struct LayoutTable {
    uint16_t entry[2][N];
};
extern const LayoutTable<two_set_keys> two_set_table;
extern const LayoutTable<three_set_keys> three_set_table;
// The numeric keypad, whose keys keep their own character in the three-set layout.
extern const uint8_t keypad_scan_codes[14];

// The key code a printable key (character above 0x20) gives in Hangul mode
// with the given layout: a jamo key code, a replacement character, 0 for an
// empty three-set shifted entry, or the key's own character.
uint16_t layout_key_code(uint8_t scan, uint8_t ascii, int shifted, uint16_t layout);

}  // namespace kevo
