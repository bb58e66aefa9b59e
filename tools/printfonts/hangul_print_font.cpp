#include "hangul_print_font.h"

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
    const int sets[3] = {initial_sets, medial_sets, final_sets};
    const int slots[3] = {initial_slots, medial_slots, final_slots};
    for (int p = 0; p < 3; ++p)
        for (int s = 0; s < sets[p]; ++s)
            for (int i = 1; i <= slots[p]; ++i) {
                PrintGlyph g;
                const auto& v = votes[p][s][i];
                auto best = v.end();
                for (auto it = v.begin(); it != v.end(); ++it)
                    if (best == v.end() || it->second > best->second) best = it;
                if (best != v.end()) {
                    auto [index, dx, dy] = best->first;
                    render_index(face.get(), index, x26 + dx, base26 - dy, coverage, 24, &g);
                }
                append_columns(*out, g, 24);
            }
    return true;
}

}  // namespace printfonts
