/*
 * Draws random lines and a boxed banner, each cut short by a waiting key. play_start_animation
 * leaves that key in the buffer, so a show_start_banner called right after it closes at once and
 * flushes the key.
 */
#include "ui/start_pictures.h"

#include <cstdint>

#include "adapter.h"
#include "boxes.h"
#include "dospc.h"
#include "draw_text.h"
#include "johab_literal.h"
#include "random.h"
#include "raster.h"

namespace kevo {

void play_start_animation()
{
    for (int i = 0; i < 500 && !shared::key_waiting(); ++i) {
        int32_t y = int32_t(shared::next_random()) * (shared::text_rows * 17) / 32767;
        // A draw of 16384 gives 16384 * 640 / 32767 = 320, the middle column; the product needs 32
        // bits.
        int32_t x = int32_t(shared::next_random()) * 640 / 32767;
        if (x > 639) x = 639;  // the largest draw would land one dot past the line
        shared::draw_line(320, 191, uint16_t(x), uint16_t(y));
    }
}

constexpr uint16_t banner_col = 20, banner_row = 108 / 4;

// The caller owns the returned block and gives it back through close_box with the same column and
// row.
uint8_t* open_start_banner(int hanja_font_open, int dictionary_loaded)
{
    uint8_t* saved = shared::open_box(banner_col, banner_row, 39, 136 / 4);
    if (!saved) return nullptr;
    shared::draw_text(192, 118, JOHAB("   케보 2.1판 VGA/EGA/HGC 용"));
    shared::shade_cells(208, 118, 27);
    shared::draw_text(248, 148, "  (c) KEVO Team ");
    shared::invert_cells(248, 148, 16);
    shared::draw_formatted(192, 178, JOHAB("\xD4\x87한자폰트 : %s"),
                           hanja_font_open ? JOHAB("사용가능\xD4\x8E") : JOHAB("사용불능"));
    shared::draw_formatted(192, 198, JOHAB("\xD4\x87한자사전 : %s"),
                           dictionary_loaded ? JOHAB("사용가능\xD4\x8D") : JOHAB("사용불능"));
    return saved;
}

void show_start_banner(int hanja_font_open, int dictionary_loaded)
{
    uint8_t* saved = open_start_banner(hanja_font_open, dictionary_loaded);
    if (!saved) return;
    for (int i = 0; i < 50 && !shared::key_waiting(); ++i) dos::wait_ms(20);
    shared::close_box(banner_col, banner_row, saved);
    dos::key_flush();
}

}  // namespace kevo
