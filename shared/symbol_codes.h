// The characters the fonts draw, as Unicode: code page 437 (the English
// font's control and high glyphs, code_page_437.h) and the special symbols
// of codes 0xD480-0xD4FF. The font generators draw from them; text conversion to and
// from UTF-8 reads them.
#pragma once

#include <cstdint>

#include "code_page_437.h"

namespace shared {

namespace symbol_detail {
// Symbols 0x20-0x2F and 0x60-0x7E: marks, shapes and units a writer picks.
constexpr uint16_t marks[16] = {0x2606, 0x25C7, 0x25C6, 0x25A1, 0x25A0, 0x25B3, 0x25BD, 0x25CE,
                                0x25CF, 0x203B, 0x260E, 0x261E, 0x2668, 0x2713, 0x2717, 0x3012};
constexpr uint16_t units[31] = {0x2103, 0x2109, 0x212B, 0x2030, 0x2116, 0x33C4, 0x338F, 0x338E, 0x3396, 0x2113, 0x339E,
                                0x33A1, 0x33A5, 0x33CA, 0x3231, 0x2122, 0x00A9, 0x00AE, 0x00B1, 0x00D7, 0x00F7, 0x2260,
                                0x2264, 0x2265, 0x221E, 0x2234, 0x221A, 0x2211, 0x222B, 0x21D2, 0x21D4};
}  // namespace symbol_detail

constexpr int symbol_count = 128;
// Symbol 127 repeats symbol 1's face: it stands for a Hangul code without letters.
constexpr int symbol_face_of_no_letters = 0x7F;

// The character of symbol k (trail byte 0x80 + k); 0x30-0x5F are code page
// 437's shades and box-drawing characters 0xB0-0xDF.
constexpr uint32_t symbol_code_point(int k)
{
    if (k == 0) return 0x263A;
    if (k == 1) return 0x263B;
    if (k == 2) return 0x2661;
    if (k < 0x20) return dos::cp437_unicode[k];
    if (k < 0x30) return symbol_detail::marks[k - 0x20];
    if (k < 0x60) return dos::cp437_unicode[0xB0 + k - 0x30];
    if (k < 0x7F) return symbol_detail::units[k - 0x60];
    return 0x263B;
}

}  // namespace shared
