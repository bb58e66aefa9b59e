#include "hangul_sets.h"

#include <climits>
#include <cstdlib>

#include "archaic_jamo.h"
#include "font_layout.h"
#include "jamo_contexts.h"

namespace fontgen {

namespace {

// Standard jamo indices used as stand-ins for a context.
constexpr int l_g = 0, l_n = 2, l_m = 6;
constexpr int t_g = 1, t_n = 4, t_lg = 9;

struct Move {
    int dx, dy;
};
// Initials may step up or left out of a vowel's way, finals down or aside.
constexpr Move initial_moves[] = {{0, 0}, {-1, 0}, {0, -1}, {-1, -1}};
constexpr Move final_moves[] = {{0, 0}, {0, 1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}};

// The candidate, moved by at most one of `moves` without leaving the cell,
// that scores lowest by `weights`; ties to the smaller move and the earlier
// candidate. Returned with what still lies under `blocked` taken away.
template <size_t N>
Glyph16 best_fit(const std::vector<Glyph16>& candidates, const Glyph16& blocked, const Move (&moves)[N],
                 const FitWeights& weights)
{
    int best = INT_MAX;
    Glyph16 pick;
    for (const Move& m : moves)
        for (const auto& c : candidates) {
            Glyph16 moved = shifted(c, m.dx, m.dy);
            if (ink_count(moved) != ink_count(c)) continue;
            int score = weights.clash * ink_count(moved & blocked) - weights.ink * ink_count(moved) +
                        weights.move * (std::abs(m.dx) + std::abs(m.dy));
            if (score < best) {
                best = score;
                pick = moved;
            }
        }
    return pick & ~blocked;
}

bool serves_vowel_class(int font, int set, int part_column_base, int M, const uint8_t* column)
{
    return font_set_table[font][column[M] + part_column_base] == set;
}

}  // namespace

HangulFont build_hangul_font(int font, const PieceSource& source, const FitWeights& weights)
{
    HangulFont out;
    const int* counts = shared::set_counts[font];
    out.sets[0].assign(counts[0], std::vector<Glyph16>(shared::initial_slots));
    out.sets[1].assign(counts[1], std::vector<Glyph16>(shared::medial_slots));
    out.sets[2].assign(counts[2], std::vector<Glyph16>(shared::final_slots));

    // Medials: each set from the first shape it serves (other initials before
    // ㄱ/ㅋ), drawn after ㅁ, which the designs leave the most room.
    for (int s = 0; s < counts[1]; ++s) {
        static constexpr int order[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};  // {after ㄱ, final}
        for (auto [gk, hf] : order) {
            if (font_set_table[font][4 + (gk ? 0 : 1) + 2 * hf] != s) continue;
            for (int v = 0; v < modern_medials; ++v) out.sets[1][s][v] = source(gk ? l_g : l_m, v, hf ? t_g : 0).medial;
            break;
        }
    }
    auto medial_glyph = [&](int l, int v, bool hf) -> const Glyph16& {
        return out.sets[1][syllable_sets(font, l, v, hf ? 1 : 0).medial_set][v];
    };

    // Finals: drawn after the vowels of their class, clear of every such vowel.
    for (int s = 0; s < counts[2]; ++s) {
        Glyph16 blocked;
        std::vector<int> vowels;
        for (int v = 0; v < modern_medials; ++v) {
            if (!serves_vowel_class(font, s, 0, v + 1, final_set_column)) continue;
            vowels.push_back(v);
            blocked = blocked | medial_glyph(l_g, v, true) | medial_glyph(l_n, v, true);
        }
        for (int t = 1; t <= modern_finals; ++t) {
            std::vector<Glyph16> candidates;
            for (int v : vowels) candidates.push_back(source(l_n, v, t).final);
            out.sets[2][s][t - 1] = best_fit(candidates, blocked, final_moves, weights);
        }
    }

    // Initials: clear of the vowels and finals of every shape the set serves.
    for (int s = 0; s < counts[0]; ++s) {
        for (int l = 0; l < modern_initials; ++l) {
            Glyph16 blocked;
            std::vector<Glyph16> candidates;
            for (int hf = 0; hf < 2; ++hf) {
                for (int v = 0; v < modern_medials; ++v) {
                    if (!serves_vowel_class(font, s, hf * 5, v + 1, initial_set_column)) continue;
                    blocked = blocked | medial_glyph(l, v, hf);
                    if (hf) {
                        for (const auto& g : out.sets[2][syllable_sets(font, l, v, 1).final_set]) blocked = blocked | g;
                        candidates.push_back(source(l, v, t_n).initial);
                        candidates.push_back(source(l, v, t_lg).initial);
                    } else {
                        candidates.push_back(source(l, v, 0).initial);
                    }
                }
            }
            if (s == 0 && candidates.empty()) candidates.push_back(source(l, 0, 0).initial);
            out.sets[0][s][l] = best_fit(candidates, blocked, initial_moves, weights);
        }
    }
    add_archaic_jamo(&out);
    return out;
}

std::vector<uint8_t> hangul_font_bytes(const HangulFont& font)
{
    std::vector<uint8_t> out;
    for (const auto& part : font.sets)
        for (const auto& set : part)
            for (const auto& g : set) append_glyph(out, g);
    return out;
}

}  // namespace fontgen
