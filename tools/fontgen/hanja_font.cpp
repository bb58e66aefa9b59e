/*
 * Writes the Unifont bitmap of each Hanja in number order, with no index, so a glyph is found by
 * its position alone.
 */
#include "hanja_font.h"

#include <cstdio>

#include "hanja_codes.h"
#include "unifont.h"

namespace fontgen {

bool build_hanja_font(const Sources& s, std::vector<uint8_t>* file, std::string* error)
{
    std::vector<uint32_t> cps;
    if (!hanja_code_points(&cps, error)) return false;
    HexFont unifont;
    if (!load_hex_font(s.unifont, &unifont)) {
        *error = "cannot read " + s.unifont;
        return false;
    }
    file->clear();
    for (int n = 0; n < hanja_count; ++n) {
        const HexGlyph* g = find_glyph(unifont, cps[n]);
        // Leaving one out would shift all later glyphs, so a missing or narrow glyph ends the
        // build, with the earlier ones still in file.
        if (!g || g->width != 16) {
            char msg[64];
            std::snprintf(msg, sizeof msg, "Hanja %d: no wide glyph for U+%04X", n, unsigned(cps[n]));
            *error = msg;
            return false;
        }
        append_glyph(*file, g->bits);
    }
    return true;
}

}  // namespace fontgen
