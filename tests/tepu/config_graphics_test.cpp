// The configuration maker's own graphics set-up: 22 text rows on every adapter, the
// whole screen light, the red border on EGA and VGA, the adapters' extra steps.
#include <gtest/gtest.h>

#include "adapter.h"
#include "adapter_dialog.h"
#include "dospc.h"
#include "machine/boot.h"
#include "raster.h"

namespace {

struct Case {
    uint16_t type;
    int mode;            // BIOS mode, or -1 for the Hercules registers
    uint32_t segment;    // frame buffer
    int lines;           // lines the adapter shows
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
    const Case cases[] = {
        {1, -1, 0xB800, 400, 0}, {2, 0x12, 0xA000, 480, 4}, {3, 0x10, 0xA000, 350, 4},
        {4, 0x0F, 0xA000, 350, 0}, {9, 0x06, 0xB800, 400, 0}, {10, 0x16, 0xB800, 400, 0},
        {11, 0x09, 0xB800, 400, 0},
    };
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

}  // namespace
