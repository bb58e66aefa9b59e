#include "box_drawing.h"

namespace fontgen {

namespace {

constexpr const char* arms[0xDB - 0xB3] = {
    "1010", "1011", "1012", "2021", "0021", "0012", "2022", "2020", "0022", "2002", "2001",
    "1002", "0011", "1100", "1101", "0111", "1110", "0101", "1111", "1210", "2120", "2200",
    "0220", "2202", "0222", "2220", "0202", "2222", "1202", "2101", "0212", "0121", "2100",
    "1200", "0210", "0120", "2121", "1212", "1001", "0110",
};

}  // namespace

const char* box_arms(int c) { return arms[c - 0xB3]; }

namespace {

constexpr int centre = 7, gap = 2;   // single line at 7, double lines at 5 and 9
constexpr int margin = 3, size = 16 + 2 * margin;

// The band of a double arm, from the far side of the centre square to the
// edge, on a canvas with a margin around the cell.
void band(bool (&in)[size][size], int arm) {
    int lo = centre - gap + margin, hi = centre + gap + margin;
    for (int a = 0; a < size; ++a)
        for (int b = lo; b <= hi; ++b) {
            bool along = arm == 0 || arm == 3 ? a <= hi : a >= lo;
            if (!along) continue;
            if (arm == 0 || arm == 2) in[a][b] = true;   // vertical: a is the row
            else in[b][a] = true;
        }
}

}  // namespace

Glyph16 box_glyph(int c) {
    Glyph16 g;
    if (c >= 0xB0 && c <= 0xB2) {   // light, medium and dark shade
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                bool on = c == 0xB0 ? (y % 4 == 0 && x % 2 == 0) || (y % 4 == 2 && x % 2 == 1)
                        : c == 0xB1 ? (x + y) % 2 == 0
                                    : !((y % 4 == 0 && x % 2 == 0) || (y % 4 == 2 && x % 2 == 1));
                if (on) set_dot(g, x, y);
            }
        return g;
    }
    if (c >= 0xDB) {   // full, lower half, left half, right half, upper half block
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                bool on = c == 0xDB || (c == 0xDC && y >= 8) || (c == 0xDD && x < 8) ||
                          (c == 0xDE && x >= 8) || (c == 0xDF && y < 8);
                if (on) set_dot(g, x, y);
            }
        return g;
    }
    const char* a = arms[c - 0xB3];
    // Double arms: the outline of the union of their bands.
    bool in[size][size] = {};
    for (int arm = 0; arm < 4; ++arm)
        if (a[arm] == '2') band(in, arm);
    auto inside = [&](int y, int x) { return y < 0 || x < 0 || y >= size || x >= size || in[y][x]; };
    for (int y = margin; y < 16 + margin; ++y)
        for (int x = margin; x < 16 + margin; ++x)
            if (in[y][x] && !(inside(y - 1, x) && inside(y + 1, x) && inside(y, x - 1) && inside(y, x + 1)))
                set_dot(g, x - margin, y - margin);
    // Single arms: from the edge to the centre, stopping at a double band.
    static constexpr int start[4][2] = {{centre, 0}, {15, centre}, {centre, 15}, {0, centre}};
    static constexpr int step[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    for (int arm = 0; arm < 4; ++arm) {
        if (a[arm] != '1') continue;
        for (int x = start[arm][0], y = start[arm][1]; !in[y + margin][x + margin];
             x += step[arm][0], y += step[arm][1]) {
            set_dot(g, x, y);
            if (x == centre && y == centre) break;
        }
    }
    return g;
}

}  // namespace fontgen
