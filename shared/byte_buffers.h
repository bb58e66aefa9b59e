// Operations on plain byte buffers: merging, inverting, widening and shifting
// glyph bytes (screen glyphs and printer columns).
#pragma once

#include <cstdint>

namespace shared {

// The loops are inline: a glyph's 16 or 32 bytes become a few vector moves.
inline void copy_bytes(uint8_t* dst, const uint8_t* src, uint16_t n)
{
    for (uint16_t i = 0; i < n; ++i) dst[i] = src[i];
}

inline void or_bytes(uint8_t* dst, const uint8_t* src, uint16_t n)
{
    for (uint16_t i = 0; i < n; ++i) dst[i] |= src[i];
}

inline void and_bytes(uint8_t* dst, const uint8_t* src, uint16_t n)
{
    for (uint16_t i = 0; i < n; ++i) dst[i] &= src[i];
}

// dst may be src.
inline void copy_inverted(uint8_t* dst, const uint8_t* src, uint16_t n)
{
    for (uint16_t i = 0; i < n; ++i) dst[i] = uint8_t(~src[i]);
}

inline void or_fill(uint8_t* dst, uint8_t value, uint16_t n)
{
    for (uint16_t i = 0; i < n; ++i) dst[i] |= value;
}

inline void fill_bytes(uint8_t* dst, uint8_t value, uint16_t n)
{
    for (uint16_t i = 0; i < n; ++i) dst[i] = value;
}

// Each source byte becomes two bytes with every bit doubled, high nibble
// first; works from the last byte back, so dst may be src.
void double_bits(uint8_t* dst, const uint8_t* src, uint16_t n);
// n groups of 3 bytes (first byte most significant): dst |= src shifted by
// one bit within 24 bits, up (left) or down (right).
void or_shift_up24(uint8_t* dst, const uint8_t* src, uint16_t n);
void or_shift_down24(uint8_t* dst, const uint8_t* src, uint16_t n);

}  // namespace shared
