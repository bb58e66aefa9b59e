#include "hangul_outline.h"

#include <cmath>
#include <memory>
#include <utility>

#include "outline.h"

namespace fontgen {

PieceSource outline_hangul_source(const std::string& path, int ink, int coverage, bool grid_fitted)
{
    // First measure the syllables at a trial size, then open at the size that
    // makes them `ink` dots tall and wide.
    static constexpr uint32_t samples[] = {0xAC00, 0xB6DF, 0xD790, 0xBDC1, 0xD7A3, 0xC6D4, 0xB128, 0xAFBE};
    constexpr int trial = 16;
    OutlineFont* probe = open_outline_font(path, trial);
    if (!probe) return {};
    InkBox b = ink_box(probe, samples, 8);
    close_outline_font(probe);
    double extent = std::max(b.x1 - b.x0, b.y1 - b.y0);
    if (extent <= 0) return {};
    int size = int(std::lround(trial * ink / extent));
    std::shared_ptr<OutlineFont> font(open_outline_font(path, size), close_outline_font);
    if (!font) return {};
    b = ink_box(font.get(), samples, 8);
    // Pen position (26.6) that centres the ink box in the cell.
    long x26 = std::lround((16 - (b.x1 - b.x0)) / 2 * 64 - b.x0 * 64);
    long base26 = std::lround((16 - (b.y1 - b.y0)) / 2 * 64 - b.y0 * 64);
    std::shared_ptr<OutlineFont> fitting;
    if (grid_fitted) {
        fitting.reset(open_text_font(path, size), close_outline_font);
        if (!fitting) return {};
    }
    GlyphComponent probe_parts[3];
    if (glyph_components(font.get(), 0xAC01, probe_parts, 3) != 3) return {};
    return [font, fitting, x26, base26, coverage](int l, int v, int t) {
        JamoPieces p;
        GlyphComponent parts[3];
        int n = glyph_components(font.get(), 0xAC00 + (l * 21 + v) * 28 + t, parts, 3);
        if (n != (t ? 3 : 2)) return p;
        // The components come in no fixed order: the final is the lowest, the
        // initial the one nearest the top left corner.
        if (t) {
            for (int i = 0; i < 2; ++i)
                if (parts[i].centre_y > parts[2].centre_y) std::swap(parts[i], parts[2]);
        }
        if (parts[1].centre_x + parts[1].centre_y < parts[0].centre_x + parts[0].centre_y)
            std::swap(parts[0], parts[1]);
        Glyph16* out[3] = {&p.initial, &p.medial, &p.final};
        for (int i = 0; i < n; ++i) {
            long x = x26 + parts[i].dx26, y = base26 - parts[i].dy26;
            if (fitting)  // a hinted outline keeps its fit only at whole-dot pen positions
                render_glyph_grid_fitted(fitting.get(), parts[i].index, int((x + 32) >> 6), int((y + 32) >> 6),
                                         coverage, out[i]);
            else
                render_glyph_index(font.get(), parts[i].index, x, y, coverage, out[i]);
        }
        return p;
    };
}

}  // namespace fontgen
