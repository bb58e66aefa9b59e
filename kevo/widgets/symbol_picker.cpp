/*
 * Lets the user pick a symbol from a grid whose cells are prepared during compilation. The grid
 * chooser keeps its position in global variables, so choose_symbol swaps in its own and puts the
 * previous ones back afterwards.
 */
#include "widgets/symbol_picker.h"

#include "boxes.h"
#include "draw_text.h"
#include "johab_literal.h"
#include "raster.h"
#include "widgets/grid_chooser.h"

namespace kevo {

namespace {

constexpr int symbol_count = 127;
constexpr uint16_t first_symbol = 0xD480;
constexpr uint16_t box_col = 232 / 8, box_row = 112 / 4;

// The picker's own place in the grid, apart from the file list's.
int picker_top = 0, picker_pos = 0;

struct SymbolItems {
    char slots[symbol_count][grid_slot];
};

constexpr SymbolItems make_items()
{
    SymbolItems items{};
    for (int i = 0; i < symbol_count; ++i) {
        uint16_t code = uint16_t(first_symbol + i);
        // Lead byte first, as Johab text is stored; the rest of the slot stays zero. Symbol 5 is
        // 0xD485, stored as D4 85.
        items.slots[i][0] = char(code >> 8);
        items.slots[i][1] = char(code & 0xFF);
    }
    return items;
}
constexpr SymbolItems symbol_items = make_items();

}  // namespace

uint16_t choose_symbol()
{
    uint8_t* saved = shared::open_box(box_col, box_row, 168 / 8, 172 / 4);
    if (!saved) return 0;
    shared::draw_line(233, 130, 398, 130);
    shared::draw_text(280, 114, JOHAB("그림 찾기"));
    int top = grid_top, pos = grid_pos, width = cell_width;
    grid_top = picker_top, grid_pos = picker_pos, cell_width = 3;
    int k = grid_choose(240, 136, &symbol_items.slots[0][0], symbol_count, 0);
    // Keep the picker's place before restoring the globals, or it would be lost.
    picker_top = grid_top, picker_pos = grid_pos;
    grid_top = top, grid_pos = pos, cell_width = width;
    shared::close_box(box_col, box_row, saved);
    return k < 0 ? 0 : uint16_t(first_symbol + k);
}

}  // namespace kevo
