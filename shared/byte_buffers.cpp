/*
 * Widens and shifts glyph bits in byte buffers; the shifts OR their result into dst, keeping the
 * bits already there.
 */
#include "byte_buffers.h"

namespace shared {

// The four bits of a nibble, each doubled: 0xA -> 0xCC.
static constexpr uint8_t doubled_nibble[16] = {0x00, 0x03, 0x0C, 0x0F, 0x30, 0x33, 0x3C, 0x3F,
                                               0xC0, 0xC3, 0xCC, 0xCF, 0xF0, 0xF3, 0xFC, 0xFF};

void double_bits(uint8_t* dst, const uint8_t* src, uint16_t n)
{
    // Going down, the writes to 2i and 2i + 1 do not reach a source byte still to be read. 0xA5
    // becomes 0xCC, 0x33.
    for (uint32_t i = n; i-- > 0;) {
        uint8_t s = src[i];
        dst[2 * i] = doubled_nibble[s >> 4];
        dst[2 * i + 1] = doubled_nibble[s & 15];
    }
}

static inline uint32_t group(const uint8_t* p) { return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]; }

static inline void or_group(uint8_t* p, uint32_t v)
{
    p[0] |= uint8_t(v >> 16);
    p[1] |= uint8_t(v >> 8);
    p[2] |= uint8_t(v);
}

void or_shift_up24(uint8_t* dst, const uint8_t* src, uint16_t n)
{
    // Bit 23 drops out instead of carrying into the group before: 80 00 01 adds 00 00 02.
    for (uint32_t i = 0; i < n; ++i) or_group(dst + 3 * i, (group(src + 3 * i) << 1) & 0xFFFFFF);
}

void or_shift_down24(uint8_t* dst, const uint8_t* src, uint16_t n)
{
    for (uint32_t i = 0; i < n; ++i) or_group(dst + 3 * i, group(src + 3 * i) >> 1);
}

}  // namespace shared
