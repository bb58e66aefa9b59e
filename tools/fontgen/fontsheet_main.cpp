// fontsheet FONT_DIR HANJA_DIR OUT_DIR: contact sheets (PNG) of the font data:
// every modern syllable of each Hangul font (one sheet per initial, rows the
// vowels, columns the finals), the jamo sets, the English block, the symbols
// and the Hanja.
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "font_layout.h"
#include "glyph.h"
#include "jamo_contexts.h"

using namespace fontgen;

namespace {

// A grey picture addressed in font dots; each dot becomes a square of scale x scale pixels.
// Sheet(28, 21, 17, 17, 2) is 952 x 714 pixels.
struct Sheet {
    // width and height must stay declared before grey, whose size is computed from them during
    // construction.
    int width, height, scale;
    std::vector<uint8_t> grey;  // 0 ink, 255 paper
    Sheet(int cols, int rows, int cell_w, int cell_h, int s)
        : width(cols * cell_w * s), height(rows * cell_h * s), scale(s), grey(size_t(width) * height, 255)
    {
    }
    // Dots past the right or lower edge are dropped; x and y must not be negative.
    void dot(int x, int y, uint8_t v)
    {
        for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx) {
                // At scale 2, dot (3, 1) covers pixel columns 6-7 and rows 2-3.
                int px = x * scale + dx, py = y * scale + dy;
                if (px < width && py < height) grey[size_t(py) * width + px] = v;
            }
    }
    // A glyph with its cell shaded lightly so that the cell edges show.
    void glyph(int x, int y, const Glyph16& g, int w)
    {
        // Only w columns are painted, so where cells are wider than the glyph, the untouched paper
        // shows as a line between them. The qualified name is needed because the member dot hides
        // the function that reads a glyph.
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < w; ++c) dot(x + c, y + r, fontgen::dot(g, c, r) ? 0 : 235);
    }
};

