#include "outline.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <vector>

namespace fontgen {

struct OutlineFont {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int scale = 1;   // the face is set to this many times the drawing size
};

constexpr int oversample = 4;

namespace {

// Inks every dot of the 16x16 cell that the outline covers by at least
// `coverage` percent, drawn at four times the size; (x26, baseline26) is the
// pen position in 26.6 dots from the cell's top left corner.
void draw_outline(OutlineFont* f, FT_Outline* o, long x26, long baseline26, int coverage, Glyph16* out) {
    constexpr int big = 16 * oversample;
    std::vector<uint8_t> grey(big * big, 0);
    FT_Bitmap bm{};
    bm.rows = big;
    bm.width = big;
    bm.pitch = big;
    bm.buffer = grey.data();
    bm.pixel_mode = FT_PIXEL_MODE_GRAY;
    bm.num_grays = 256;
    // FreeType's y grows upward from the bitmap's bottom row.
    FT_Outline_Translate(o, x26 * oversample, (big * 64) - baseline26 * oversample);
    FT_Outline_Get_Bitmap(f->library, o, &bm);
    int cover[16][16];   // percent of each dot covered
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            int sum = 0;
            for (int dy = 0; dy < oversample; ++dy)
                for (int dx = 0; dx < oversample; ++dx) sum += grey[(y * oversample + dy) * big + x * oversample + dx];
            cover[y][x] = sum * 100 / (255 * oversample * oversample);
            if (cover[y][x] >= coverage) set_dot(*out, x, y);
        }
    // A thin stroke that falls between two rows (or columns) covers neither
    // enough: ink the better covered of the two so that the stroke stays whole.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            if (dot(*out, x, y)) continue;
            static constexpr int nx[4] = {0, 1, 0, -1}, ny[4] = {1, 0, -1, 0};
            for (int n = 0; n < 4; ++n) {
                int x2 = x + nx[n], y2 = y + ny[n];
                if (x2 < 0 || y2 < 0 || x2 > 15 || y2 > 15 || dot(*out, x2, y2)) continue;
                int here = cover[y][x], there = cover[y2][x2];
                bool better = n < 2 ? here >= there : here > there;   // ties go to the upper or left dot
                if (better && here + there >= coverage * 3 / 2) {
                    set_dot(*out, x, y);
                    break;
                }
            }
        }
}

OutlineFont* open_face(const std::string& path, int pixel_height, int scale) {
    auto* f = new OutlineFont;
    f->scale = scale;
    if (FT_Init_FreeType(&f->library) || FT_New_Face(f->library, path.c_str(), 0, &f->face) ||
        FT_Set_Pixel_Sizes(f->face, 0, pixel_height * scale)) {
        close_outline_font(f);
        return nullptr;
    }
    return f;
}

}  // namespace

OutlineFont* open_outline_font(const std::string& path, int pixel_height) {
    return open_face(path, pixel_height, oversample);
}

OutlineFont* open_text_font(const std::string& path, int pixel_height) {
    return open_face(path, pixel_height, 1);
}

void close_outline_font(OutlineFont* f) {
    if (!f) return;
    if (f->face) FT_Done_Face(f->face);
    if (f->library) FT_Done_FreeType(f->library);
    delete f;
}

