#include "symbol_block.h"

#include <cstdio>

#include "../../fontpack/font_layout.h"
#include "box_drawing.h"
#include "cp437.h"
#include "unifont.h"

namespace fontgen {

namespace {

// Symbols 0x20-0x2F and 0x60-0x7E: marks, shapes and units a writer picks.
constexpr uint16_t marks[16] = {0x2606, 0x25C7, 0x25C6, 0x25A1, 0x25A0, 0x25B3, 0x25BD, 0x25CE,
                                0x25CF, 0x203B, 0x260E, 0x261E, 0x2668, 0x2713, 0x2717, 0x3012};
constexpr uint16_t units[31] = {0x2103, 0x2109, 0x212B, 0x2030, 0x2116, 0x33C4, 0x338F, 0x338E,
                                0x3396, 0x2113, 0x339E, 0x33A1, 0x33A5, 0x33CA, 0x3231, 0x2122,
                                0x00A9, 0x00AE, 0x00B1, 0x00D7, 0x00F7, 0x2260, 0x2264, 0x2265,
                                0x221E, 0x2234, 0x221A, 0x2211, 0x222B, 0x21D2, 0x21D4};

}  // namespace

uint32_t symbol_code_point(int k) {
    if (k == 0) return 0x263A;
    if (k == 1) return 0x263B;
    if (k == 2) return 0x2661;
    if (k < 0x20) return cp437[k];
    if (k < 0x30) return marks[k - 0x20];
    if (k < 0x60) return 0;   // box drawing, drawn by us
    if (k < 0x7F) return units[k - 0x60];
    return 0x263B;            // the round face shown for a Hangul code without letters
}

bool build_symbol_block(const Sources& s, std::vector<uint8_t>* block, std::string* error) {
    HexFont unifont;
    if (!load_hex_font(s.unifont, &unifont)) { *error = "cannot read " + s.unifont; return false; }
    block->clear();
    for (int k = 0; k < 128; ++k) {
        Glyph16 g;
        if (k >= 0x30 && k < 0x60) {
            g = box_glyph(0xB0 + k - 0x30);
        } else {
            uint32_t cp = symbol_code_point(k);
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
    return block->size() == fontpack::symbol_block_size;
}

}  // namespace fontgen
