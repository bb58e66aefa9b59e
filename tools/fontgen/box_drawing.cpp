#include "box_drawing.h"

#include <cstddef>

namespace fontgen {

namespace {

constexpr const char* arms[0xDB - 0xB3] = {
    "1010", "1011", "1012", "2021", "0021", "0012", "2022", "2020", "0022", "2002", "2001", "1002", "0011", "1100",
    "1101", "0111", "1110", "0101", "1111", "1210", "2120", "2200", "0220", "2202", "0222", "2220", "0202", "2222",
    "1202", "2101", "0212", "0121", "2100", "1200", "0210", "0120", "2121", "1212", "1001", "0110",
};

}  // namespace

const char* box_arms(int c) { return arms[c - 0xB3]; }

BoxLines box_lines(int c, int size, int centre, int gap)
{
    BoxLines lines(size_t(size) * size, false);
    const char* a = arms[c - 0xB3];
    // Double arms: the outline of the union of their bands, each band running
    // from the far side of the centre square to the edge, on a canvas with a
    // margin around the cell.
    const int margin = gap + 1, canvas = size + 2 * margin;
    std::vector<bool> in(size_t(canvas) * canvas, false);
    const int lo = centre - gap + margin, hi = centre + gap + margin;
    for (int arm = 0; arm < 4; ++arm) {
        if (a[arm] != '2') continue;
        for (int k = 0; k < canvas; ++k)
            for (int b = lo; b <= hi; ++b) {
                if (arm == 0 || arm == 3 ? k > hi : k < lo) continue;
                if (arm == 0 || arm == 2)
                    in[size_t(k) * canvas + b] = true;  // vertical: k is the row
                else
                    in[size_t(b) * canvas + k] = true;
            }
    }
    auto inside = [&](int y, int x) {
        return y < 0 || x < 0 || y >= canvas || x >= canvas || in[size_t(y) * canvas + x];
    };
    for (int y = margin; y < size + margin; ++y)
        for (int x = margin; x < size + margin; ++x)
            if (in[size_t(y) * canvas + x] &&
                !(inside(y - 1, x) && inside(y + 1, x) && inside(y, x - 1) && inside(y, x + 1)))
                lines[size_t(y - margin) * size + x - margin] = true;
    // Single arms: from the edge to the centre, stopping at a double band.
    const int start[4][2] = {{centre, 0}, {size - 1, centre}, {centre, size - 1}, {0, centre}};
    static constexpr int step[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    for (int arm = 0; arm < 4; ++arm) {
        if (a[arm] != '1') continue;
        for (int x = start[arm][0], y = start[arm][1]; !in[size_t(y + margin) * canvas + x + margin];
             x += step[arm][0], y += step[arm][1]) {
            lines[size_t(y) * size + x] = true;
            if (x == centre && y == centre) break;
        }
    }
    return lines;
}

Glyph16 box_glyph(int c)
{
    Glyph16 g;
    if (c >= 0xB0 && c <= 0xB2) {  // light, medium and dark shade
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                bool on = c == 0xB0   ? (y % 4 == 0 && x % 2 == 0) || (y % 4 == 2 && x % 2 == 1)
                          : c == 0xB1 ? (x + y) % 2 == 0
                                      : !((y % 4 == 0 && x % 2 == 0) || (y % 4 == 2 && x % 2 == 1));
                if (on) set_dot(g, x, y);
            }
        return g;
    }
    if (c >= 0xDB) {  // full, lower half, left half, right half, upper half block
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                bool on = c == 0xDB || (c == 0xDC && y >= 8) || (c == 0xDD && x < 8) || (c == 0xDE && x >= 8) ||
                          (c == 0xDF && y < 8);
                if (on) set_dot(g, x, y);
            }
        return g;
    }
    // Single line on dot 7, double lines on 5 and 9.
    const BoxLines lines = box_lines(c, 16, 7, 2);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (lines[size_t(y) * 16 + x]) set_dot(g, x, y);
    return g;
}

}  // namespace fontgen
