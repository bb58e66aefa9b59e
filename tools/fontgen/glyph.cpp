/*
 * Counts and moves ink and converts glyphs to and from block bytes. append_glyph and glyph16_at
 * mirror each other, high byte first on any host, so a change to one needs the other.
 */
#include "glyph.h"

#include <bit>

namespace fontgen {

int ink_count(const Glyph16& g)
{
    int n = 0;
    for (auto r : g.rows) n += std::popcount(r);
    return n;
}

Glyph16 shifted(const Glyph16& g, int dx, int dy)
{
    Glyph16 out;
    for (int r = 0; r < 16; ++r) {
        // Row r is filled from dy rows higher; rows with no source stay blank.
        int src = r - dy;
        if (src < 0 || src > 15) continue;
        uint32_t row = g.rows[src];
        // The cast cuts off ink pushed past the left edge.
        out.rows[r] = uint16_t(dx >= 0 ? row >> dx : row << -dx);
    }
    return out;
}

void append_glyph(std::vector<uint8_t>& out, const Glyph16& g)
{
    for (auto r : g.rows) {
        out.push_back(uint8_t(r >> 8));
        out.push_back(uint8_t(r));
    }
}

void append_glyph(std::vector<uint8_t>& out, const Glyph8& g) { out.insert(out.end(), g.rows.begin(), g.rows.end()); }

Glyph16 glyph16_at(const uint8_t* bytes)
{
    Glyph16 g;
    for (int r = 0; r < 16; ++r) g.rows[r] = uint16_t(bytes[2 * r] << 8 | bytes[2 * r + 1]);
    return g;
}

Glyph8 glyph8_at(const uint8_t* bytes)
{
    Glyph8 g;
    for (int r = 0; r < 16; ++r) g.rows[r] = bytes[r];
    return g;
}

}  // namespace fontgen
