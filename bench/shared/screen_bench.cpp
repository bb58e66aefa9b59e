// Composing and storing Hangul glyphs: one glyph, one 80-column line, a whole
// VGA screen; and the same syllables rasterised by FreeType from Unifont.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <vector>

#include "adapter.h"
#include "bios/boot.h"
#include "dospc.h"
#include "far_block.h"
#include "johab_glyphs.h"
#include "raster.h"

namespace {

// The 40 syllables of a line: a spread over the whole syllable range.
struct Syllable {
    // The two bytes of the Johab code, as draw_hangul_glyph() takes them.
    uint8_t high, low;
    // The code point of the same syllable, for FreeType.
    uint32_t unicode;
};
std::vector<Syllable> line_syllables()
{
    // The three tables turn the position of a letter in Unicode's syllable order into its 5-bit
    // Johab code. The codes have gaps: the medials skip 8, 9, 16, 17, 24 and 25, and the finals
    // skip 18. The first final, 1, stands for no final consonant.
    static constexpr uint8_t initial[19] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    static constexpr uint8_t medial[21] = {3,  4,  5,  6,  7,  10, 11, 12, 13, 14, 15,
                                           18, 19, 20, 21, 22, 23, 26, 27, 28, 29};
    static constexpr uint8_t final[28] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                          15, 16, 17, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};
    std::vector<Syllable> s;
    for (int i = 0; i < 40; ++i) {
        // 19 * 21 * 28 makes 11172 syllables, so i = 0 gives the first, 0, and i = 39 the last,
        // 11171.
        int k = i * 11171 / 39;
        // One initial covers 21 * 28 = 588 syllables and one medial 28. For i = 1, k is 286:
        // initial[0] = 2, medial[10] = 15 and final[6] = 7 give 0x89E7, and the code point is
        // 0xAD1E.
        uint16_t code = uint16_t(0x8000 | initial[k / 588] << 10 | medial[k % 588 / 28] << 5 | final[k % 28]);
        s.push_back({uint8_t(code >> 8), uint8_t(code), uint32_t(0xAC00 + k)});
    }
    return s;
}

// False when the file cannot be opened or holds fewer than size bytes. A missing file leaves the
// block untouched, and bytes beyond size are not read.
bool read_block(const char* name, uint8_t* into, size_t size)
{
    std::string path = std::string(KEVO_FONT_DATA_DIR) + "/" + name;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    size_t got = std::fread(into, 1, size, f);
    std::fclose(f);
    return got == size;
}

// A booted machine in VGA graphics with the real fonts (zero glyphs when they are not built).
void prepare_screen()
{
    // The benchmarks of this program share one machine, so the boot and the font blocks are needed
    // only once.
    static bool ready = false;
    if (ready) return;
    pc::BootOptions options;
    pc::boot_in_process(options);
    shared::hangul_font_area = shared::far_alloc(shared::hangul_block_size);
    shared::english_font_area = shared::far_alloc(shared::english_block_size);
    shared::symbol_font_area = shared::far_alloc(shared::symbol_block_size);
    read_block("hangul.bin", shared::hangul_font_area, shared::hangul_block_size);
    read_block("english.bin", shared::english_font_area, shared::english_block_size);
    read_block("symbol.bin", shared::symbol_font_area, shared::symbol_block_size);
    shared::set_font_part_table();
    // This goes before select_adapter(), which takes no argument.
    shared::adapter_type = 2;
    shared::select_adapter();
    ready = true;
}

