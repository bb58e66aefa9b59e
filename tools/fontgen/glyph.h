// Glyph bitmaps as the fonts store them: rows top to bottom, most significant
// bit leftmost, 1 = ink.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace fontgen {

struct Glyph16 {
    std::array<uint16_t, 16> rows{};
    bool operator==(const Glyph16&) const = default;
};

struct Glyph8 {
    std::array<uint8_t, 16> rows{};
    bool operator==(const Glyph8&) const = default;
};

inline Glyph16 operator|(Glyph16 a, const Glyph16& b)
{
    for (int r = 0; r < 16; ++r) a.rows[r] |= b.rows[r];
    return a;
}
inline Glyph16 operator&(Glyph16 a, const Glyph16& b)
{
    for (int r = 0; r < 16; ++r) a.rows[r] &= b.rows[r];
    return a;
}
inline Glyph16 operator~(Glyph16 a)
{
    for (auto& r : a.rows) r = uint16_t(~r);
    return a;
}
inline Glyph16 full_glyph16() { return ~Glyph16{}; }

int ink_count(const Glyph16& g);
inline bool is_empty(const Glyph16& g) { return ink_count(g) == 0; }
inline bool dot(const Glyph16& g, int x, int y) { return (g.rows[y] >> (15 - x)) & 1; }
inline void set_dot(Glyph16& g, int x, int y)
{
    if (x >= 0 && x < 16 && y >= 0 && y < 16) g.rows[y] |= uint16_t(0x8000 >> x);
}

// Moves the ink by dx dots right and dy rows down; what leaves the cell is lost.
Glyph16 shifted(const Glyph16& g, int dx, int dy);

// Appends the glyph in the block byte order (left byte first for 16 dots).
void append_glyph(std::vector<uint8_t>& out, const Glyph16& g);
void append_glyph(std::vector<uint8_t>& out, const Glyph8& g);
Glyph16 glyph16_at(const uint8_t* bytes);
Glyph8 glyph8_at(const uint8_t* bytes);

}  // namespace fontgen
