#include "hangul_unifont.h"

#include <vector>

#include "jamo_contexts.h"

namespace fontgen {

namespace {

// Unifont draws some vowels differently after ㄱ and ㅋ.
bool after_g_k(int l) { return l == 0 || l == 15; }
constexpr int l_g = 0, l_k = 15;

// The 8-connected strokes of a glyph.
std::vector<Glyph16> strokes(const Glyph16& g)
{
    std::vector<Glyph16> out;
    Glyph16 seen;
    for (int y0 = 0; y0 < 16; ++y0)
        for (int x0 = 0; x0 < 16; ++x0) {
            if (!dot(g, x0, y0) || dot(seen, x0, y0)) continue;
            Glyph16 s;
            int stack[256][2], n = 0;
            stack[n][0] = x0, stack[n][1] = y0, ++n;
            set_dot(s, x0, y0);
            while (n) {
                --n;
                int x = stack[n][0], y = stack[n][1];
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx > 15 || ny > 15 || !dot(g, nx, ny) || dot(s, nx, ny)) continue;
                        set_dot(s, nx, ny);
                        stack[n][0] = nx, stack[n][1] = ny, ++n;
                    }
            }
            seen = seen | s;
            out.push_back(s);
        }
    return out;
}

// The stroke that reaches nearest to the top left corner.
Glyph16 top_left_stroke(const Glyph16& g)
{
    Glyph16 best;
    int best_d = 99;
    for (const Glyph16& s : strokes(g))
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (dot(s, x, y) && x + y < best_d) {
                    best_d = x + y;
                    best = s;
                }
    return best;
}

// The strokes of g that share a dot with `core`.
Glyph16 strokes_meeting(const Glyph16& g, const Glyph16& core)
{
    Glyph16 out;
    for (const Glyph16& s : strokes(g))
        if (!is_empty(s & core)) out = out | s;
    return out;
}

struct Decomposed {
    std::vector<Glyph16> syllables;
    // Over the initials other than ㄱ/ㅋ: the vowel and final of each (v, t), split.
    Glyph16 medial[modern_medials][28], final[modern_medials][28];
    const Glyph16& syllable(int l, int v, int t) const { return syllables[(l * 21 + v) * 28 + t]; }
};

}  // namespace

PieceSource unifont_hangul_source(const HexFont& font)
{
    auto d = std::make_shared<Decomposed>();
    d->syllables.resize(11172);
    for (int i = 0; i < 11172; ++i) {
        const HexGlyph* g = find_glyph(font, 0xAC00 + i);
        if (!g || g->width != 16) return {};
        d->syllables[i] = g->bits;
    }
    for (int v = 0; v < modern_medials; ++v) {
        // What every syllable of (v, t) shares is its vowel and its final.
        Glyph16 shared[28];
        for (int t = 0; t < 28; ++t) {
            shared[t] = full_glyph16();
            for (int l = 0; l < modern_initials; ++l)
                if (!after_g_k(l)) shared[t] = shared[t] & d->syllable(l, v, t);
        }
        // Unifont draws the vowel in one shape over finals such as ㄱ and ㅇ
        // and shortens or lifts it over the others: what the syllables of each
        // group of finals share is that group's vowel, less any dots two finals
        // happen to share, which are strokes apart from the vowel's steady core.
        Glyph16 core = full_glyph16();
        for (int t = 1; t < 28; ++t) core = core & shared[t];
        Glyph16 first = shared[1] & shared[21], second = full_glyph16();
        bool in_first[28] = {};
        for (int t = 1; t < 28; ++t) {
            in_first[t] = is_empty(first & ~shared[t]);
            if (!in_first[t]) second = second & shared[t];
        }
        first = strokes_meeting(first, core);
        second = strokes_meeting(second, core);
        d->medial[v][0] = shared[0];
        for (int t = 1; t < 28; ++t) {
            d->medial[v][t] = in_first[t] ? first : second;
            d->final[v][t] = shared[t] & ~d->medial[v][t];
        }
    }
    return [d](int l, int v, int t) {
        JamoPieces p;
        const Glyph16& s = d->syllable(l, v, t);
        p.final = d->final[v][t];
        p.medial = d->medial[v][t];
        if (after_g_k(l)) {
            // The AND of the ㄱ and ㅋ syllables keeps their shared stroke: take it
            // away where the vowel is drawn differently after them.
            Glyph16 a = d->syllable(l_g, v, t) & d->syllable(l_k, v, t);
            if (!is_empty(p.medial & ~a)) p.medial = a & ~top_left_stroke(a) & ~p.final;
        }
        p.initial = s & ~p.medial & ~p.final;
        return p;
    };
}

}  // namespace fontgen
