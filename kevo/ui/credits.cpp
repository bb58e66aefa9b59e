/*
 * Draws a box of fixed text lines, waits for one key, discards it and closes the box; if the box
 * cannot be opened, it returns at once.
 */
#include "ui/credits.h"

#include "boxes.h"
#include "draw_text.h"
#include "input/key_reader.h"
#include "johab_literal.h"
#include "raster.h"

namespace kevo {

void show_credits()
{
    uint8_t* box = shared::open_box(20, 27, 39, 34);
    if (!box) return;
    shared::draw_text(192, 118, JOHAB("  만든 곳 : 케보 글틀 모임"));
    shared::draw_text(192, 138, JOHAB("지은이 : 케보를 함께 만든 사람들"));
    shared::draw_text(192, 158, JOHAB("   생각은 빠르게 글은 바르게"));
    shared::draw_text(192, 178, JOHAB("   한 글자 한 글자 정성껏"));
    shared::draw_text(192, 198, JOHAB("   케보 2.2판 VGA/EGA/HGC 용"));
    shared::draw_text(192, 214, JOHAB("      펴낸 날 : 1992년 3월"));
    // The shading, dimming and inverting change cells already on the screen, so they must follow
    // the text.
    shared::shade_cells(208, 118, 27);
    shared::dim_cells(184, 138, 33);
    shared::dim_cells(208, 198, 27);
    shared::invert_cells(208, 198, 27);
    read_key(read_plain);
    shared::close_box(20, 27, box);
}

}  // namespace kevo
