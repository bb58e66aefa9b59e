/*
 * Shows a list as a page of cells and moves an inverted bar over it until Enter or ESC. The
 * position is the pair grid_top and grid_pos, whose sum is the index of the chosen item; both
 * outlive the call. grid_choose takes the bar off, lets move change the pair and redraws the page
 * only when grid_top changed. A scroll in move may leave grid_pos past the end of the list, and
 * keep_on_item then brings it back before the bar is drawn again.
 */
#include "widgets/grid_chooser.h"

#include "boxes.h"
#include "draw_text.h"
#include "input/key_reader.h"
#include "raster.h"
#include "widgets/hot_keys.h"

namespace kevo {

namespace {

constexpr int last_row_start = grid_page - grid_columns;  // the first cell of the page's last row
constexpr int first_row_end = grid_columns - 1;           // the last cell of the page's first row

// With 13-character cells a column is (13 + 2) * 8 = 120 dots wide: cell 5 lies at x + 120, y +
// 16.
uint16_t cell_x(uint16_t x, int i) { return uint16_t(x + (i % grid_columns) * (cell_width + 2) * 8); }
uint16_t cell_y(uint16_t y, int i) { return uint16_t(y + (i / grid_columns) * 16); }

void draw_page(uint16_t x, uint16_t y, const char* items, int count)
{
    for (int i = 0; i < grid_page; ++i) {
        uint16_t cx = cell_x(x, i), cy = cell_y(y, i);
        shared::fill_area(cx / 8, cy / 4, uint16_t(cell_width + 1), 4, shared::invert_mask);
        if (grid_top + i < count) shared::draw_text(uint16_t(cx + 8), cy, items + (grid_top + i) * grid_slot);
    }
}

void toggle_bar(uint16_t x, uint16_t y)
{
    // A second inversion restores the picture, so grid_pos may change only while the bar is off.
    shared::invert_bar(uint16_t(cell_x(x, grid_pos) + 5), cell_y(y, grid_pos), uint16_t(cell_width * 8 + 6));
}

int last_shown(int count) { return (count - grid_top < grid_page ? count - grid_top : grid_page) - 1; }

// Moves the cursor up by whole rows in its column until it is on an item.
void keep_on_item(int count)
{
    int last = last_shown(count);
    while (grid_pos > last) grid_pos -= grid_columns;
    // Stepping by 4 can overshoot a single short row: with last 1, cell 3 goes to -1 and ends on
    // 1.
    if (grid_pos < 0) grid_pos = last;
}

// The grid's answer to one key: the new top and cursor.
void move(uint16_t key, const char* items, int count, int unsearched)
{
    int last = last_shown(count);
    bool more = grid_top + grid_page < count;
    switch (key) {
    case key::right:
    case key::space:
        if (++grid_pos > last) {
            if (last == grid_page - 1 && more) {
                // The next item would be cell 36 of the old page; with the page one row further
                // on, it is cell 32.
                grid_top += grid_columns;
                grid_pos = last_row_start;
            } else {
                grid_pos = last;
            }
        }
        break;
    case key::left:
    case key_toggle_hangul:
        if (--grid_pos < 0) {
            if (grid_top >= grid_columns) {
                grid_top -= grid_columns;
                grid_pos = first_row_end;
            } else {
                grid_pos = 0;
            }
        }
        break;
    case key::down:
        if (grid_pos + grid_columns <= last)
            grid_pos += grid_columns;
        else if (more)
            grid_top += grid_columns;
        break;
    case key::up:
        if (grid_pos - grid_columns >= 0)
            grid_pos -= grid_columns;
        else if (grid_top >= grid_columns)
            grid_top -= grid_columns;
        break;
    case key::home: grid_top = grid_pos = 0; break;
    case key::end:
        if (more) {
            // For 50 items this gives grid_top 50 - 2 - 32 = 16 and grid_pos 2 + 32 - 1 = 33,
            // together 49, the last index.
            grid_top = count - count % grid_columns - last_row_start;
            grid_pos = count % grid_columns + last_row_start - 1;
        } else {
            grid_pos = last;
        }
        break;
    case key::pg_up:
        if (grid_top > 0)
            grid_top = grid_top > grid_page ? grid_top - grid_page : 0;
        else
            grid_pos %= grid_columns;
        break;
    case key::pg_dn:
        // A full page is skipped only if the cursor's column still has an item there, otherwise
        // one row less: with 37 items and grid_top 0, column 0 moves to top 36 but column 1 to top
        // 32.
        if (more)
            grid_top += grid_top + grid_page + grid_pos % grid_columns >= count ? last_row_start : grid_page;
        else if (grid_pos % grid_columns <= last)
            grid_pos = grid_pos % grid_columns + (last - grid_pos % grid_columns) / grid_columns * grid_columns;
        break;
    default: {
        if (key == 0 || key > 0xFF) break;
        // Only the typed letter is raised to upper case, so an item that starts with a small
        // letter is not found.
        int letter = key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
        int found = first_letter_search(letter, items, grid_top + grid_pos, count - unsearched);
        if (found < 0) break;
        if (found >= grid_top && found < grid_top + grid_page) {
            grid_pos = found - grid_top;
        } else {
            grid_top = found - found % grid_columns;
            grid_pos = found % grid_columns;
        }
    }
    }
}

}  // namespace

int first_letter_search(int key, const char* items, int current, int n)
{
    auto first_byte = [&](int i) { return uint8_t(items[i * grid_slot]); };
    // From the last searched item, or from an unsearched one, nothing follows to try, so the whole
    // range is searched from 0.
    if (current + 1 >= n) {
        for (int i = 0; i < n; ++i)
            if (first_byte(i) == key) return i;
        return -1;
    }
    // current itself is not compared: if it is the only match, the answer is -1 and the bar stays.
    for (int i = current + 1; i < n; ++i)
        if (first_byte(i) == key) return i;
    for (int i = 0; i < current; ++i)
        if (first_byte(i) == key) return i;
    return -1;
}

int grid_choose(uint16_t x, uint16_t y, const char* items, int count, int unsearched)
{
    if (count <= 0) return -1;
    // A state left by a longer list must still point at an item.
    if (grid_top >= count) grid_top = (count - 1) / grid_columns * grid_columns;
    keep_on_item(count);
    draw_page(x, y, items, count);
    for (;;) {
        toggle_bar(x, y);
        uint16_t key = read_key(read_plain);
        if (key == key::enter) {
            toggle_bar(x, y);
            return grid_top + grid_pos;
        }
        if (key == key::esc) {
            toggle_bar(x, y);
            return -1;
        }
        toggle_bar(x, y);
        int top = grid_top;
        move(key, items, count, unsearched);
        if (grid_top != top) {
            draw_page(x, y, items, count);
            keep_on_item(count);
        }
    }
}

}  // namespace kevo
