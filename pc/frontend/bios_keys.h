// The US PC/AT keyboard by key position, and the key words its BIOS gives.
#pragma once

#include <cstdint>

namespace pc {

// The shift-flags byte of the BIOS (INT 16h function 02h).
enum ShiftFlag : uint8_t {
    flag_right_shift = 0x01,
    flag_left_shift = 0x02,
    flag_ctrl = 0x04,
    flag_alt = 0x08,
    flag_scroll_lock = 0x10,
    flag_num_lock = 0x20,
    flag_caps_lock = 0x40,
    flag_insert = 0x80,
};
constexpr uint8_t flag_shift = flag_right_shift | flag_left_shift;
constexpr uint8_t flags_held = flag_shift | flag_ctrl | flag_alt;
constexpr uint8_t flags_locks = flag_scroll_lock | flag_num_lock | flag_caps_lock | flag_insert;

// Scan codes (set 1) of the keys the front ends treat specially.
constexpr uint8_t scan_ctrl = 0x1D, scan_left_shift = 0x2A, scan_right_shift = 0x36, scan_alt = 0x38,
                  scan_caps_lock = 0x3A, scan_num_lock = 0x45, scan_scroll_lock = 0x46, scan_ins = 0x52;

// The word (scan << 8 | character) INT 16h function 00h returns for the key at
// `scan`, pressed under `flags`; `grey` marks the keys of the separate cursor
// block and the grey keypad Enter and slash. 0 when the BIOS gives no word.
uint16_t bios_key_word(uint8_t scan, bool grey, uint8_t flags);

}  // namespace pc
