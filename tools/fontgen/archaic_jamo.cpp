#include "archaic_jamo.h"

#include <algorithm>

namespace fontgen {

namespace {

struct Box {
    int x0 = 16, y0 = 16, x1 = -1, y1 = -1;
    bool empty() const { return x1 < 0; }
};

Box ink_box(const Glyph16& g)
{
    Box b;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (dot(g, x, y)) {
                b.x0 = std::min(b.x0, x);
                b.x1 = std::max(b.x1, x);
                b.y0 = std::min(b.y0, y);
                b.y1 = std::max(b.y1, y);
            }
    return b;
}

int row_span(const Glyph16& g, int y)
{
    int lo = 16, hi = -1;
    for (int x = 0; x < 16; ++x)
        if (dot(g, x, y)) {
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
    return hi < 0 ? 0 : hi - lo + 1;
}

// ㅿ: ㅅ standing on a base line.
Glyph16 bansiot(const Glyph16& siot)
{
    Glyph16 g = siot;
    Box b = ink_box(g);
    if (b.empty()) return g;
    for (int x = b.x0; x <= b.x1; ++x) set_dot(g, x, b.y1);
    return g;
}

// ㆁ: ㅇ with a short stem on top, the ring moved down a row when there is room.
Glyph16 yesieung(const Glyph16& ieung)
{
    Box b = ink_box(ieung);
    if (b.empty()) return ieung;
    Glyph16 g = b.y0 == 0 ? ieung : shifted(ieung, 0, 1);
    int top = b.y0 == 0 ? 0 : b.y0 + 1;
    set_dot(g, (b.x0 + b.x1 + 1) / 2, top - 1);
    return g;
}

// ㆆ: ㅎ without its top stroke.
Glyph16 yeorinhieut(const Glyph16& hieut)
{
    Glyph16 g = hieut;
    Box b = ink_box(g);
    if (b.empty()) return g;
    int widest = 0;
    for (int y = b.y0; y <= b.y1; ++y) widest = std::max(widest, row_span(g, y));
    for (int y = b.y0; y <= b.y1 && row_span(g, y) * 10 < widest * 6; ++y) g.rows[y] = 0;
    return g;
}

// ㅸ: ㅂ squeezed upward with a small ring under it.
Glyph16 kabyeounbieup(const Glyph16& bieup)
{
    Box b = ink_box(bieup);
    if (b.empty() || b.y1 - b.y0 < 4) return bieup;
    int h = b.y1 - b.y0 + 1, keep = h - 3;
    Glyph16 g;
    for (int i = 0; i < keep; ++i) g.rows[b.y0 + i] = bieup.rows[b.y0 + i * (h - 1) / (keep - 1)];
    int cx = (b.x0 + b.x1) / 2;
    for (int x = cx - 1; x <= cx + 1; ++x) {
        set_dot(g, x, b.y1 - 1);
        set_dot(g, x, b.y1 + 1);
    }
    set_dot(g, cx - 2, b.y1);
    set_dot(g, cx + 2, b.y1);
    return g;
}

// A 2x2 dot at the foot of a short stem.
Glyph16 dot_at_foot(const Glyph16& stem)
{
    Glyph16 g;
    Box b = ink_box(stem);
    if (b.empty()) return g;
    int cx = (b.x0 + b.x1) / 2;
    for (int y = b.y1 - 1; y <= b.y1; ++y)
        for (int x = cx; x <= cx + 1; ++x) set_dot(g, x, y);
    return g;
}

// The upright stroke of a vowel: its columns with long runs of ink.
Glyph16 upright_part(const Glyph16& vowel)
{
    Glyph16 g;
    for (int x = 0; x < 16; ++x) {
        int n = 0;
        for (int y = 0; y < 16; ++y) n += dot(vowel, x, y);
        if (n < 5) continue;
        for (int y = 0; y < 16; ++y)
            if (dot(vowel, x, y)) set_dot(g, x, y);
    }
    return g;
}

constexpr int l_b = 7, l_s = 9, l_ng = 11, l_h = 18;
constexpr int v_o = 8, v_oe = 11, v_eu = 18, v_ui = 19;
constexpr int t_b = 17, t_s = 19, t_ng = 21, t_h = 27;

}  // namespace

void add_archaic_jamo(HangulFont* font)
{
    for (auto& set : font->sets[0]) {
        set[19] = bansiot(set[l_s]);
        set[20] = yesieung(set[l_ng]);
        set[21] = yeorinhieut(set[l_h]);
        set[22] = kabyeounbieup(set[l_b]);
    }
    for (auto& set : font->sets[1]) {
        set[21] = dot_at_foot(set[v_o] & ~set[v_eu]);
        set[22] = dot_at_foot(set[v_oe] & ~set[v_ui]) | upright_part(set[v_ui]);
    }
    for (auto& set : font->sets[2]) {
        set[27] = bansiot(set[t_s - 1]);
        set[28] = yesieung(set[t_ng - 1]);
        set[29] = yeorinhieut(set[t_h - 1]);
        set[30] = kabyeounbieup(set[t_b - 1]);
    }
}

}  // namespace fontgen
