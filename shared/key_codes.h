// The keys as both programs compare them. The BIOS gives a key word: the scan
// code in the high byte, the ASCII byte in the low byte (0 for a function key,
// a cursor key, an Alt or Ctrl+cursor combination). The programs turn it into
// a key code: the ASCII byte when it is not 0, else key::extended + scan code.
#pragma once

#include <cstdint>

namespace shared {

// Scan codes, the high byte of the BIOS key word.
namespace scan {
constexpr uint8_t space = 0x39;
constexpr uint8_t ins = 0x52;
constexpr uint8_t alt_1 = 0x78;  // Alt+1 to Alt+9 follow on
}  // namespace scan

// Key codes.
namespace key {

// ASCII bytes. Ctrl+letter gives 1 to 26; Backspace, Tab and Enter give the
// codes of Ctrl+H, Ctrl+I and Ctrl+M, Ctrl+Enter that of Ctrl+J.
constexpr uint16_t backspace = 8, tab = 9, ctrl_j = 10, ctrl_k = 11, ctrl_l = 12, enter = 13;
constexpr uint16_t ctrl_p = 16, ctrl_q = 17, ctrl_t = 20, ctrl_w = 23, ctrl_y = 25, ctrl_z = 26;
constexpr uint16_t esc = 27, space = 32;

// Extended keys: no ASCII byte.
constexpr uint16_t extended = 256;  // + scan code
constexpr uint16_t shift_tab = extended + 0x0F;
constexpr uint16_t alt_q = extended + 0x10, alt_w = extended + 0x11, alt_r = extended + 0x13;
constexpr uint16_t alt_u = extended + 0x16, alt_i = extended + 0x17, alt_o = extended + 0x18;
constexpr uint16_t alt_p = extended + 0x19, alt_s = extended + 0x1F, alt_d = extended + 0x20;
constexpr uint16_t alt_f = extended + 0x21, alt_g = extended + 0x22, alt_j = extended + 0x24;
constexpr uint16_t alt_k = extended + 0x25, alt_l = extended + 0x26, alt_z = extended + 0x2C;
constexpr uint16_t alt_x = extended + 0x2D, alt_c = extended + 0x2E, alt_b = extended + 0x30;
constexpr uint16_t alt_n = extended + 0x31, alt_m = extended + 0x32;
constexpr uint16_t f1 = extended + 0x3B, f2 = extended + 0x3C, f3 = extended + 0x3D, f4 = extended + 0x3E;
constexpr uint16_t f7 = extended + 0x41, f8 = extended + 0x42, f9 = extended + 0x43, f10 = extended + 0x44;
constexpr uint16_t home = extended + 0x47, up = extended + 0x48, pg_up = extended + 0x49;
constexpr uint16_t left = extended + 0x4B, right = extended + 0x4D, end = extended + 0x4F;
constexpr uint16_t down = extended + 0x50, pg_dn = extended + 0x51;
constexpr uint16_t ins = extended + scan::ins, del = extended + 0x53;
constexpr uint16_t alt_f1 = extended + 0x68, alt_f3 = extended + 0x6A, alt_f5 = extended + 0x6C;
constexpr uint16_t ctrl_left = extended + 0x73, ctrl_right = extended + 0x74, ctrl_end = extended + 0x75;
constexpr uint16_t ctrl_pg_dn = extended + 0x76, ctrl_home = extended + 0x77, ctrl_pg_up = extended + 0x84;
constexpr uint16_t alt_1 = extended + scan::alt_1;
constexpr uint16_t ctrl_ins = extended + 0x92;

}  // namespace key

// What a dialog, a list or a question returns when it is cancelled (by ESC, or
// when it cannot be shown or carried out): the ESC key code itself.
constexpr int cancelled = key::esc;

}  // namespace shared
