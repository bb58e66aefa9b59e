// After the reorder, every glyph stored at a text row shows its rows in their own
// order on the adapter whose banks appear as 0, 2, 1, 3 (as the PC's screen shows it).
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "adapter.h"
#include "bios/boot.h"
#include "dospc.h"
#include "frontend/frontend.h"
#include "mighty_reorder.h"
#include "raster.h"

namespace {

// One font area as the reorder takes it: its length in bytes and the size of one glyph, from which
// the check derives the layout on the screen.
struct Area {
    const char* name;
    uint32_t size;
    int glyph_bytes;  // 32 for 16x16, 16 for 8x16
};

// The sizes hold 961, 736 and 128 glyphs.
constexpr Area areas[3] = {{"hangul", 30752, 32}, {"english", 11776, 16}, {"symbol", 4096, 32}};

// Stores the glyphs one text row after another and checks what the screen shows.
void expect_glyphs_shown_in_order(const Area& area, const std::vector<uint8_t>& original,
                                  const std::vector<uint8_t>& stored)
{
    const int width = area.glyph_bytes / 16;  // bytes per glyph row
    // A screen takes 1000 wide or 2000 narrow glyphs, so each of the three areas fits on one; the
    // outer loop also serves larger areas.
    const int per_row = 80 / width, per_screen = per_row * 25;
    const int glyphs = int(area.size) / area.glyph_bytes;
    static pc::Screen screen;
    for (int first = 0; first < glyphs; first += per_screen) {
        for (int g = first; g < glyphs && g < first + per_screen; ++g) {
            int k = g - first;
            // x counts bytes here. y is a multiple of 16, so row 0 of each glyph falls in bank 0,
            // the position the reorder is made for.
            uint16_t x = uint16_t(k % per_row * width), y = uint16_t(k / per_row * 16);
            const uint8_t* glyph = stored.data() + g * area.glyph_bytes;
            if (width == 2)
                shared::put_glyph16(x, y, glyph);
            else
                shared::put_glyph8(x, y, glyph);
        }
        pc::render_screen(*pc::machine(), &screen, false);
        for (int g = first; g < glyphs && g < first + per_screen; ++g) {
            int k = g - first;
            // The same cell as above, now in dots.
            int x = k % per_row * width * 8, y = k / per_row * 16;
            for (int row = 0; row < 16; ++row)
                for (int dot = 0; dot < width * 8; ++dot) {
                    // The expected bits come from the untouched copy, while the screen was filled
                    // from the reordered one. Rows the reorder exchanged must therefore be
                    // exchanged back by the bank order.
                    uint8_t byte = original[g * area.glyph_bytes + row * width + dot / 8];
                    bool ink = byte & (0x80 >> (dot % 8));
                    // The mask drops the top byte of the pixel, so any colour other than black
                    // counts as lit.
                    bool lit = (screen.pixels[(y + row) * 640 + x + dot] & 0xFFFFFF) != 0;
                    ASSERT_EQ(lit, ink) << area.name << " glyph " << g << " row " << row << " dot " << dot;
                }
        }
    }
}

TEST(MightyReorder, EveryGlyphShowsUprightOnTheMighty)
{
    pc::BootOptions options;
    ASSERT_NE(pc::boot_in_process(options), nullptr);
    dos::video_set_mode(0x06);
    // The drawing state is set by hand for a banked layout. The zero invert mask makes a set bit a
    // lit dot, as the comparison expects.
    shared::adapter_type = 9;
    shared::hercules = 0;
    shared::linear_frame_buffer = 0;
    shared::invert_mask = 0;

    // The fixed seed gives the same bytes in each run. Random rows rarely repeat, so a row in the
    // wrong place shows up.
    std::mt19937 random(9);
    std::vector<uint8_t> original[3], stored[3];
    for (int i = 0; i < 3; ++i) {
        original[i].resize(areas[i].size);
        for (uint8_t& b : original[i]) b = uint8_t(random());
        // The reorder works in place, so the original is kept apart for the comparison.
        stored[i] = original[i];
    }
    shared::mighty_reorder(stored[0].data(), stored[1].data(), stored[2].data());
    for (int i = 0; i < 3; ++i) expect_glyphs_shown_in_order(areas[i], original[i], stored[i]);
}

}  // namespace