void BM_ComposeOneGlyph(benchmark::State& state)
{
    prepare_screen();
    auto syllables = line_syllables();
    size_t i = 0;
    for (auto _ : state) {
        const Syllable& s = syllables[i++ % syllables.size()];
        shared::draw_hangul_glyph(320, 240, s.high, s.low, 0, 2);
        // Makes the compiler treat memory as used here, so it cannot drop the glyph's stores.
        benchmark::ClobberMemory();
    }
    state.counters["glyphs/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ComposeOneGlyph);

void BM_HangulLine(benchmark::State& state)
{
    prepare_screen();
    // The benchmark's argument is the mask: the line is timed once with 0x00 and once with 0xFF.
    shared::invert_mask = uint8_t(state.range(0));
    auto syllables = line_syllables();
    for (auto _ : state) {
        for (int c = 0; c < 40; ++c)
            shared::draw_hangul_glyph(uint16_t(16 * c), 64, syllables[c].high, syllables[c].low, 1, 2);
        benchmark::ClobberMemory();
    }
    // The mask is shared state; left at 0xFF it would carry over into the benchmarks that run
    // next.
    shared::invert_mask = 0;
    state.counters["glyphs/s"] = benchmark::Counter(40.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HangulLine)->Arg(0x00)->Arg(0xFF);

void BM_FullVgaScreen(benchmark::State& state)
{
    prepare_screen();
    auto syllables = line_syllables();
    // The row count comes from the shared text_rows, so the glyph rate below is computed from rows
    // and not from a fixed number.
    int rows = shared::text_rows + 3;
    for (auto _ : state) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 40; ++c) {
                // Each row starts one syllable further on, so neighbouring rows differ.
                const Syllable& s = syllables[(c + r) % 40];
                shared::draw_hangul_glyph(uint16_t(16 * c), uint16_t(16 * r), s.high, s.low, r % 3, 2);
            }
        benchmark::ClobberMemory();
    }
    state.counters["glyphs/s"] =
        benchmark::Counter(40.0 * rows * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullVgaScreen)->Unit(benchmark::kMicrosecond);

// The same syllables rasterised to 16x16 monochrome bitmaps by FreeType from
// Unifont, one glyph and a whole screen (copied into a 1-bit frame of our own).
struct FreeTypeFont {
    // Both handles start as null so that the destructor can tell how far open() got.
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    bool open()
    {
        if (FT_Init_FreeType(&library) || FT_New_Face(library, UNIFONT_OTF, 0, &face)) return false;
        // A width of 0 means the same as the height, which gives 16 by 16 pixels.
        return FT_Set_Pixel_Sizes(face, 0, 16) == 0;
    }
    ~FreeTypeFont()
    {
        // The face goes first, because FT_Done_FreeType() also destroys the faces of its library
        // and the handle would then be stale.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

void BM_FreeTypeOneGlyph(benchmark::State& state)
{
    FreeTypeFont font;
    if (!font.open()) return state.SkipWithError("Unifont OpenType font not found");
    auto syllables = line_syllables();
    size_t i = 0;
    for (auto _ : state) {
        // The bitmap lives in the face's single glyph slot, and the next load replaces it.
        FT_Load_Char(font.face, syllables[i++ % syllables.size()].unicode, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO);
        benchmark::DoNotOptimize(font.face->glyph->bitmap.buffer);
    }
    state.counters["glyphs/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FreeTypeOneGlyph);

void BM_FreeTypeFullScreen(benchmark::State& state)
{
    FreeTypeFont font;
    if (!font.open()) return state.SkipWithError("Unifont OpenType font not found");
    auto syllables = line_syllables();
    // 640 dots in 80 bytes, 480 lines: room for 30 rows of 40 glyphs, each 2 bytes wide and 16
    // lines high.
    static uint8_t frame[80 * 480];
    for (auto _ : state) {
        for (int r = 0; r < 30; ++r)
            for (int c = 0; c < 40; ++c) {
                FT_Load_Char(font.face, syllables[(c + r) % 40].unicode, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO);
                const FT_Bitmap& b = font.face->glyph->bitmap;
                // The limits of 16 lines and 2 bytes keep a larger bitmap inside its cell. For r =
                // 29 and c = 39 the last byte written is 479 * 80 + 79 = 38399, the end of the
                // frame.
                for (unsigned y = 0; y < b.rows && y < 16; ++y)
                    for (unsigned x = 0; x < unsigned(b.pitch) && x < 2; ++x)
                        frame[(16 * r + y) * 80 + 2 * c + x] = b.buffer[y * b.pitch + x];
            }
        benchmark::DoNotOptimize(frame);
        benchmark::ClobberMemory();
    }
    // 30 rows of 40 glyphs make the 1200.
    state.counters["glyphs/s"] = benchmark::Counter(1200.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FreeTypeFullScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
