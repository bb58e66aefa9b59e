// The keys that open a menu at an item or run a menu command at once, from
// the editor, inside the menus and inside every prompt and chooser.
#pragma once

#include <cstdint>

#include "input/key_reader.h"

namespace kevo {

// Key codes of the hot keys and of the keys that move through the menus.
namespace key {
constexpr uint16_t extended = extended_key;
constexpr uint16_t enter = 13, esc = 27, space = 32, ctrl_j = 10, ctrl_p = 16;
constexpr uint16_t shift_space = key_toggle_hangul;
constexpr uint16_t alt_w = extended + 0x11, alt_o = extended + 0x18, alt_p = extended + 0x19;
constexpr uint16_t alt_s = extended + 0x1F, alt_d = extended + 0x20, alt_f = extended + 0x21;
constexpr uint16_t alt_g = extended + 0x22, alt_j = extended + 0x24, alt_k = extended + 0x25;
constexpr uint16_t alt_l = extended + 0x26, alt_z = extended + 0x2C, alt_x = extended + 0x2D;
constexpr uint16_t alt_c = extended + 0x2E, alt_n = extended + 0x31, alt_m = extended + 0x32;
constexpr uint16_t f1 = extended + 0x3B, f2 = extended + 0x3C, f3 = extended + 0x3D;
constexpr uint16_t f7 = extended + 0x41, f10 = extended + 0x44;
constexpr uint16_t alt_f1 = extended + 0x68, alt_f3 = extended + 0x6A, alt_f5 = extended + 0x6C;
constexpr uint16_t home = extended + 0x47, up = extended + 0x48, pg_up = extended + 0x49;
constexpr uint16_t left = extended + 0x4B, right = extended + 0x4D, end = extended + 0x4F;
constexpr uint16_t down = extended + 0x50, pg_dn = extended + 0x51;
}  // namespace key

// 1 for the keys of the hot-key table (Alt+K excepted) and F1: a prompt or
// chooser that gets one cancels and leaves it in pending_key (menus.h)
// for the menus.
int is_menu_hotkey(uint16_t key);

}  // namespace kevo
