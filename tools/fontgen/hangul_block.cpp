/*
 * Builds the Hangul block by taking syllables apart into jamo pieces, one PieceSource per font,
 * and storing the fitted sets font after font. All three sources are checked before the block is
 * cleared, so a missing source leaves the caller's block as it was.
 */
#include "hangul_block.h"

#include "font_layout.h"
#include "hangul_outline.h"
#include "hangul_sets.h"
#include "hangul_unifont.h"
#include "jamo_contexts.h"
#include "unifont.h"

namespace fontgen {

namespace {

// The ㄱ of the serif font before a vertical vowel without a final.
constexpr Glyph16 serif_giyeok = {
    {0, 0, 0, 0, 0x3F80, 0x1180, 0x0300, 0x0600, 0x0C00, 0x1800, 0x3000, 0x4000, 0, 0, 0, 0}};

}  // namespace

bool build_hangul_block(const Sources& s, std::vector<uint8_t>* block, std::string* error)
{
    HexFont unifont;
    if (!load_hex_font(s.unifont, &unifont)) {
        *error = "cannot read " + s.unifont;
        return false;
    }
    PieceSource gothic = unifont_hangul_source(unifont);
    if (!gothic) {
        *error = "Unifont lacks Hangul syllables";
        return false;
    }
    PieceSource serif = outline_hangul_source(s.hangul_serif, 15, 50, true);
    PieceSource third = outline_hangul_source(s.hangul_third, 15, 40, false);
    if (!serif || !third) {
        *error = "cannot take the outline fonts' syllables apart";
        return false;
    }
    // The position here is the font number in the block.
    const PieceSource* sources[3] = {&serif, &gothic, &third};
    block->clear();
    for (int font = 0; font < shared::hangul_font_count; ++font) {
        HangulFont f = build_hangul_font(font, *sources[font], font == 1 ? exact_fit : drawn_fit);
        if (font == 0) {
            // Our own serif ㄱ before a vertical vowel; the vowels after ㄱ give way to it.
            f.sets[0][0][0] = serif_giyeok;
            // Pieces are later laid over each other with OR, so vowel ink under the replaced ㄱ
            // would blur it. Where ㄱ has 0x3F80, a vowel row 0x00C0 keeps 0x0040. Only vowels that
            // choose initial set 0 are cut.
            for (int v = 0; v < modern_medials; ++v) {
                shared::JamoChoice c = syllable_sets(0, 0, v, 0);
                if (c.initial_set == 0) f.sets[1][c.medial_set][v] = f.sets[1][c.medial_set][v] & ~serif_giyeok;
            }
        }
        // Has to follow the changes above, which would otherwise not reach the block.
        auto bytes = hangul_font_bytes(f);
        block->insert(block->end(), bytes.begin(), bytes.end());
    }
    if (block->size() != shared::hangul_block_size) {
        *error = "Hangul block has the wrong size";
        return false;
    }
    return true;
}

}  // namespace fontgen
