#include "editor/hanja_conversion.h"

#include "boxes.h"
#include "buffer/redraw_flags.h"
#include "buffer/text_buffer.h"
#include "buffer/undo_log.h"
#include "char_classes.h"
#include "draw_text.h"
#include "far_block.h"
#include "johab_literal.h"
#include "raster.h"
#include "widgets/grid_chooser.h"

namespace kevo {

namespace {

constexpr uint16_t box_col = 232 / 8, box_row = 112 / 4;

uint16_t word_at(const uint8_t* area, int index) { return uint16_t(area[2 * index] | area[2 * index + 1] << 8); }

uint16_t record_key(int k) { return word_at(dict_syllables, 2 * k); }
uint16_t record_start(int k) { return word_at(dict_syllables, 2 * k + 1); }

// The picker's items in the grid chooser's slots.
char items[hanja_picker_max][grid_slot];

}  // namespace

void release_dictionary()
{
    shared::release_block(&dict_syllables);
    shared::release_block(&dict_hanja);
}

int hanja_candidates(const uint8_t* p, uint16_t list[hanja_picker_max])
{
    if (!dict_syllables || !dict_hanja || !is_pair(p) || shared::is_hanja_code(p[0])) return 0;
    uint16_t key = uint16_t(p[0] << 8 | p[1]);
    int k = 0;
    while (k < dict_records && record_key(k) < key) ++k;
    // The last record only closes the run before it; a dictionary whose
    // closing key matches has nothing to offer for it.
    if (k >= dict_records - 1 || record_key(k) != key) return 0;
    int end = record_start(k + 1);
    if (end > dict_hanja_count) end = dict_hanja_count;
    int n = 0;
    list[n++] = key;
    for (int i = record_start(k); i < end && n < hanja_picker_max; ++i) {
        uint16_t h = word_at(dict_hanja, i);
        // A number beyond the 32 code rows has no 2-byte code.
        if (h / 188 < 32) list[n++] = hanja_code(h);
    }
    return n > 1 ? n : 0;
}

uint16_t hanja_lookup(const uint8_t* p)
{
    uint16_t list[hanja_picker_max];
    int count = hanja_candidates(p, list);
    if (count == 0) return 0;
    for (int i = 0; i < count; ++i) {
        items[i][0] = char(list[i] >> 8);
        items[i][1] = char(list[i] & 0xFF);
        items[i][2] = 0;
    }
    uint8_t* saved = shared::open_box(box_col, box_row, 168 / 8, 172 / 4);
    if (!saved) return 0;
    shared::draw_line(233, 130, 398, 130);
    shared::draw_text(280, 114, JOHAB("한자 사전"));
    // The picker always starts on the first Hanja; the file list keeps its place.
    int top = grid_top, pos = grid_pos, width = cell_width;
    grid_top = 0, grid_pos = 1, cell_width = 3;
    int chosen = grid_choose(240, 136, &items[0][0], count, 0);
    grid_top = top, grid_pos = pos, cell_width = width;
    shared::close_box(box_col, box_row, saved);
    return chosen < 0 ? 0 : list[chosen];
}

void convert_to_hanja()
{
    if (uint16_t code = hanja_lookup(edit.cursor)) {
        note_overwrite(edit.cursor, 2);
        edit.cursor[0] = uint8_t(code >> 8);
        edit.cursor[1] = uint8_t(code);
        mark_changed();
        redraw_flags |= redraw_cursor_row;
    }
    cursor_right();
}

}  // namespace kevo
