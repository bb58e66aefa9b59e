#include "print_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <utility>

#include "outline.h"

namespace printfonts {

struct PrintFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

constexpr int oversample = 4;

PrintFace* open_print_face(const std::string& path, int pixel_height)
{
    auto* f = new PrintFace;
    if (FT_Init_FreeType(&f->library) || FT_New_Face(f->library, path.c_str(), 0, &f->face) ||
        FT_Set_Pixel_Sizes(f->face, 0, pixel_height * oversample)) {
        close_print_face(f);
        return nullptr;
    }
    return f;
}

void close_print_face(PrintFace* f)
{
    if (!f) return;
    if (f->face) FT_Done_Face(f->face);
    if (f->library) FT_Done_FreeType(f->library);
    delete f;
}

uint32_t glyph_index(PrintFace* f, uint32_t cp) { return FT_Get_Char_Index(f->face, cp); }

namespace {

// The dots of a cell drawn `oversample` times finer: the ink of each fine
// pixel (0..255) and what that gives each dot.
struct FineCell {
    int width;
    std::vector<uint8_t> grey;  // width * oversample by 24 * oversample
    bool ink(int fx, int fy) const { return grey[size_t(fy) * width * oversample + fx] >= 128; }
    int cover(int x, int y) const
    {  // 0..255 * oversample^2
        int sum = 0;
        for (int dy = 0; dy < oversample; ++dy)
            for (int dx = 0; dx < oversample; ++dx)
                sum += grey[size_t(y * oversample + dy) * width * oversample + x * oversample + dx];
        return sum;
    }
};

// A stroke thinner than a dot can fall between dots and leave none inked:
// every run of fine ink that crosses a dot column (`across_columns`) or a
// dot row from side to side and reached no inked dot inks the dot it covers
// most, so that each stroke keeps at least one dot wherever it crosses. Ink
// that only grazes one side (the flank of a curve) adds nothing.
void keep_thin_strokes(const FineCell& fine, bool across_columns, PrintGlyph* out)
{
    const int lines = across_columns ? fine.width : 24, length = (across_columns ? 24 : fine.width) * oversample;
    // A run must hold a quarter of a dot of ink; lesser specks are edges.
    constexpr int least_ink = oversample * oversample / 4;
    for (int line = 0; line < lines; ++line) {
        auto at = [&](int along) { return across_columns ? std::pair{line, along} : std::pair{along, line}; };
        // The fine pixels of the line across it (a bit each) at each step along it.
        auto across = [&](int f) {
            unsigned bits = 0;
            for (int k = 0; k < oversample; ++k)
                if (across_columns ? fine.ink(line * oversample + k, f) : fine.ink(f, line * oversample + k))
                    bits |= 1u << k;
            return bits;
        };
        for (int f = 0; f < length;) {
            unsigned bits = across(f);
            if (!bits) {
                ++f;
                continue;
            }
            int end = f, amount = 0;
            unsigned reach = 0;
            for (; end < length && (bits = across(end)); ++end) amount += __builtin_popcount(bits), reach |= bits;
            const bool crosses = (reach & 1) && (reach >> (oversample - 1) & 1);
            bool reached = false;
            int best = -1, best_cover = 0;
            for (int d = f / oversample; d <= (end - 1) / oversample; ++d) {
                auto [x, y] = at(d);
                reached = reached || dot(*out, x, y);
                if (int c = fine.cover(x, y); c > best_cover) best = d, best_cover = c;
            }
            if (crosses && !reached && amount >= least_ink && best >= 0) {
                auto [x, y] = at(best);
                set_dot(*out, x, y);
            }
            f = end;
        }
    }
}

void draw_outline(PrintFace* f, FT_Outline* o, long x26, long baseline26, int coverage, int width, PrintGlyph* out)
{
    FineCell fine{width, std::vector<uint8_t>(size_t(width) * oversample * 24 * oversample, 0)};
    FT_Bitmap bm{};
    bm.rows = 24 * oversample;
    bm.width = width * oversample;
    bm.pitch = width * oversample;
    bm.buffer = fine.grey.data();
    bm.pixel_mode = FT_PIXEL_MODE_GRAY;
    bm.num_grays = 256;
    // FreeType's y grows upward from the bitmap's bottom row.
    FT_Outline_Translate(o, x26 * oversample, 24 * oversample * 64 - baseline26 * oversample);
    FT_Outline_Get_Bitmap(f->library, o, &bm);
    PrintGlyph g;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < width; ++x)
            if (fine.cover(x, y) * 100 >= coverage * 255 * oversample * oversample) set_dot(g, x, y);
    keep_thin_strokes(fine, true, &g);
    keep_thin_strokes(fine, false, &g);
    for (int x = 0; x < width; ++x) out->cols[x] |= g.cols[x];
}

// The outline box of glyph `index` (loaded into the face's slot), at four
// times the size.
bool outline_box(PrintFace* f, uint32_t index, FT_BBox* box)
{
    if (FT_Load_Glyph(f->face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return false;
    if (f->face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    FT_Outline_Get_BBox(&f->face->glyph->outline, box);
    return box->xMax > box->xMin && box->yMax > box->yMin;
}

}  // namespace

void render_index(PrintFace* f, uint32_t index, long x26, long baseline26, int coverage, int width, PrintGlyph* out)
{
    if (FT_Load_Glyph(f->face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return;
    if (f->face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return;
    draw_outline(f, &f->face->glyph->outline, x26, baseline26, coverage, width, out);
}

bool placed_box(PrintFace* f, uint32_t index, long x26, long baseline26, CellBox* box)
{
    FT_BBox b;
    if (!outline_box(f, index, &b)) return false;
    *box = {x26 + b.xMin / oversample, baseline26 - b.yMax / oversample, x26 + b.xMax / oversample,
            baseline26 - b.yMin / oversample};
    return true;
}

bool render_into(PrintFace* f, uint32_t index, const CellBox& box, int coverage, int width, PrintGlyph* out)
{
    FT_BBox b;
    if (!outline_box(f, index, &b) || box.x1 <= box.x0 || box.y1 <= box.y0) return false;
    FT_Outline* o = &f->face->glyph->outline;
    const FT_Matrix scale = {FT_DivFix((box.x1 - box.x0) * oversample, b.xMax - b.xMin), 0, 0,
                             FT_DivFix((box.y1 - box.y0) * oversample, b.yMax - b.yMin)};
    // With the pen at the cell's top left corner, y upward: x 0 is the left
    // edge and y 0 the top edge.
    FT_Outline_Translate(o, -b.xMin, -b.yMin);
    FT_Outline_Transform(o, &scale);
    FT_Outline_Translate(o, box.x0 * oversample, -box.y1 * oversample);
    draw_outline(f, o, 0, 0, coverage, width, out);
    return true;
}

bool render_centred(PrintFace* f, uint32_t cp, int width, int baseline, int coverage, PrintGlyph* out)
{
    uint32_t index = FT_Get_Char_Index(f->face, cp);
    if (!index || FT_Load_Glyph(f->face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return false;
    FT_Outline* o = &f->face->glyph->outline;
    long x = fontgen::fit_outline_to_cell(o, width, oversample);
    draw_outline(f, o, x / oversample, long(baseline) * 64, coverage, width, out);
    return true;
}

bool fit_to_cell(const std::string& path, const uint32_t* samples, int count, int ink, int* size, long* x26,
                 long* baseline26)
{
    constexpr int trial = 24;
    fontgen::OutlineFont* probe = fontgen::open_outline_font(path, trial);
    if (!probe) return false;
    fontgen::InkBox b = fontgen::ink_box(probe, samples, count);
    fontgen::close_outline_font(probe);
    double extent = std::max(b.x1 - b.x0, b.y1 - b.y0);
    if (extent <= 0) return false;
    *size = int(std::lround(trial * ink / extent));
    fontgen::OutlineFont* font = fontgen::open_outline_font(path, *size);
    if (!font) return false;
    b = fontgen::ink_box(font, samples, count);
    fontgen::close_outline_font(font);
    *x26 = std::lround((24 - (b.x1 - b.x0)) / 2 * 64 - b.x0 * 64);
    *baseline26 = std::lround((24 - (b.y1 - b.y0)) / 2 * 64 - b.y0 * 64);
    return true;
}

void append_columns(std::vector<uint8_t>& out, const PrintGlyph& g, int width)
{
    for (int x = 0; x < width; ++x) {
        out.push_back(uint8_t(g.cols[x] >> 16));
        out.push_back(uint8_t(g.cols[x] >> 8));
        out.push_back(uint8_t(g.cols[x]));
    }
}

}  // namespace printfonts
