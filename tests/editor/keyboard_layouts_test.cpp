#include <gtest/gtest.h>

#include "hangul/keyboard_layouts.h"

namespace kevo {
namespace {

// The keys whose translation depends on more than a plain table entry.
TEST(KeyboardLayouts, KeysTranslateByLayoutShiftAndKeypad)
{
    struct Case {
        uint16_t layout;
        uint8_t scan, ascii;
        int shifted;
        uint16_t code;
    } cases[] = {
        {layout_two_set, 16, 'Q', 1, 0x8000 + 10},  // Shift+Q: ㅃ
        {layout_two_set, 31, 'S', 1, 0x8000 + 4},   // Shift+S repeats ㄴ
        {layout_two_set, 37, 'K', 1, 0x8000 + 62},  // Shift+K: the extended vowel
        {layout_two_set, 2, '1', 0, '1'},           // no jamo: the key's character
        {layout_two_set, 26, '{', 1, '{'},
        {layout_two_set, 71, '7', 0, '7'},           // beyond the table
        {layout_three_set, 21, 'y', 0, 0x8000 + 7},  // Y: initial ㄹ
        {layout_three_set, 21, 'Y', 1, '\''},        // Shift+Y: a replacement character
        {layout_three_set, 8, '7', 0, '('},
        {layout_three_set, 8, '&', 1, '7'},
        {layout_three_set, 2, '1', 0, 0x8000 + 89},  // 1: final ㅂ
        {layout_three_set, 26, '[', 0, 0x8000 + 17},
        {layout_three_set, 42, 'x', 1, 0},    // an empty shifted entry gives 0
        {layout_three_set, 42, 'x', 0, 'x'},  // an empty unshifted entry gives the character
        {layout_three_set, 79, '1', 0, '1'},  // keypad digits stay digits
        {layout_three_set, 55, '*', 1, '*'},
        {layout_three_set, 83, '.', 0, '.'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layout_key_code(c.scan, c.ascii, c.shifted, c.layout), c.code)
            << "layout " << c.layout << " scan " << int(c.scan) << " shift " << c.shifted;
}

// Every jamo a layout produces lies in the ranges the automaton reads.
TEST(KeyboardLayouts, JamoValuesAreInTheirRanges)
{
    for (int s = 0; s < 2; ++s) {
        for (int scan = 0; scan < two_set_keys; ++scan) {
            uint16_t v = two_set_table.entry[s][scan];
            EXPECT_TRUE(v == 0 || (v >= 1 && v <= 23) || (v >= 35 && v <= 62)) << scan;
        }
        for (int scan = 0; scan < three_set_keys; ++scan) {
            uint16_t e = three_set_table.entry[s][scan];
            if (!(e & jamo_key_bit)) continue;
            uint16_t v = e & 0x7FFF;
            EXPECT_TRUE((v >= 1 && v <= 29) || (v >= 31 && v <= 69) || (v >= 71 && v <= 99)) << scan;
        }
    }
}

}  // namespace
}  // namespace kevo
