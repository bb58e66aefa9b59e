#include "hangul_print_font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

#include "jamo_contexts.h"
#include "outline.h"
#include "print_raster.h"

namespace printfonts {

namespace {

// The printer's final sets by final_set_column (its other sets are those of
// screen font 1).
constexpr uint8_t print_final_sets[4] = {0, 1, 1, 2};

// A component as a syllable places it: its glyph and its offset.
using Placement = std::tuple<uint32_t, long, long>;

// The archaic letters of the spare slots (by part and glyph index), the same
// as the screen font holds there, each drawn from the face's letter `cp` in
// the set's place of the modern letter `like`: a consonant fills the box of
// the consonant it is shaped like; ㆍ sits on the horizontal stroke of ㅡ,
// and ㆎ is that ㆍ on the horizontal stroke of ㅢ beside ㅢ's upright
// stroke (the face's own ㆎ has its dot halfway up, where the initial is).
struct ArchaicLetter {
    int part, index;
    uint32_t cp;
    int like;
};
constexpr ArchaicLetter archaic_letters[] = {
    {0, 20, 0x317F, 10},  // ㅿ like ㅅ
    {0, 21, 0x3181, 12},  // ㆁ like ㅇ
    {0, 22, 0x3186, 19},  // ㆆ like ㅎ
    {0, 23, 0x3178, 8},   // ㅸ like ㅂ
    {1, 22, 0x318D, 19},  // ㆍ on ㅡ
    {1, 23, 0x318D, 20},  // ㆎ: ㆍ on ㅢ
    {2, 28, 0x317F, 19},  // ㅿ like ㅅ
    {2, 29, 0x3181, 21},  // ㆁ like ㅇ
    {2, 30, 0x3186, 27},  // ㆆ like ㅎ
    {2, 31, 0x3178, 17},  // ㅸ like ㅂ
};
constexpr int medial_eu = 19;
constexpr uint32_t eu_cp = 0x3161;

const ArchaicLetter* archaic_letter(int part, int index)
{
    for (const ArchaicLetter& a : archaic_letters)
        if (a.part == part && a.index == index) return &a;
    return nullptr;
}

// The columns of a vowel that hold an upright stroke.
bool upright_column(uint32_t column) { return __builtin_popcount(column) >= 8; }

// Glyph `arae_a` (ㆍ) as large against the face's ㅡ as the set's ㅡ (`eu`)
// is, centred on the horizontal stroke of `vowel` (its rows with three dots
// or more outside the upright strokes; a serif has fewer), and those upright
// strokes.
bool draw_dot_vowel(PrintFace* face, uint32_t arae_a, const PrintGlyph& vowel, const CellBox& eu, int coverage,
                    PrintGlyph* g)
{
    const uint32_t face_eu_index = glyph_index(face, eu_cp);
    CellBox own, face_eu;
    if (!face_eu_index || !placed_box(face, arae_a, 0, 0, &own) || !placed_box(face, face_eu_index, 0, 0, &face_eu))
        return false;
    auto across = [&](int x, int y) { return !upright_column(vowel.cols[x]) && dot(vowel, x, y); };
    for (int x = 0; x < 24; ++x)
        if (upright_column(vowel.cols[x])) g->cols[x] |= vowel.cols[x];
    int x0 = 24, y0 = 24, x1 = -1, y1 = -1;
    for (int y = 0; y < 24; ++y) {
        int count = 0;
        for (int x = 0; x < 24; ++x) count += across(x, y);
        if (count < 3) continue;
        y0 = std::min(y0, y), y1 = y;
        for (int x = 0; x < 24; ++x)
            if (across(x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x);
    }
    if (x1 < 0) return false;
    const double scale = double(eu.x1 - eu.x0) / double(face_eu.x1 - face_eu.x0);
    const long half_w = std::lround((own.x1 - own.x0) * scale / 2), half_h = std::lround((own.y1 - own.y0) * scale / 2);
    const long cx = (x0 + x1 + 1) * 32, cy = (y0 + y1 + 1) * 32;  // 26.6
    return render_into(face, arae_a, {cx - half_w, cy - half_h, cx + half_w, cy + half_h}, coverage, 24, g);
}

// The components of syllable (l, v, t) as initial, medial and final; false
// when the font does not compose it that way.
bool syllable_parts(fontgen::OutlineFont* font, int l, int v, int t, fontgen::GlyphComponent (&parts)[3])
{
    int n = fontgen::glyph_components(font, 0xAC00 + (l * 21 + v) * 28 + t, parts, 3);
    if (n != (t ? 3 : 2)) return false;
    // No fixed order: the final is the lowest, the initial nearest the top left.
    if (t)
        for (int i = 0; i < 2; ++i)
            if (parts[i].centre_y > parts[2].centre_y) std::swap(parts[i], parts[2]);
    if (parts[1].centre_x + parts[1].centre_y < parts[0].centre_x + parts[0].centre_y) std::swap(parts[0], parts[1]);
    return true;
}

}  // namespace

bool build_hangul_print_jamo(const std::string& path, int coverage, std::vector<uint8_t>* out, std::string* error)
{
    static constexpr uint32_t samples[] = {0xAC00, 0xB6DF, 0xD790, 0xBDC1, 0xD7A3, 0xC6D4, 0xB128, 0xAFBE};
    int size = 0;
    long x26 = 0, base26 = 0;
    if (!fit_to_cell(path, samples, 8, 23, &size, &x26, &base26)) {
        *error = "cannot read " + path;
        return false;
    }
    std::unique_ptr<fontgen::OutlineFont, void (*)(fontgen::OutlineFont*)> font(fontgen::open_outline_font(path, size),
                                                                                fontgen::close_outline_font);
    std::unique_ptr<PrintFace, void (*)(PrintFace*)> face(open_print_face(path, size), close_print_face);
    if (!font || !face) {
        *error = "cannot read " + path;
        return false;
    }

    // Every slot is drawn as most of the syllables that use it place it.
    std::map<Placement, int> votes[3][initial_sets][final_slots + 1];
    for (int l = 0; l < fontgen::modern_initials; ++l)
        for (int v = 0; v < fontgen::modern_medials; ++v)
            for (int t = 0; t < fontgen::modern_finals + 1; ++t) {
                fontgen::GlyphComponent parts[3];
                if (!syllable_parts(font.get(), l, v, t, parts)) {
                    *error = path + ": a syllable is not made of jamo components";
                    return false;
                }
                shared::JamoChoice c = fontgen::syllable_sets(1, l, v, t);
                const int set[3] = {c.initial_set, c.medial_set, print_final_sets[shared::final_set_column[c.medial]]};
                const int slot[3] = {c.initial, c.medial, c.final};
                for (int p = 0; p < (t ? 3 : 2); ++p)
                    ++votes[p][set[p]][slot[p]][{parts[p].index, parts[p].dx26, parts[p].dy26}];
            }
    // The placement most of the syllables that use a slot give it.
    auto placement = [&](int p, int s, int i, Placement* best) {
        int most = 0;
        for (const auto& [where, count] : votes[p][s][i])
            if (count > most) most = count, *best = where;
        return most > 0;
    };
    auto box_of = [&](int p, int s, int i, CellBox* box) {
        Placement at;
        if (!placement(p, s, i, &at)) return false;
        auto [index, dx, dy] = at;
        return placed_box(face.get(), index, x26 + dx, base26 - dy, box);
    };
    auto draw_placed = [&](const Placement& at, PrintGlyph* g) {
        auto [index, dx, dy] = at;
        render_index(face.get(), index, x26 + dx, base26 - dy, coverage, 24, g);
        return true;
    };
    const int sets[3] = {initial_sets, medial_sets, final_sets};
    const int slots[3] = {initial_slots, medial_slots, final_slots};
    for (int p = 0; p < 3; ++p)
        for (int s = 0; s < sets[p]; ++s) {
            PrintGlyph glyphs[final_slots + 1];
            for (int i = 1; i <= slots[p]; ++i) {
                PrintGlyph& g = glyphs[i];
                const ArchaicLetter* a = archaic_letter(p, i);
                const uint32_t own = a ? glyph_index(face.get(), a->cp) : 0;
                if (a && !own) {
                    char cp[8];
                    std::snprintf(cp, sizeof cp, "%04X", unsigned(a->cp));
                    *error = path + " lacks U+" + cp;
                    return false;
                }
                Placement at;
                CellBox box;
                const bool drawn =
                    !a       ? placement(p, s, i, &at) && draw_placed(at, &g)
                    : p == 1 ? box_of(p, s, medial_eu, &box) &&
                                   draw_dot_vowel(face.get(), own, glyphs[a->like], box, coverage, &g)
                             : box_of(p, s, a->like, &box) && render_into(face.get(), own, box, coverage, 24, &g);
                if (!drawn) {
                    *error = path + ": cannot draw jamo " + std::to_string(i) + " of set " + std::to_string(s);
                    return false;
                }
                append_columns(*out, g, 24);
            }
        }
    return true;
}

}  // namespace printfonts
