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
    int scale = 1;  // the face is set to this many times the drawing size
};

constexpr int oversample = 4;

namespace {

// Percent of each dot of the 16x16 cell that the outline covers, drawn at
// four times the size; (x26, baseline26) is the pen position in 26.6 dots
// from the cell's top left corner.
using Cover = int[16][16];
void cover_outline(OutlineFont* f, FT_Outline* o, long x26, long baseline26, Cover& cover)
{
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
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            int sum = 0;
            for (int dy = 0; dy < oversample; ++dy)
                for (int dx = 0; dx < oversample; ++dx) sum += grey[(y * oversample + dy) * big + x * oversample + dx];
            cover[y][x] = sum * 100 / (255 * oversample * oversample);
        }
}

// Inks every dot covered by at least `coverage` percent.
void ink_covered(const Cover& cover, int coverage, Glyph16* out)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (cover[y][x] >= coverage) set_dot(*out, x, y);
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
                bool better = n < 2 ? here >= there : here > there;  // ties go to the upper or left dot
                if (better && here + there >= coverage * 3 / 2) {
                    set_dot(*out, x, y);
                    break;
                }
            }
        }
}

void draw_outline(OutlineFont* f, FT_Outline* o, long x26, long baseline26, int coverage, Glyph16* out)
{
    Cover cover;
    cover_outline(f, o, x26, baseline26, cover);
    ink_covered(cover, coverage, out);
}

bool ink_at(const Glyph16& g, int x, int y) { return x >= 0 && y >= 0 && x < 16 && y < 16 && dot(g, x, y); }

// Whether the dot can go without changing the strokes' shape in the large:
// it is no stroke's end (two or more inked neighbours) and taking it away
// neither splits the ink nor opens a hole (its 8-connectivity number is 1).
bool removable(const Glyph16& g, int x, int y)
{
    static constexpr int rx[8] = {0, 1, 1, 1, 0, -1, -1, -1}, ry[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    bool paper[8];
    int inked = 0;
    for (int k = 0; k < 8; ++k) inked += !(paper[k] = !ink_at(g, x + rx[k], y + ry[k]));
    if (inked < 2) return false;
    int connectivity = 0;
    for (int k = 0; k < 8; k += 2) connectivity += paper[k] && !(paper[k + 1] && paper[(k + 2) % 8]);
    return connectivity == 1;
}

// Takes single dots out of every 2x2 lump of ink, the least covered first,
// while no stroke breaks or shortens: the strokes become one dot wide.
void thin_lumps(const Cover& cover, Glyph16* g)
{
    for (;;) {
        int best_x = -1, best_y = -1, best = 101;
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 15; ++x) {
                if (!dot(*g, x, y) || !dot(*g, x + 1, y) || !dot(*g, x, y + 1) || !dot(*g, x + 1, y + 1)) continue;
                for (int k = 0; k < 4; ++k) {
                    int px = x + k % 2, py = y + k / 2;
                    if (cover[py][px] < best && removable(*g, px, py)) best = cover[py][px], best_x = px, best_y = py;
                }
            }
        if (best_x < 0) return;
        g->rows[best_y] &= uint16_t(~(0x8000 >> best_x));
    }
}

OutlineFont* open_face(const std::string& path, int pixel_height, int scale)
{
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

OutlineFont* open_outline_font(const std::string& path, int pixel_height)
{
    return open_face(path, pixel_height, oversample);
}

OutlineFont* open_text_font(const std::string& path, int pixel_height) { return open_face(path, pixel_height, 1); }

void close_outline_font(OutlineFont* f)
{
    if (!f) return;
    if (f->face) FT_Done_Face(f->face);
    if (f->library) FT_Done_FreeType(f->library);
    delete f;
}

int glyph_components(OutlineFont* f, uint32_t cp, GlyphComponent* out, int max)
{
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
        if (!(flags & FT_SUBGLYPH_FLAG_ARGS_ARE_XY_VALUES)) return 0;  // placed by points: not handled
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

InkBox ink_box(OutlineFont* f, const uint32_t* cps, int count)
{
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

void render_glyph_index(OutlineFont* f, uint32_t index, long x26, long baseline26, int coverage, Glyph16* out)
{
    if (FT_Load_Glyph(f->face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return;
    if (f->face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return;
    draw_outline(f, &f->face->glyph->outline, x26, baseline26, coverage, out);
}

void render_glyph_grid_fitted(OutlineFont* f, uint32_t index, int x, int baseline, int coverage, Glyph16* out)
{
    if (FT_Load_Glyph(f->face, index, FT_LOAD_NO_BITMAP | FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_NORMAL)) return;
    if (f->face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return;
    FT_Outline* o = &f->face->glyph->outline;
    FT_Matrix enlarge = {0x10000 * oversample, 0, 0, 0x10000 * oversample};
    FT_Outline_Transform(o, &enlarge);
    Cover cover;
    cover_outline(f, o, long(x) * 64, long(baseline) * 64, cover);
    ink_covered(cover, coverage, out);
    thin_lumps(cover, out);
}

namespace {

// Loads a glyph with the font's hinting, drawn 1-bit, and copies it with the
// pen at (x, baseline row + 1).
bool blit_hinted(OutlineFont* f, uint32_t index, int x, int baseline, Glyph16* out)
{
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

bool render_hinted(OutlineFont* f, uint32_t cp, int width, int baseline, Glyph16* out)
{
    uint32_t index = FT_Get_Char_Index(f->face, cp);
    if (!index || FT_Load_Glyph(f->face, index, FT_LOAD_TARGET_MONO)) return false;
    int advance = int(f->face->glyph->advance.x >> 6);
    return blit_hinted(f, index, (width - advance) / 2, baseline, out);
}

long fit_outline_to_cell(FT_Outline* o, int width, int times)
{
    FT_BBox box;
    FT_Outline_Get_CBox(o, &box);
    long room = long(width - 1) * 64 * times, wide = box.xMax - box.xMin;
    if (wide > room) {
        FT_Matrix narrow = {FT_Fixed(room * 65536 / wide), 0, 0, 0x10000};
        FT_Outline_Transform(o, &narrow);
        FT_Outline_Get_CBox(o, &box);
    }
    // The pen position that puts the ink in the middle of the cell.
    return (long(width) * 64 * times - (box.xMax - box.xMin)) / 2 - box.xMin;
}

bool render_fitted(OutlineFont* f, uint32_t cp, int width, int baseline, int coverage, Glyph16* out)
{
    uint32_t index = FT_Get_Char_Index(f->face, cp);
    if (!index || FT_Load_Glyph(f->face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return false;
    FT_Outline* o = &f->face->glyph->outline;
    long x = fit_outline_to_cell(o, width, oversample);
    draw_outline(f, o, x / oversample, long(baseline + 1) * 64, coverage, out);
    return true;
}

}  // namespace fontgen
