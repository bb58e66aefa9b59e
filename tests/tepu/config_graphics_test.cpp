// The configuration maker's own graphics set-up: 22 text rows on every adapter, the
// whole screen light, the red border on EGA and VGA, the adapters' extra steps.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "adapter.h"
#include "adapter_dialog.h"
#include "bios/boot.h"
#include "config_maker.h"
#include "config_menu.h"
#include "dospc.h"
#include "frontend/frontend.h"
#include "raster.h"
#include "screen_fixture.h"

namespace {

struct Case {
    uint16_t type;
    int mode;          // BIOS mode, or -1 for the Hercules registers
    uint32_t segment;  // frame buffer
    int lines;         // lines the adapter shows
    uint8_t overscan;
};

// All light: every byte of the lines shown, in either layout.
bool screen_is_light(const Case& c)
{
    const uint8_t* fb = dos::far_ptr(uint16_t(c.segment), 0);
    for (int y = 0; y < c.lines; ++y) {
        uint32_t line = c.segment == 0xA000 ? 80u * y : 0x2000u * (y % 4) + 80u * (y / 4);
        for (int x = 0; x < 80; ++x)
            if (fb[line + x] != 0xFF) return false;
    }
    return true;
}

TEST(ConfigGraphics, EveryAdapterGetsTheLightScreenWith22Rows)
{
    // clang-format off
    const Case cases[] = {
        {1, -1, 0xB800, 400, 0}, {2, 0x12, 0xA000, 480, 4}, {3, 0x10, 0xA000, 350, 4},
        {4, 0x0F, 0xA000, 350, 0}, {9, 0x06, 0xB800, 400, 0}, {10, 0x16, 0xB800, 400, 0},
        {11, 0x09, 0xB800, 400, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        pc::BootOptions options;
        pc::Machine* m = pc::boot_in_process(options);
        ASSERT_NE(m, nullptr);
        shared::invert_mask = 0;
        tepu::enter_config_graphics(c.type);

        const pc::VideoState& v = m->video;
        if (c.mode < 0) {
            EXPECT_EQ(v.herc_mode, 0x9E) << c.type;
            EXPECT_EQ(v.crtc[0], 0x31) << c.type;
        } else {
            EXPECT_EQ(v.mode, c.mode) << c.type;
        }
        EXPECT_EQ(shared::text_rows, 22) << c.type;
        EXPECT_EQ(shared::last_row, 23) << c.type;
        EXPECT_EQ(shared::invert_mask, 0xFF) << c.type;
        EXPECT_TRUE(screen_is_light(c)) << c.type;
        EXPECT_EQ(v.overscan, c.overscan) << c.type;
        EXPECT_EQ(v.palette[0], c.overscan ? 1 : 0) << c.type;
        EXPECT_EQ(v.port_3df, c.type == 10 ? 0xBE : 0) << c.type;
    }
}

// The help-line box with its help line, as the screen shows it on every adapter:
// its bottom edge and the lowest line of its shadow are among the lines shown.
TEST(ConfigGraphics, TheHelpLineBoxShowsItsEdgeAndShadowOnEveryAdapter)
{
    const int lines_shown[12] = {0, 400, 480, 350, 350, 400, 400, 400, 400, 400, 400, 400};
    auto picture = std::make_unique<pc::Screen>();
    for (uint16_t type = 1; type <= 11; ++type) {
        SCOPED_TRACE(type);
        pc::BootOptions options;
        pc::Machine* m = pc::boot_in_process(options);
        ASSERT_NE(m, nullptr);
        ASSERT_TRUE(screen_test::load_real_fonts());
        tepu::enter_config_graphics(type);
        tepu::open_help_box();
        tepu::show_help_line(0);
        pc::render_screen(*m, picture.get(), false);
        std::string path = std::string(KEVO_SNAPSHOT_DIR) + "/help_line_box_" + std::to_string(type) + ".png";
        ASSERT_EQ(pc::save_png(*picture, path.c_str()), 1);
        ASSERT_EQ(picture->height, lines_shown[type]);
        // Dark dots of a line between two dots; the screen is light, the ink dark.
        auto dark = [&](int y, int from, int to) {
            int n = 0;
            for (int x = from; x < to; ++x) n += (picture->pixels[y * 640 + x] >> 16 & 0xFF) < 0x80;
            return n;
        };
        // The box spans dots 24 to 615 and 8 rows of 4 lines; its shadow reaches 8 dots
        // further right and 8 lines further down.
        const int top = 4 * tepu::help_box_row(), bottom = top + 31, shadow = bottom + 8;
        ASSERT_LT(shadow, picture->height);
        EXPECT_EQ(top, type == 3 || type == 4 ? 308 : 320);
        EXPECT_EQ(dark(top, 24, 616), 592);
        EXPECT_EQ(dark(bottom, 24, 616), 592);
        EXPECT_GT(dark(shadow, 32, 624), 250);  // the halftone, every other dot
        EXPECT_EQ(dark(shadow, 24, 32), 0);
        if (shadow + 1 < picture->height) { EXPECT_EQ(dark(shadow + 1, 0, 640), 0); }
        // The help line lies inside the box.
        int text = 0;
        for (int y = top + 1; y < bottom; ++y) text += dark(y, 25, 615);
        EXPECT_GT(text, 300);
    }
}

}  // namespace
