// Whole screens drawn with the real fonts, compared with reviewed snapshots.
// KEVO_UPDATE_GOLDEN=1 writes the snapshots anew into the source tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "boxes.h"
#include "draw_text.h"
#include "far_block.h"
#include "frontend/frontend.h"
#include "hanja_glyphs.h"
#include "johab_glyphs.h"
#include "johab_literal.h"
#include "machine/machine_state.h"
#include "random.h"
#include "raster.h"
#include "screen_fixture.h"
#include "ui/start_pictures.h"

namespace {

using screen_test::BootedScreen;

// Draws mixed text in a chosen Hangul font; bytes below 0x80 are single characters in English font
// 0. The loop step moves x before p, because both steps depend on the byte just drawn. Codes must
// come in whole pairs: after a lone lead byte the step of two would jump over the terminating
// zero.
void draw_hangul_line(uint16_t y, int font, const char* text)
{
    uint16_t x = 0;
    for (auto p = reinterpret_cast<const uint8_t*>(text); *p;
         x = uint16_t(x + (*p < 0x80 ? 8 : 16)), p += *p < 0x80 ? 1 : 2)
        if (*p < 0x80)
            shared::draw_english_glyph(x, y, *p, 0);
        else
            shared::draw_hangul_glyph(x, y, p[0], p[1], font, 2);
}

// Hangul in the three fonts, Hanja, English in the six fonts, control, high
// and special glyphs, a box with its shadow over text, and the cell effects.
void draw_sample_screen()
{
    const char* hangul = JOHAB("한글 가각고과 뷁 힣 읽어보기 다람쥐 헌 쳇바퀴에 타고파 꽃잎 닭 삶");
    for (int f = 0; f < 3; ++f) draw_hangul_line(uint16_t(16 * f), f, hangul);
    uint16_t x = 0;
    // A step of 97 spreads the 40 samples over high bytes 0xE0-0xF4. The last % 78 keeps the low
    // byte within 0x31-0x7E: n = 2 gives 194, so high byte 0xE1 and low byte 0x31 + 6 = 0x37.
    for (int n = 0; n < 40; ++n, x = uint16_t(x + 16))
        shared::draw_hanja_glyph(x, 48, uint8_t(0xE0 + n * 97 / 188), uint8_t(0x31 + n * 97 % 188 % 78), 2);
    const char* english = "The quick brown fox jumps over the lazy dog. 0123456789 {}[]<>@#$%&*";
    for (int f = 0; f < 6; ++f) {
        x = 0;
        for (const char* p = english; *p; ++p, x = uint16_t(x + 8))
            shared::draw_english_glyph(x, uint16_t(64 + 16 * f), uint8_t(*p), f);
    }
    for (int c = 0; c < 32; ++c) shared::draw_control_glyph(uint16_t(8 * c), 160, uint8_t(c));
    // The 48 cells fill the line after the 32 control glyphs, and c * 8 / 3 spreads them over
    // codes 0x80-0xFD.
    for (int c = 0; c < 48; ++c) shared::draw_english_glyph(uint16_t(256 + 8 * c), 160, uint8_t(0x80 + c * 8 / 3), 0);
    for (int k = 0; k < 40; ++k) shared::draw_symbol_glyph(uint16_t(16 * k), 176, uint8_t(0x80 + k), 2);
    for (int k = 0; k < 40; ++k) shared::draw_symbol_glyph(uint16_t(16 * k), 192, uint8_t(0xB0 + k % 48), 2);
    shared::draw_text(0, 208, JOHAB("글자 칸: 보통 반전 흐리게 음영 \xD4\x87 \xE0\x31\xE0\x32 End"));
    // The three effects must line up with the words drawn above: columns 14-17, 19-24 and 26-29. A
    // change to the text before them moves these positions too.
    shared::invert_cells(8 * 14, 208, 4);
    shared::dim_cells(8 * 19, 208, 6);
    shared::shade_cells(8 * 26, 208, 4);
    // The box is left open, since closing it would put back the covered screen before the snapshot
    // is taken.
    uint8_t* box = shared::open_box(30, 56, 40, 18);
    shared::draw_text(256, 234, JOHAB("상자와 그림자: 저장하기"));
    shared::draw_line(248, 254, 550, 254);
    shared::draw_text(256, 258, JOHAB("\xD4\x87 예    아니오"));
    // Dots 250-309 begin and end inside a byte, so the picture also covers the bar's partial
    // masks.
    shared::invert_bar(250, 258, 60);
    (void)box;
}

class GoldenTest : public BootedScreen {
protected:
    void check(const std::string& name)
    {
        static pc::Screen screen;
        pc::render_screen(*pc::machine(), &screen, false);
        std::string actual = std::string(KEVO_SNAPSHOT_DIR) + "/" + name + ".png";
        std::string golden = std::string(KEVO_GOLDEN_DIR) + "/" + name + ".png";
        // A failed assertion returns from check only, so the comparison is skipped while the
        // calling test goes on with its next screen.
        ASSERT_TRUE(pc::save_png(screen, actual.c_str()));
        screen_test::expect_like_golden(actual, golden);
    }
    void SetUp() override
    {
        BootedScreen::SetUp();
        // A skip here leaves SetUp and keeps the test body from running.
        if (!screen_test::load_real_fonts()) GTEST_SKIP() << "font blocks not built";
        // Hanja are drawn through this cache; without it, or without the open font file,
        // placeholders would appear and the snapshots could not match.
        shared::hanja_cache = shared::far_alloc(shared::hanja_cache_size);
        shared::reset_hanja_cache();
        shared::hanja_font_handle = screen_test::open_hanja_font(KEVO_HANJA_FONT_DIR);
        if (shared::hanja_font_handle == -1) GTEST_SKIP() << "no KEVOHJ.FNT";
    }
};

TEST_F(GoldenTest, SampleScreens)
{
    // clang-format off
    struct { const char* name; int adapter; uint8_t mask; } screens[] = {
        {"vga_black", 2, 0x00}, {"ega_white", 3, 0xFF}, {"hercules_white", 1, 0xFF},
    };
    // clang-format on
    for (auto& s : screens) {
        SCOPED_TRACE(s.name);
        enter(s.adapter, s.mask);
        draw_sample_screen();
        check(s.name);
    }
}

TEST_F(GoldenTest, StartScreen)
{
    enter(2, 0x00);
    // A fixed seed makes whatever the animation draws at random come out the same in each run.
    shared::seed_random(1234);
    kevo::play_start_animation();
    ASSERT_NE(kevo::open_start_banner(1, 1), nullptr);
    check("start_banner_vga");
}

}  // namespace
