/*
 * Parses glyph lines into a map keyed by code point, which lookups then search. The number of hex
 * digits decides a glyph's width. The first malformed line stops the reading, and glyphs stored
 * before it stay in the map.
 */
#include "unifont.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fontgen {

static int hex_digit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool load_hex_font(const std::string& path, HexFont* font)
{
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return false;
    char line[256];
    bool ok = true;
    while (std::fgets(line, sizeof line, f)) {
        // Lines without a colon are skipped, not counted as malformed.
        char* colon = std::strchr(line, ':');
        if (!colon) continue;
        uint32_t cp = uint32_t(std::strtoul(line, nullptr, 16));
        const char* hex = colon + 1;
        size_t n = std::strcspn(hex, "\r\n");
        if (n != 32 && n != 64) {
            ok = false;
            break;
        }
        HexGlyph g;
        g.width = n == 32 ? 8 : 16;
        // 32 / 16 = 2 digits for an 8-dot row, 64 / 16 = 4 for a 16-dot row.
        int per_row = int(n) / 16;  // hex digits per row
        for (int r = 0; r < 16 && ok; ++r) {
            uint32_t v = 0;
            for (int i = 0; i < per_row; ++i) {
                int d = hex_digit(hex[r * per_row + i]);
                if (d < 0) {
                    ok = false;
                    break;
                }
                v = v << 4 | uint32_t(d);
            }
            // A narrow row 18 is stored as 1800.
            g.bits.rows[r] = uint16_t(g.width == 8 ? v << 8 : v);
        }
        // The break on a bad digit leaves only the digit loop, so ok carries the failure out here,
        // before the glyph is stored.
        if (!ok) break;
        (*font)[cp] = g;
    }
    std::fclose(f);
    return ok && !font->empty();
}

const HexGlyph* find_glyph(const HexFont& font, uint32_t cp)
{
    auto it = font.find(cp);
    return it == font.end() ? nullptr : &it->second;
}

}  // namespace fontgen
