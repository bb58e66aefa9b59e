/*
 * Unpacks a console font into a map from code point to glyph. The file is read whole into memory,
 * the bitmaps at the front are paired in order with the entries of the table behind them, and
 * lookups then need the map alone.
 */
#include "psf.h"

#include <zlib.h>

#include <vector>

namespace fontgen {

bool load_console_font(const std::string& path, ConsoleFont* font)
{
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) return false;
    std::vector<uint8_t> data;
    uint8_t buf[65536];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) data.insert(data.end(), buf, buf + n);
    gzclose(f);
    // Header: 36 04, mode (bit 0: 512 glyphs, bit 1: Unicode table), glyph height.
    if (data.size() < 4 || data[0] != 0x36 || data[1] != 0x04 || !(data[2] & 2)) return false;
    int count = data[2] & 1 ? 512 : 256, height = data[3];
    if (height == 0 || height > 16) return false;
    // The Unicode table starts right behind the bitmaps: 512 glyphs of 16 rows put it at byte 4 +
    // 8192 = 8196.
    size_t table = 4 + size_t(count) * height;
    if (data.size() < table) return false;
    font->height = height;
    size_t at = table;
    for (int glyph = 0; glyph < count; ++glyph) {
        Glyph8 g;
        for (int r = 0; r < height; ++r) g.rows[r] = data[4 + glyph * height + r];
        bool in_sequence = false;
        // One entry per glyph, ended by FFFF. A code point listed twice keeps its first glyph,
        // since emplace does not overwrite.
        while (at + 1 < data.size()) {
            uint16_t u = uint16_t(data[at] | data[at + 1] << 8);
            at += 2;
            if (u == 0xFFFF) break;
            if (u == 0xFFFE)
                in_sequence = true;
            else if (!in_sequence)
                font->by_code.emplace(u, g);
        }
    }
    return !font->by_code.empty();
}

const Glyph8* find_glyph(const ConsoleFont& font, uint32_t cp)
{
    auto it = font.by_code.find(cp);
    return it == font.by_code.end() ? nullptr : &it->second;
}

}  // namespace fontgen
