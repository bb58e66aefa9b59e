/*
 * Translates BIOS scan codes into jamo key codes for two keyboard layouts. Short lists of scan and
 * value pairs are expanded at compile time into tables with an unshifted and a shifted row, and
 * layout_key_code picks the row by the shift state. Two-set rows hold bare jamo values that get
 * the jamo bit at lookup, while three-set rows hold finished key codes, since they mix jamo with
 * ordinary characters.
 */
#include "hangul/keyboard_layouts.h"

namespace kevo {

namespace {

struct KeyEntry {
    uint8_t scan;
    uint16_t value;
};

// Scan codes absent from a list stay 0, which the lookup treats as an empty entry. Each scan code
// must be below N; because the tables are constexpr, one that is not stops the build. The rows are
// filled separately, so a two-set key that ignores Shift has to appear in both lists.
template <int N, int M, int K>
constexpr LayoutTable<N> make_table(const KeyEntry (&plain)[M], const KeyEntry (&shifted)[K])
{
    LayoutTable<N> t{};
    for (const KeyEntry& e : plain) t.entry[0][e.scan] = e.value;
    for (const KeyEntry& e : shifted) t.entry[1][e.scan] = e.value;
    return t;
}

// Marks a three-set entry as jamo: j(33) is 0x8021, the vowel with medial field 33 - 30 = 3, while
// an entry such as '(' stays a plain character.
constexpr uint16_t j(int jamo) { return uint16_t(jamo_key_bit + jamo); }

// Two-set: consonants 1-23 as the Johab initial field, vowels 32 + medial field.
// clang-format off
constexpr KeyEntry two_set_plain[] = {
    {16, 9},  {17, 14}, {18, 5},  {19, 2},  {20, 11}, {21, 51}, {22, 43}, {23, 37}, {24, 36},
    {25, 42}, {30, 8},  {31, 4},  {32, 13}, {33, 7},  {34, 20}, {35, 45}, {36, 39}, {37, 35},
    {38, 61}, {44, 17}, {45, 18}, {46, 16}, {47, 19}, {48, 58}, {49, 52}, {50, 59},
};
// clang-format on
// clang-format off
constexpr KeyEntry two_set_shift[] = {
    {16, 10}, {17, 15}, {18, 6},  {19, 3},  {20, 12}, {21, 51}, {22, 43}, {23, 37}, {24, 38},
    {25, 44}, {30, 21}, {31, 4},  {32, 22}, {33, 7},  {34, 23}, {35, 45}, {36, 39}, {37, 62},
    {38, 61}, {44, 17}, {45, 18}, {46, 16}, {47, 1},  {48, 58}, {49, 52}, {50, 59},
};
// clang-format on

// Three-set: initials 1-29, vowels 30 + medial field, finals 70 + final field.
// clang-format off
constexpr KeyEntry three_set_plain[] = {
    {2, j(89)},  {3, j(92)},  {4, j(49)},  {5, j(42)},  {6, j(56)},  {7, j(35)},  {8, '('},
    {9, j(58)},  {10, j(50)}, {11, ')'},   {12, '*'},   {13, '='},   {14, 8},     {15, 9},
    {16, j(91)}, {17, j(79)}, {18, j(41)}, {19, j(34)}, {20, j(37)}, {21, j(7)},  {22, j(5)},
    {23, j(8)},  {24, j(16)}, {25, j(19)}, {26, j(17)}, {27, ';'},   {28, 13},    {30, j(93)},
    {31, j(75)}, {32, j(59)}, {33, j(33)}, {34, j(57)}, {35, j(4)},  {36, j(13)}, {37, j(2)},
    {38, j(14)}, {39, j(9)},  {40, j(18)}, {41, ']'},   {43, '\\'},  {44, j(87)}, {45, j(72)},
    {46, j(40)}, {47, j(43)}, {48, j(50)}, {49, j(11)}, {50, j(20)}, {51, ','},   {52, '.'},
    {53, j(43)},
};
// clang-format on
// clang-format off
constexpr KeyEntry three_set_shift[] = {
    {2, j(99)},  {3, j(94)},  {4, j(96)},  {5, j(85)},  {6, j(84)},  {7, j(36)},  {8, '7'},
    {9, '8'},    {10, '9'},   {11, '%'},   {12, '/'},   {13, '+'},   {14, 8},     {15, 9},
    {16, j(98)}, {17, j(97)}, {18, j(76)}, {19, j(86)}, {20, j(83)}, {21, '\''},  {22, '4'},
    {23, '5'},   {24, '6'},   {25, '~'},   {26, '{'},   {27, '}'},   {28, 13},    {30, j(78)},
    {31, j(77)}, {32, j(80)}, {33, j(73)}, {34, j(74)}, {35, '"'},   {36, '1'},   {37, '2'},
    {38, '3'},   {39, ':'},   {40, '#'},   {41, '['},   {43, '@'},   {44, j(95)}, {45, j(90)},
    {46, j(81)}, {47, j(82)}, {48, '?'},   {49, '-'},   {50, '0'},   {51, ','},   {52, '.'},
    {53, '!'},
};
// clang-format on

}  // namespace

constexpr LayoutTable<two_set_keys> two_set_table = make_table<two_set_keys>(two_set_plain, two_set_shift);
constexpr LayoutTable<three_set_keys> three_set_table = make_table<three_set_keys>(three_set_plain, three_set_shift);
constexpr uint8_t keypad_scan_codes[14] = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73, 55, 74, 78, 83};

// In the two-set layout, scan code 37 gives entry 35 and so 0x8023 unshifted, but entry 62 and so
// 0x803E shifted.
uint16_t layout_key_code(uint8_t scan, uint8_t ascii, int shifted, uint16_t layout)
{
    int s = shifted ? 1 : 0;
    if (layout == layout_three_set) {
        for (uint8_t k : keypad_scan_codes)
            if (scan == k) return ascii;
        // The bound has to be checked before the table is indexed; keys beyond it, such as the
        // space bar at 57, keep their character.
        if (scan >= three_set_keys) return ascii;
        uint16_t e = three_set_table.entry[s][scan];
        if (s) return e;  // an empty shifted entry gives key code 0
        return e ? e : ascii;
    }
    if (scan >= two_set_keys) return ascii;
    uint16_t e = two_set_table.entry[s][scan];
    // Zero is tested before the jamo bit is added, or an empty entry would become 0x8000 instead
    // of the key's own character.
    return e ? uint16_t(jamo_key_bit + e) : ascii;
}

}  // namespace kevo