int glyph_components(OutlineFont* f, uint32_t cp, GlyphComponent* out, int max) {
    uint32_t index = FT_Get_Char_Index(f->face, cp);
    if (!index || FT_Load_Glyph(f->face, index, FT_LOAD_NO_RECURSE | FT_LOAD_NO_SCALE)) return 0;
    FT_GlyphSlot g = f->face->glyph;
    if (g->format != FT_GLYPH_FORMAT_COMPOSITE) return 0;
    int n = 0;
    for (FT_UInt i = 0; i < g->num_subglyphs && n < max; ++i) {
        FT_Int sub, dx, dy;
        FT_UInt flags;
        FT_Matrix m;
        if (FT_Get_SubGlyph_Info(g, i, &sub, &flags, &dx, &dy, &m)) return 0;
        if (!(flags & FT_SUBGLYPH_FLAG_ARGS_ARE_XY_VALUES)) return 0;   // placed by points: not handled
        out[n++] = {uint32_t(sub), FT_MulFix(dx, f->face->size->metrics.x_scale) / f->scale,
                    FT_MulFix(dy, f->face->size->metrics.y_scale) / f->scale, 0, 0};
    }
    for (int i = 0; i < n; ++i) {
        if (FT_Load_Glyph(f->face, out[i].index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return 0;
        FT_BBox box;
        FT_Outline_Get_CBox(&f->face->glyph->outline, &box);
        double k = 64.0 * f->scale;
        out[i].centre_x = (box.xMin + box.xMax) / 2 / k + out[i].dx26 / 64.0;
        out[i].centre_y = -(box.yMin + box.yMax) / 2 / k - out[i].dy26 / 64.0;
    }
    return n;
}

InkBox ink_box(OutlineFont* f, const uint32_t* cps, int count) {
    InkBox b{1e9, 1e9, -1e9, -1e9};
    for (int i = 0; i < count; ++i) {
        if (FT_Load_Char(f->face, cps[i], FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) continue;
        FT_BBox box;
        FT_Outline_Get_CBox(&f->face->glyph->outline, &box);
        double k = 64.0 * f->scale;
        b.x0 = std::min(b.x0, box.xMin / k), b.x1 = std::max(b.x1, box.xMax / k);
        b.y0 = std::min(b.y0, -box.yMax / k), b.y1 = std::max(b.y1, -box.yMin / k);
    }
    return b;
}

void render_glyph_index(OutlineFont* f, uint32_t index, long x26, long baseline26, int coverage, Glyph16* out) {
    if (FT_Load_Glyph(f->face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return;
    if (f->face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return;
    draw_outline(f, &f->face->glyph->outline, x26, baseline26, coverage, out);
}

namespace {

// Loads a glyph with the font's hinting, drawn 1-bit, and copies it with the
// pen at (x, baseline row + 1).
bool blit_hinted(OutlineFont* f, uint32_t index, int x, int baseline, Glyph16* out) {
    if (FT_Load_Glyph(f->face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME)) return false;
    FT_GlyphSlot g = f->face->glyph;
    const FT_Bitmap& bm = g->bitmap;
    int x0 = x + g->bitmap_left, y0 = baseline + 1 - g->bitmap_top;
    for (unsigned r = 0; r < bm.rows; ++r)
        for (unsigned c = 0; c < bm.width; ++c)
            if ((bm.buffer[r * bm.pitch + c / 8] >> (7 - c % 8)) & 1) set_dot(*out, x0 + int(c), y0 + int(r));
    return true;
}

}  // namespace

bool render_hinted(OutlineFont* f, uint32_t cp, int width, int baseline, Glyph16* out) {
    uint32_t index = FT_Get_Char_Index(f->face, cp);
    if (!index || FT_Load_Glyph(f->face, index, FT_LOAD_TARGET_MONO)) return false;
    int advance = int(f->face->glyph->advance.x >> 6);
    return blit_hinted(f, index, (width - advance) / 2, baseline, out);
}

bool render_fitted(OutlineFont* f, uint32_t cp, int width, int baseline, int coverage, Glyph16* out) {
    uint32_t index = FT_Get_Char_Index(f->face, cp);
    if (!index || FT_Load_Glyph(f->face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return false;
    FT_Outline* o = &f->face->glyph->outline;
    FT_BBox box;
    FT_Outline_Get_CBox(o, &box);
    long room = long(width - 1) * 64 * oversample, wide = box.xMax - box.xMin;
    if (wide > room) {
        FT_Matrix narrow = {FT_Fixed(room * 65536 / wide), 0, 0, 0x10000};
        FT_Outline_Transform(o, &narrow);
        FT_Outline_Get_CBox(o, &box);
    }
    // The pen position that puts the ink in the middle of the cell.
    long x = (long(width) * 64 * oversample - (box.xMax - box.xMin)) / 2 - box.xMin;
    draw_outline(f, o, x / oversample, long(baseline + 1) * 64, coverage, out);
    return true;
}

}  // namespace fontgen