bool save(const Sheet& s, const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so this has to be set before the calls below.
    if (setjmp(png_jmpbuf(png))) {
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    // Eight-bit grey means one byte per pixel, which lets the rows of grey be handed over as they
    // are, width bytes apart.
    png_set_IHDR(png, info, s.width, s.height, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < s.height; ++y) png_write_row(png, s.grey.data() + size_t(y) * s.width);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

// A file that cannot be opened gives an empty vector, which main recognises by its size.
std::vector<uint8_t> read_file(const std::string& path)
{
    std::vector<uint8_t> out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        uint8_t buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
        std::fclose(f);
    }
    return out;
}

// k counts from 1 within a set, as in the sets sheet of main.
Glyph16 piece(const std::vector<uint8_t>& block, int font, int part, int set, int k)
{
    return glyph16_at(block.data() + shared::hangul_glyph_offset(font, part, set, k));
}

// The syllable (l 0-18, v 0-20, t 0-27) composed as the screen composes it.
Glyph16 syllable(const std::vector<uint8_t>& block, int font, int l, int v, int t)
{
    // The sets depend on the whole syllable, so the same initial can be a different piece beside
    // another vowel or final.
    shared::JamoChoice c = syllable_sets(font, l, v, t);
    Glyph16 g = piece(block, font, 0, c.initial_set, c.initial) | piece(block, font, 1, c.medial_set, c.medial);
    if (c.final) g = g | piece(block, font, 2, c.final_set, c.final);
    return g;
}

// The ink lands in the left eight columns, so callers draw the result with a width of 8.
Glyph16 widen(const Glyph8& g)
{
    Glyph16 out;
    for (int r = 0; r < 16; ++r) out.rows[r] = uint16_t(g.rows[r] << 8);
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: fontsheet FONT_DIR HANJA_DIR OUT_DIR\n");
        return 1;
    }
    std::string fonts = argv[1], hanja = argv[2], out = argv[3];
    auto hangul = read_file(fonts + "/hangul.bin");
    auto english = read_file(fonts + "/english.bin");
    auto symbols = read_file(fonts + "/symbol.bin");
    auto hanja_font = read_file(hanja + "/KEVOHJ.FNT");
    // Glyphs are later read through bare offsets into these buffers, so the exact sizes must hold
    // before any drawing starts.
    if (hangul.size() != shared::hangul_block_size || english.size() != shared::english_block_size ||
        symbols.size() != shared::symbol_block_size) {
        std::fprintf(stderr, "fontsheet: the font blocks are missing or have wrong sizes\n");
        return 1;
    }
    bool ok = true;
    char name[256];
    for (int font = 0; font < 3; ++font) {
        // All syllables at once: 19 initials side by side (4 x 5 blocks of 21 x 28).
        Sheet all(4 * 29, 5 * 22, 17, 17, 1);
        // Each initial has a block of 28 finals by 21 vowels plus one empty column and row as a
        // gap. Initial 5 has l % 4 = 1 and l / 4 = 1, so its block starts at column 29, row 22.
        for (int l = 0; l < 19; ++l)
            for (int v = 0; v < 21; ++v)
                for (int t = 0; t < 28; ++t)
                    all.glyph((l % 4 * 29 + t) * 17, (l / 4 * 22 + v) * 17, syllable(hangul, font, l, v, t), 16);
        std::snprintf(name, sizeof name, "%s/hangul%d-all.png", out.c_str(), font);
        ok &= save(all, name);
        for (int l = 0; l < 19; ++l) {
            Sheet s(28, 21, 17, 17, 2);
            for (int v = 0; v < 21; ++v)
                for (int t = 0; t < 28; ++t) s.glyph(t * 17, v * 17, syllable(hangul, font, l, v, t), 16);
            std::snprintf(name, sizeof name, "%s/hangul%d-initial%02d.png", out.c_str(), font, l);
            ok &= save(s, name);
        }
        // The sets: one row per set, initials, then medials, then finals.
        int rows = shared::set_counts[font][0] + shared::set_counts[font][1] + shared::set_counts[font][2];
        Sheet sets(31, rows, 17, 17, 2);
        // Runs on across the three parts, so the medial sets follow directly below the initial
        // sets.
        int row = 0;
        for (int part = 0; part < 3; ++part)
            for (int set = 0; set < shared::set_counts[font][part]; ++set, ++row) {
                int slots = part == 2 ? shared::final_slots : shared::initial_slots;
                for (int k = 1; k <= slots; ++k)
                    sets.glyph((k - 1) * 17, row * 17, piece(hangul, font, part, set, k), 16);
            }
        std::snprintf(name, sizeof name, "%s/hangul%d-sets.png", out.c_str(), font);
        ok &= save(sets, name);
    }
    // A few lines of text in each Hangul font, to read.
    static constexpr const char16_t* lines[] = {u"다람쥐 헌 쳇바퀴에 타고파", u"키스의 고유조건은 입술끼리 만나야 하고",
                                                u"닭 값 흙 읽는 뷁 궯 뙎 쀍 쒫 괜찮아요",
                                                u"동해 물과 백두산이 마르고 닳도록"};
    Sheet text(20, 3 * 4, 16, 18, 3);
    for (int font = 0; font < 3; ++font)
        for (int row = 0; row < 4; ++row) {
            int col = 0;
            for (const char16_t* p = lines[row]; *p; ++p, ++col) {
                // Spaces draw nothing but still take a column, since the loop header advances col.
                if (*p < 0xAC00) continue;
                // Unicode orders syllables by initial, vowel and final, with 21 * 28 = 588 per
                // initial. For 닭 (U+B2ED) k is 1773, which gives initial 3, vowel 0 and final 9.
                int k = *p - 0xAC00;
                text.glyph(col * 16, (font * 4 + row) * 18, syllable(hangul, font, k / 588, k % 588 / 28, k % 28), 16);
            }
        }
    ok &= save(text, out + "/hangul-text.png");
    // English: control glyphs, six fonts, high glyphs; 32 glyphs a row.
    Sheet eng(32, 2 + 6 * 3 + 4, 9, 17, 3);
    // Row 0 holds the controls and row 1 stays empty. Each font takes three rows from row 2 on,
    // which puts the high glyphs at row 2 + 6 * 3 = 20.
    for (int k = 0; k < 32; ++k) eng.glyph(k * 9, 0, widen(glyph8_at(english.data() + k * 16)), 8);
    for (int f = 0; f < 6; ++f)
        for (int c = 0x20; c < 0x80; ++c)
            eng.glyph((c % 32) * 9, (2 + f * 3 + (c - 0x20) / 32) * 17,
                      widen(glyph8_at(english.data() + shared::english_glyph_offset(f, c))), 8);
    for (int c = 0; c < 128; ++c)
        eng.glyph((c % 32) * 9, (20 + c / 32) * 17,
                  widen(glyph8_at(english.data() + shared::english_high_offset + c * 16)), 8);
    ok &= save(eng, out + "/english.png");
    // Symbols: 16 a row.
    Sheet sym(16, 8, 17, 17, 3);
    for (int k = 0; k < 128; ++k) sym.glyph((k % 16) * 17, (k / 16) * 17, glyph16_at(symbols.data() + k * 32), 16);
    // Code page 437 box characters that must join across cells and rows.
    // clang-format off
    static constexpr uint8_t sample[6][7] = {
        {0xC9, 0xCD, 0xD1, 0xCB, 0xCD, 0xBB, 0xB0}, {0xBA, 0xDA, 0xC5, 0xCE, 0xC2, 0xB6, 0xB1},
        {0xC7, 0xC3, 0xD8, 0xD7, 0xB4, 0xB9, 0xB2}, {0xCC, 0xC0, 0xC1, 0xCA, 0xD9, 0xBA, 0xDB},
        {0xC8, 0xCD, 0xCF, 0xD0, 0xC4, 0xBC, 0xDC}, {0xD5, 0xB8, 0xD6, 0xB7, 0xD3, 0xBD, 0xDF}};
    // clang-format on
    Sheet joined(7, 6, 16, 16, 4);
    // The symbol block holds code 0xB0 at glyph 0x30, so 0xC9 is glyph 0x49. The cells are exactly
    // 16 x 16 with no gap, so a line that fails to meet its neighbour is visible.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c)
            joined.glyph(c * 16, r * 16, glyph16_at(symbols.data() + (sample[r][c] - 0xB0 + 0x30) * 32), 16);
    ok &= save(sym, out + "/symbols.png") && save(joined, out + "/boxes.png");
    // The Hanja sheet is optional: a font of another size skips it without an error. 4888 glyphs
    // fill 76 rows of 64 and 24 cells of the last.
    if (hanja_font.size() == 4888 * 32) {
        Sheet hj(64, 77, 17, 17, 1);
        for (int n = 0; n < 4888; ++n)
            hj.glyph((n % 64) * 17, (n / 64) * 17, glyph16_at(hanja_font.data() + n * 32), 16);
        ok &= save(hj, out + "/hanja.png");
    }
    // A failed save does not stop the later groups of sheets; ok carries it to the exit status.
    if (!ok) std::fprintf(stderr, "fontsheet: cannot write the sheets\n");
    return ok ? 0 : 1;
}
