// The key translation of an IBM PC/AT BIOS (INT 16h function 00h, which turns
// the E0 prefix of the grey keys into 00 and drops the keys it has no word for).
#include "frontend/bios_keys.h"

namespace pc {

namespace {

struct KeyWords {
    uint16_t normal, shifted, ctrl, alt;
};

// Main keys and function keys, scan codes 0x00-0x44 (letters are filled in by make_table).
// clang-format off
constexpr KeyWords main_keys_template[0x45] = {
    {}, {0x011B, 0x011B, 0x011B, 0},
    {0x0231, 0x0221, 0, 0x7800}, {0x0332, 0x0340, 0x0300, 0x7900},
    {0x0433, 0x0423, 0, 0x7A00}, {0x0534, 0x0524, 0, 0x7B00},
    {0x0635, 0x0625, 0, 0x7C00}, {0x0736, 0x075E, 0x071E, 0x7D00},
    {0x0837, 0x0826, 0, 0x7E00}, {0x0938, 0x092A, 0, 0x7F00},
    {0x0A39, 0x0A28, 0, 0x8000}, {0x0B30, 0x0B29, 0, 0x8100},
    {0x0C2D, 0x0C5F, 0x0C1F, 0x8200}, {0x0D3D, 0x0D2B, 0, 0x8300},
    {0x0E08, 0x0E08, 0x0E7F, 0}, {0x0F09, 0x0F00, 0, 0},
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},                       // 0x10-0x19 letters
    {0x1A5B, 0x1A7B, 0x1A1B, 0}, {0x1B5D, 0x1B7D, 0x1B1D, 0},
    {0x1C0D, 0x1C0D, 0x1C0A, 0}, {},                              // Enter, Ctrl
    {}, {}, {}, {}, {}, {}, {}, {}, {},                           // 0x1E-0x26 letters
    {0x273B, 0x273A, 0, 0}, {0x2827, 0x2822, 0, 0}, {0x2960, 0x297E, 0, 0}, {},
    {0x2B5C, 0x2B7C, 0x2B1C, 0},
    {}, {}, {}, {}, {}, {}, {},                                   // 0x2C-0x32 letters
    {0x332C, 0x333C, 0, 0}, {0x342E, 0x343E, 0, 0}, {0x352F, 0x353F, 0, 0}, {},
    {0x372A, 0x372A, 0, 0}, {}, {0x3920, 0x3920, 0x3920, 0x3920}, {},
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},                       // 0x3B-0x44 F1-F10
};
// clang-format on

constexpr const char* letter_rows[3] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr uint8_t letter_row_scan[3] = {0x10, 0x1E, 0x2C};

struct MainTable {
    KeyWords keys[0x45];
};

constexpr MainTable make_table()
{
    MainTable t{};
    for (int i = 0; i < 0x45; ++i) t.keys[i] = main_keys_template[i];
    for (int r = 0; r < 3; ++r)
        for (int i = 0; letter_rows[r][i]; ++i) {
            int scan = letter_row_scan[r] + i;
            uint16_t c = uint16_t(letter_rows[r][i]);
            t.keys[scan] = {uint16_t(scan << 8 | c), uint16_t(scan << 8 | (c - 0x20)),
                            uint16_t(scan << 8 | (c - 'a' + 1)), uint16_t(scan << 8)};
        }
    for (int i = 0; i < 10; ++i)
        t.keys[0x3B + i] = {uint16_t((0x3B + i) << 8), uint16_t((0x54 + i) << 8), uint16_t((0x5E + i) << 8),
                            uint16_t((0x68 + i) << 8)};
    return t;
}

constexpr MainTable main_table = make_table();

// The keypad, scan codes 0x47-0x53: the digit it types with NumLock (or Shift),
// and the word it gives with Ctrl (0 for none; Ctrl+Ins is the AT keyboard's 0x9200).
constexpr char keypad_digits[13] = {'7', '8', '9', '-', '4', '5', '6', '+', '1', '2', '3', '0', '.'};
constexpr uint16_t keypad_ctrl[13] = {0x7700, 0, 0x8400, 0, 0x7300, 0, 0x7400, 0, 0x7500, 0, 0x7600, 0x9200, 0};

bool is_letter_scan(uint8_t scan)
{
    return (scan >= 0x10 && scan <= 0x19) || (scan >= 0x1E && scan <= 0x26) || (scan >= 0x2C && scan <= 0x32);
}

uint16_t keypad_word(uint8_t scan, bool grey, uint8_t flags)
{
    int i = scan - 0x47;
    if (flags & flag_alt) return 0;
    if (flags & flag_ctrl) return keypad_ctrl[i];
    if (scan == 0x4A || scan == 0x4E) return uint16_t(scan << 8 | keypad_digits[i]);
    bool digits = !grey && (((flags & flag_num_lock) != 0) != ((flags & flag_shift) != 0));
    return digits ? uint16_t(scan << 8 | keypad_digits[i]) : uint16_t(scan << 8);
}

}  // namespace

uint16_t bios_key_word(uint8_t scan, bool grey, uint8_t flags)
{
    if (scan >= 0x47 && scan <= 0x53) return keypad_word(scan, grey, flags);
    if (grey) {
        if (flags & flag_alt) return 0;
        if (scan == 0x1C) return (flags & flag_ctrl) ? 0x1C0A : 0x1C0D;
        if (scan == 0x35) return (flags & flag_ctrl) ? 0 : 0x352F;
        return 0;
    }
    if (scan >= 0x45) return 0;
    const KeyWords& k = main_table.keys[scan];
    if (flags & flag_alt) return k.alt;
    if (flags & flag_ctrl) return k.ctrl;
    bool shifted = (flags & flag_shift) != 0;
    if (is_letter_scan(scan) && (flags & flag_caps_lock)) shifted = !shifted;
    return shifted ? k.shifted : k.normal;
}

}  // namespace pc
