/*
 * Builds the screen's symbol page cell by cell in code order, drawing the box characters and
 * taking the others from Unifont. A symbol without a glyph ends the build with a message and
 * leaves the block partly filled.
 */
#include "symbol_block.h"

#include <cstdio>

#include "box_drawing.h"
#include "font_layout.h"
#include "symbol_codes.h"
#include "unifont.h"

namespace fontgen {

bool build_symbol_block(const Sources& s, std::vector<uint8_t>* block, std::string* error)
{
    HexFont unifont;
    if (!load_hex_font(s.unifont, &unifont)) {
        *error = "cannot read " + s.unifont;
        return false;
    }
    // Emptied first because the size test at the end counts the whole vector.
    block->clear();
    for (int k = 0; k < 128; ++k) {
        Glyph16 g;
        // Position 0x30 is box character 0xB0 and 0x5F is 0xDF.
        if (k >= 0x30 && k < 0x60) {
            g = box_glyph(0xB0 + k - 0x30);
        } else {
            uint32_t cp = shared::symbol_code_point(k);
            const HexGlyph* h = find_glyph(unifont, cp);
            if (!h) {
                char msg[64];
                std::snprintf(msg, sizeof msg, "symbol %d: no glyph for U+%04X", k, unsigned(cp));
                *error = msg;
                return false;
            }
            // A narrow glyph is centred in the wide cell.
            g = h->width == 8 ? shifted(h->bits, 4, 0) : h->bits;
        }
        append_glyph(*block, g);
    }
    return block->size() == shared::symbol_block_size;
}

}  // namespace fontgen
