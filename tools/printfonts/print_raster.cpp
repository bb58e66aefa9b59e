#include "print_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

#include "outline.h"

namespace printfonts {

struct PrintFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

constexpr int oversample = 4;

PrintFace* open_print_face(const std::string& path, int pixel_height) {
    auto* f = new PrintFace;
    if (FT_Init_FreeType(&f->library) || FT_New_Face(f->library, path.c_str(), 0, &f->face) ||
        FT_Set_Pixel_Sizes(f->face, 0, pixel_height * oversample)) {
        close_print_face(f);
        return nullptr;
    }
    return f;
}

void close_print_face(PrintFace* f) {
    if (!f) return;
    if (f->face) FT_Done_Face(f->face);
    if (f->library) FT_Done_FreeType(f->library);
    delete f;
}

uint32_t glyph_index(PrintFace* f, uint32_t cp) { return FT_Get_Char_Index(f->face, cp); }

namespace {

void draw_outline(PrintFace* f, FT_Outline* o, long x26, long baseline26, int coverage, int width, PrintGlyph* out) {
    const int w = width * oversample, h = 24 * oversample;
    std::vector<uint8_t> grey(size_t(w) * h, 0);
    FT_Bitmap bm{};
    bm.rows = h;
    bm.width = w;
    bm.pitch = w;
    bm.buffer = grey.data();
    bm.pixel_mode = FT_PIXEL_MODE_GRAY;
    bm.num_grays = 256;
    // FreeType's y grows upward from the bitmap's bottom row.
    FT_Outline_Translate(o, x26 * oversample, h * 64 - baseline26 * oversample);
    FT_Outline_Get_Bitmap(f->library, o, &bm);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < width; ++x) {
            int sum = 0;
            for (int dy = 0; dy < oversample; ++dy)
                for (int dx = 0; dx < oversample; ++dx) sum += grey[size_t(y * oversample + dy) * w + x * oversample + dx];
            if (sum * 100 >= coverage * 255 * oversample * oversample) set_dot(*out, x, y);
        }
}

}  // namespace

void render_index(PrintFace* f, uint32_t index, long x26, long baseline26, int coverage, int width, PrintGlyph* out) {
    if (FT_Load_Glyph(f->face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return;
    if (f->face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return;
    draw_outline(f, &f->face->glyph->outline, x26, baseline26, coverage, width, out);
}

bool render_centred(PrintFace* f, uint32_t cp, int width, int baseline, int coverage, PrintGlyph* out) {
    uint32_t index = FT_Get_Char_Index(f->face, cp);
    if (!index || FT_Load_Glyph(f->face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return false;
    FT_Outline* o = &f->face->glyph->outline;
    long x = fontgen::fit_outline_to_cell(o, width, oversample);
    draw_outline(f, o, x / oversample, long(baseline) * 64, coverage, width, out);
    return true;
}

bool fit_to_cell(const std::string& path, const uint32_t* samples, int count, int ink, int* size, long* x26,
                 long* baseline26) {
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

void append_columns(std::vector<uint8_t>& out, const PrintGlyph& g, int width) {
    for (int x = 0; x < width; ++x) {
        out.push_back(uint8_t(g.cols[x] >> 16));
        out.push_back(uint8_t(g.cols[x] >> 8));
        out.push_back(uint8_t(g.cols[x]));
    }
}

}  // namespace printfonts
