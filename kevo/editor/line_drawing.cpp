#include "editor/line_drawing.h"

#include "boxes.h"
#include "buffer/redraw_flags.h"
#include "buffer/text_buffer.h"
#include "buffer/undo_log.h"
#include "char_classes.h"
#include "delay.h"
#include "display/document_view.h"
#include "display/status_line.h"
#include "dospc.h"
#include "draw_text.h"
#include "hangul/keyboard_layouts.h"
#include "input/key_reader.h"
#include "johab_literal.h"
#include "raster.h"
#include "tools/help_viewer.h"
#include "widgets/hot_keys.h"
#include "widgets/menus.h"
#include "widgets/message_boxes.h"
#include "widgets/pop_up_list.h"

namespace kevo {

namespace {

using shared::symbol_lead;
constexpr int box_count = shared::last_box_trail - shared::first_box_trail + 1;
constexpr uint8_t presence = 0x0F;

// The strokes of each box character, north, south, east and west:
// 0 none, 1 single, 2 double.
// clang-format off
constexpr const char* stroke_digits[box_count] = {
    "1100", "1101", "1102", "2201", "0201", "0102", "2202", "2200", "0202", "2002",  // B3..BC
    "2001", "1002", "0101", "1010", "1011", "0111", "1110", "0011", "1111", "1120",  // BD..C6
    "2210", "2020", "0220", "2022", "0222", "2220", "0022", "2222", "1022", "2011",  // C7..D0
    "0122", "0211", "2010", "1020", "0120", "0210", "2211", "1122", "1001", "0110",  // D1..DA
};
// clang-format on

struct Strokes {
    uint8_t bits[box_count];
};

// The strokes as connection bits: presence per direction, double at << 4.
constexpr Strokes make_strokes()
{
    constexpr uint8_t order[4] = {dir_north, dir_south, dir_east, dir_west};
    Strokes s{};
    for (int i = 0; i < box_count; ++i)
        for (int j = 0; j < 4; ++j) {
            char w = stroke_digits[i][j];
            if (w != '0') s.bits[i] |= order[j];
            if (w == '2') s.bits[i] |= uint8_t(order[j] << 4);
        }
    return s;
}
constexpr Strokes strokes = make_strokes();

// The box code of each shape (a set of directions) and weight index
// (0 single, 1 horizontal double, 2 vertical double, 3 both); 0 = blank.
// clang-format off
constexpr uint8_t line_chars[16][4] = {
    {0, 0, 0, 0},                  // empty
    {0xC4, 0xCD, 0xC4, 0xCD},      // E
    {0xC4, 0xCD, 0xC4, 0xCD},      // W
    {0xC4, 0xCD, 0xC4, 0xCD},      // E+W
    {0xB3, 0xB3, 0xBA, 0xBA},      // S
    {0xDA, 0xD5, 0xD6, 0xC9},      // E+S
    {0xBF, 0xB8, 0xB7, 0xBB},      // W+S
    {0xC2, 0xD1, 0xD2, 0xCB},      // E+W+S
    {0xB3, 0xB3, 0xBA, 0xBA},      // N
    {0xC0, 0xD4, 0xD3, 0xC8},      // E+N
    {0xD9, 0xBE, 0xBD, 0xBC},      // W+N
    {0xC1, 0xCF, 0xD0, 0xCA},      // E+W+N
    {0xB3, 0xB3, 0xBA, 0xBA},      // N+S
    {0xC3, 0xC6, 0xC7, 0xCC},      // E+N+S
    {0xB4, 0xB5, 0xB6, 0xB9},      // W+N+S
    {0xC5, 0xD8, 0xD7, 0xCE},      // all four
};
// clang-format on

// The connection bits of the pair at p, 0 unless it is a box character.
uint8_t strokes_at(const uint8_t* p)
{
    if (p[0] != symbol_lead || !shared::is_box_trail(p[1])) return 0;
    return strokes.bits[p[1] - shared::first_box_trail];
}

// The stroke that leaves a neighbour towards the cursor's cell, as the
// connection bits of the cell in direction `to`.
uint8_t joined(const uint8_t* neighbour, uint8_t from, uint8_t to)
{
    uint8_t s = strokes_at(neighbour);
    uint8_t m = 0;
    if (s & from) m |= to;
    if (s & (from << 4)) m |= uint8_t(to << 4);
    return m;
}

uint16_t byte_column() { return uint16_t(edit.horizontal_offset + edit.cursor_column); }

uint16_t cursor_line() { return uint16_t(edit.top_line + edit.cursor_row); }

// The pair at byte column col of the line at line, or null when the line
// is shorter.
const uint8_t* cell_of(uint8_t* line, uint16_t col) { return line_length(line) > col ? line + col : nullptr; }

// The connection set of the cell under the cursor from its four neighbours.
uint8_t neighbours()
{
    uint8_t* c = edit.cursor;
    uint16_t col = byte_column();
    uint8_t m = 0;
    if (cursor_line() > 0)
        if (const uint8_t* above = cell_of(lines_back(edit.line_start, 1), col))
            m |= joined(above, dir_south, dir_north);
    if (cursor_line() < edit.line_count)
        if (const uint8_t* below = cell_of(lines_forward(edit.line_start, 1), col))
            m |= joined(below, dir_north, dir_south);
    if (col >= 2) m |= joined(c - 2, dir_east, dir_west);
    if (c + 2 < edit.text_end) m |= joined(c + 2, dir_west, dir_east);
    return m;
}

uint8_t opposite(uint8_t d)
{
    switch (d) {
    case dir_east: return dir_west;
    case dir_west: return dir_east;
    case dir_south: return dir_north;
    default: return dir_south;
    }
}

// Inserts n spaces at p (the cursor's byte or the one behind it); 0 when
// the buffer is full.
int pad_at(uint8_t* p, uint16_t n)
{
    uint8_t* c = edit.cursor;
    edit.cursor = p;
    int ok = open_gap(n, ' ');
    edit.cursor = c;
    return ok;
}

int pad(uint16_t n) { return pad_at(edit.cursor, n); }

void show_line_mode()
{
    constexpr const char* texts[] = {JOHAB("<위치  이동>"), JOHAB("<선  지우기>"), JOHAB("<선  그리기>")};
    draw_status_text(16, texts[line_mode]);
}

void tone(uint32_t hz, uint16_t units)
{
    dos::speaker_on(hz);
    shared::busy_delay(units);
}

void horizontal_move(bool right)
{
    uint16_t col = byte_column();
    if (!right && col == 0) return;
    if (!draw_step(right ? dir_east : dir_west)) return;
    if (line_mode == line_move) {
        if (right)
            cursor_right();
        else
            cursor_left();
    } else {
        uint16_t target = right ? uint16_t(col + 2) : uint16_t(col >= 2 ? col - 2 : 0);
        if (col == 1) {
            tone(432, 12);
            tone(835, 9);
            dos::speaker_off();
        }
        if (!right && splits_pair(edit.line_start, target)) {
            note_overwrite(edit.line_start + target - 1, 2);
            edit.line_start[target - 1] = edit.line_start[target] = ' ';
            mark_changed();
            redraw_flags |= redraw_cursor_row;
        }
        edit.goal_column = target;
        set_column(target);
    }
    draw_step(right ? dir_west : dir_east);
}

void vertical_move(bool down)
{
    if (!down && cursor_line() == 0) return;
    if (!draw_step(down ? dir_south : dir_north)) return;
    uint16_t offset = edit.horizontal_offset;
    if (down && cursor_line() == edit.line_count) {
        uint8_t* c = edit.cursor;
        edit.cursor = edit.text_end;
        int ok = open_gap(2, byte_cr);
        edit.cursor = c;
        if (!ok) {
            redraw_flags |= redraw_cursor_row;
            return;
        }
    }
    // The cell just drawn shows before the cursor leaves its row.
    redraw_row(0);
    move_lines(down ? 1 : -1);
    // The view keeps its columns: the line is padded out to the goal below.
    uint16_t col = uint16_t(edit.cursor - edit.line_start);
    edit.horizontal_offset = offset;
    if (col >= offset && col <= offset + window_width - 2)
        edit.cursor_column = uint16_t(col - offset);
    else
        set_column(col);
    if (col < edit.goal_column) {
        if (is_pair(edit.cursor)) {
            // The goal fell inside a 2-byte code: the pen stops on its first byte,
            // and when it draws or erases the code gives way to two spaces.
            if (line_mode != line_move) {
                note_overwrite(edit.cursor, 2);
                edit.cursor[0] = edit.cursor[1] = ' ';
                mark_changed();
                redraw_flags |= redraw_cursor_row;
                edit.goal_column = uint16_t(col + 1);
                set_column(edit.goal_column);
            }
        } else {
            if (!pad(uint16_t(edit.goal_column - col))) return;
            set_column(edit.goal_column);
        }
    }
    draw_step(down ? dir_north : dir_south);
}

struct PickerItems {
    char slots[4][15];
};

constexpr PickerItems make_picker_items()
{
    constexpr uint8_t samples[4][5] = {
        {0xDA, 0xC4, 0xC2, 0xC4, 0xBF},
        {0xD5, 0xCD, 0xD1, 0xCD, 0xB8},
        {0xD6, 0xC4, 0xD2, 0xC4, 0xB7},
        {0xC9, 0xCD, 0xCB, 0xCD, 0xBB},
    };
    PickerItems items{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 5; ++j) {
            items.slots[i][2 * j] = char(symbol_lead);
            items.slots[i][2 * j + 1] = char(samples[i][j]);
        }
    return items;
}
constexpr PickerItems picker_items = make_picker_items();

constexpr uint16_t picker_x = 528, picker_y = 200;
constexpr uint16_t list_x = 530, list_y = 222;

// The item whose row the bar covers: the bar's dots left of the samples.
int item_under_bar(int count)
{
    for (int i = 0; i < count; ++i) {
        uint8_t b = shared::frame_buffer()[shared::line_offset(uint16_t(list_y + 16 * i)) + list_x / 8];
        if (((b ^ shared::invert_mask) & 0x0F) == 0x0F) return i + 1;
    }
    return 1;
}

}  // namespace

int choose_line_style()
{
    pending_key = 0;
    uint8_t* saved = shared::open_box(picker_x / 8, picker_y / 4, 96 / 8, 88 / 4);
    if (!saved) return 1;
    shared::draw_text(536, 203, JOHAB("선 고르기"));
    shared::draw_line(529, 220, 622, 220);
    shared::draw_items(536, list_y, 4, &picker_items.slots[0][0], nullptr);
    uint16_t width = bar_width;
    bar_width = 92;
    int item = 2 * line_style.vertical_double + line_style.horizontal_double + 1;
    int c;
    for (;;) {
        c = track_list(list_x, list_y, item, 4);
        if (c != shared::cancelled || pending_key != key::alt_l) break;
        // Alt-L has no meaning here: the bar goes on from where it stands.
        pending_key = 0;
        item = item_under_bar(4);
        shared::invert_bar(list_x, uint16_t(list_y + 16 * (item - 1)), bar_width);
    }
    bar_width = width;
    shared::close_box(picker_x / 8, picker_y / 4, saved);
    if (c != shared::cancelled) {
        line_style.vertical_double = uint8_t((c - 1) / 2);
        line_style.horizontal_double = uint8_t((c - 1) % 2);
    }
    return pending_key == 0;
}

namespace {

// Runs one key of the mode; 0 when the mode is to end.
int line_key(uint16_t k)
{
    switch (k) {
    case key::esc: return 0;
    case key::space:
        line_mode = uint16_t((line_mode + 1) % 3);
        show_line_mode();
        return 1;
    case '1':
    case '2':
    case '3':
    case '4': {
        int n = k - '1';
        line_style.horizontal_double = uint8_t(n & 1);
        line_style.vertical_double = uint8_t(n >= 2);
        return 1;
    }
    case key::f1: show_help(help_line_drawing); return 1;
    case key::home:
        edit.goal_column = 0;
        set_column(0);
        return 1;
    case key::end:
        edit.goal_column = line_length(edit.line_start);
        set_column(edit.goal_column);
        return 1;
    case key::left: horizontal_move(false); return 1;
    case key::right: horizontal_move(true); return 1;
    case key::up: vertical_move(false); return 1;
    case key::down: vertical_move(true); return 1;
    case key::alt_l: return choose_line_style();
    default:
        if (is_menu_hotkey(k)) {
            pending_key = k;
            return 0;
        }
        shared::error_beep();
        return 1;
    }
}

}  // namespace

uint8_t choose_line_char(uint8_t d)
{
    uint8_t m = neighbours();
    bool draw = line_mode == line_draw;
    uint8_t away = opposite(d);
    int b;
    if (d == dir_east || d == dir_west) {
        b = draw ? line_style.horizontal_double : (m & (away << 4)) ? 1 : 0;
        uint8_t v = m & 0xCC;
        if (v == 0x44 || v == 0x88 || v == 0xCC) b += 2;
        if (v == 0x4C || v == 0x8C) b += 2 * line_style.vertical_double;
    } else {
        b = draw ? 2 * line_style.vertical_double : (m & (away << 4)) ? 2 : 0;
        uint8_t h = m & 0x33;
        if (h == 0x11 || h == 0x22 || h == 0x33) b += 1;
        if (h == 0x13 || h == 0x23) b += line_style.horizontal_double;
    }
    uint8_t x = draw ? uint8_t((m | d) & presence) : uint8_t(m & presence & ~d);
    // A lone stroke left by the eraser is no line.
    bool lone = x == dir_east || x == dir_west || x == dir_south || x == dir_north;
    if (!draw && lone) return ' ';
    uint8_t code = line_chars[x][b];
    return code ? code : ' ';
}

int draw_step(uint8_t d)
{
    uint8_t* c = edit.cursor;
    // Lines grow with spaces so that the pen's cell is two bytes wide.
    if (at_line_end(c)) {
        if (!pad(2)) return 0;
    } else if (at_line_end(c + 1)) {
        // Behind the character under the cursor, which keeps its column.
        if (!pad_at(c + 1, 1)) return 0;
    }
    if (line_mode == line_move) return 1;
    note_overwrite(c, !is_pair(c) && is_pair(c + 1) ? 3 : 2);
    if (!is_pair(c) && is_pair(c + 1)) c[2] = ' ';
    uint8_t ch = choose_line_char(d);
    c[0] = ch == ' ' ? ' ' : symbol_lead;
    c[1] = ch;
    keep_marks_whole(c, c + 2);
    mark_changed();
    redraw_flags |= redraw_cursor_row;
    return 1;
}

void line_drawing_mode()
{
    uint8_t hangul = hangul_mode;
    hangul_mode = 0;
    line_mode = line_draw;
    show_line_mode();
    edit.goal_column = byte_column();
    // Every key of the mode, a stroke of the pen above all, is a change of its own.
    for (;;) {
        uint16_t k = read_key(read_document);
        begin_change(change_alone);
        if (!line_key(k)) break;
    }
    hangul_mode = hangul;
    show_input_mode();
}

int lines_to_ascii()
{
    if (ask_yes_no(JOHAB(" 정말 바꿀까요 ? ")) != 'Y') return 0;
    // Replacement bytes by the stroke set: 1 west, 2 east, 4 north, 8 south.
    constexpr const char* ascii[16] = {nullptr, nullptr, nullptr, "--", nullptr, "+ ", "+-", "*-",
                                       nullptr, "+ ",    "+-",    "*-", "| ",    "* ", "*-", "+-"};
    int found = 0;
    for (uint8_t* p = edit.text_start; p < edit.text_end;) {
        if (uint8_t m = strokes_at(p)) {
            int s = ((m & dir_west) ? 1 : 0) | ((m & dir_east) ? 2 : 0) | ((m & dir_north) ? 4 : 0) |
                    ((m & dir_south) ? 8 : 0);
            if (ascii[s]) {
                note_overwrite(p, 2);
                p[0] = uint8_t(ascii[s][0]);
                p[1] = uint8_t(ascii[s][1]);
                found = 1;
            }
            p += 2;
        } else {
            p += is_pair(p) ? 2 : 1;
        }
    }
    if (found) {
        mark_changed();
        redraw_flags = redraw_all;
    }
    return found;
}

}  // namespace kevo
