/*
 * Shows a text file of help topics in a window over the current screen. show_help() opens the
 * file, read_help_text() loads it into one block, and run_window() then turns keys into page moves
 * or, through choose_topic(), into another topic. Topics are found by counting lines from the
 * start of the text, so the table of line numbers must match the file. Pages are drawn with the
 * document's own line drawing, which is why show_help() changes the view settings for the time of
 * the window and puts them back.
 */
#include "tools/help_viewer.h"

#include "boxes.h"
#include "buffer/text_buffer.h"
#include "config_record.h"
#include "display/document_view.h"
#include "dospc.h"
#include "draw_text.h"
#include "far_block.h"
#include "files/critical_error.h"
#include "files/file_names.h"
#include "input/key_reader.h"
#include "johab_literal.h"
#include "raster.h"
#include "widgets/errors.h"
#include "widgets/grid_chooser.h"
#include "widgets/hot_keys.h"
#include "widgets/message_boxes.h"

namespace kevo {

namespace {

// The window in grid units (columns of 8 dots, rows of 4 lines).
constexpr uint16_t box_col = 12, box_row = 12, box_width = 56, box_height = 64;

// Labels in slots of equal size, laid end to end, so that the list can be given the address of the
// first one.
struct TopicLabels {
    char slots[help_topic_count][grid_slot];
};

constexpr TopicLabels make_labels(const char* const (&labels)[help_topic_count])
{
    // Zero filling ends each label, provided it is shorter than its slot. One that overruns its
    // slot fails to compile, because topic_labels is a constant expression.
    TopicLabels t{};
    for (int i = 0; i < help_topic_count; ++i)
        for (int j = 0; labels[i][j]; ++j) t.slots[i][j] = labels[i][j];
    return t;
}

constexpr const char* label_texts[help_topic_count] = {
    JOHAB("보조 기능"), JOHAB("서류 철  "), JOHAB("특수 기능"), JOHAB("화 면    "), JOHAB("인 쇄    "),
    JOHAB("전 환    "), JOHAB("글틀 명령"), JOHAB("찾기 선택"), JOHAB("선 그리기"), JOHAB("계 산 기 "),
};
constexpr TopicLabels topic_labels = make_labels(label_texts);
// The labels are nine bytes wide: cells of that width keep the list inside the window.
constexpr int label_width = 9;

// One topic of the text: its first line, the end, and its number of lines.
struct Topic {
    // Both pointers lead into the loaded text, so a Topic must not outlive that block.
    uint8_t* start;
    uint8_t* stop;
    uint16_t lines;
};

Topic find_topic(uint8_t* text, uint8_t* end, int topic)
{
    Topic t;
    // Topics count from 1, the table from 0: topic 7 starts 96 lines down and runs for 144 - 96 =
    // 48 lines.
    t.start = lines_forward(text, help_topic_lines[topic - 1], end);
    t.stop = lines_forward(t.start, uint16_t(help_topic_lines[topic] - help_topic_lines[topic - 1]), end);
    t.lines = count_breaks(t.start, t.stop);
    // The file's last line may end without CR LF.
    if (t.stop > t.start && !(t.stop - t.start >= 2 && t.stop[-2] == byte_cr && t.stop[-1] == byte_lf)) ++t.lines;
    return t;
}

void draw_page(const Topic& t, uint16_t top)
{
    uint8_t* p = lines_forward(t.start, top, t.stop);
    for (uint16_t row = 0; row < help_page_rows; ++row) {
        uint16_t y = uint16_t(help_first_y + 16 * row);
        // Rows past the end of the topic are filled with background, which wipes what the page
        // before left there.
        if (top + row < t.lines) {
            draw_document_line(p, help_text_column, y);
            p = lines_forward(p, 1, t.stop);
        } else {
            shared::fill_area(help_text_column, uint16_t(y / 4), help_text_width, 4, shared::invert_mask);
        }
    }
}

void draw_header()
{
    // The help text is already loaded at this point, so the figure does not include the memory it
    // takes.
    shared::draw_formatted(206, 260, JOHAB("남은 기억용량은 %3ld K 입니다."), long(dos::mem_largest_free() / 1024));
    shared::shade_cells(104, 260, 54);
    if (shared::invert_mask == 0xFF) shared::invert_cells(104, 260, 54);
    shared::draw_text(198, 280, JOHAB("케보 2.2 판  VGA / EGA / HGC 용"));
    shared::invert_cells(104, 280, 54);
}

// The topic list over the page; the chosen topic (1 to 10), or 0 for ESC.
int choose_topic(int current)
{
    shared::fill_area(box_col + 1, help_first_y / 4, box_width - 2, 4 * help_page_rows, shared::invert_mask);
    shared::draw_text(256, 64, JOHAB("도움말 골라보기"));
    shared::invert_cells(256, 64, 15);
    // The list works through shared grid settings; they are saved here and put back after the
    // choice for whoever else uses them.
    int top = grid_top, pos = grid_pos, width = cell_width;
    grid_top = 0, grid_pos = current - 1, cell_width = label_width;
    int k = grid_choose(128, 104, &topic_labels.slots[0][0], help_topic_count, 0);
    grid_top = top, grid_pos = pos, cell_width = width;
    // The list counts from 0, so its -1 for a cancelled choice becomes 0.
    return k + 1;
}

// Pages through the topics until ESC.
void run_window(uint8_t* text, uint8_t* end, int topic)
{
    Topic t = find_topic(text, end, topic);
    uint16_t top = 0;
    bool drawn = false;
    uint16_t drawn_top = 0;
    for (;;) {
        // Keys that leave top as it was cause no redraw. A new topic also starts at top 0, so it
        // clears drawn to force one.
        if (!drawn || top != drawn_top) {
            draw_page(t, top);
            drawn = true;
            drawn_top = top;
        }
        uint16_t key = read_key(read_plain);
        switch (key) {
        case key::up:
        case key::pg_up: top = top > help_page_rows ? uint16_t(top - help_page_rows) : 0; break;
        case key::down:
        case key::pg_dn:
            // With 48 lines the pages start at 0, 12, 24 and 36; at 36 the test 48 < 48 fails and
            // top stays.
            if (top + help_page_rows < t.lines) top = uint16_t(top + help_page_rows);
            break;
        case key::home: top = 0; break;
        case key::end: top = t.lines > help_page_rows ? uint16_t(t.lines - help_page_rows) : 0; break;
        case key::f1:
            topic = choose_topic(topic);
            // ESC in the topic list closes the whole help window, not just the list.
            if (topic == 0) return;
            t = find_topic(text, end, topic);
            top = 0;
            drawn = false;
            break;
        case key::esc: return;
        default: break;
        }
    }
}

// The help text read whole with a zero byte behind it; its length in *length.
// Null when it could not be had (error_code tells a DOS failure).
uint8_t* read_help_text(int handle, uint32_t* length)
{
    uint32_t size = 0;
    if (guarded([&] { return dos::file_length(handle, &size); }) != 0) return nullptr;
    // One byte more than the file, for the zero put behind the text.
    uint8_t* text = shared::far_alloc(size + 1);
    if (!text) {
        memory_error();
        return nullptr;
    }
    uint32_t done = 0;
    if (guarded([&] { return dos::file_read(handle, text, size, &done); }) != 0) {
        shared::far_free(text);
        return nullptr;
    }
    // Placed by the count really read, which may be less than size.
    text[done] = 0;
    *length = done;
    return text;
}

}  // namespace

void show_help(int topic)
{
    if (topic < 1 || topic > help_topic_count) topic = help_menu_first;
    char path[80];
    int handle = -1;
    bool found = find_resource_file(help_file_name, path);
    int opened = found ? guarded([&] { return dos::file_open(path, dos::open_read, &handle); }) : 0;
    // A device error the user gave up on ends the command without a word.
    if (opened == call_cancelled) return;
    if (!found || opened != 0) {
        error_code = 0;
        message_box(JOHAB("도움말 파일을 찾을 수가 없습니다"));
        return;
    }
    uint32_t length = 0;
    uint8_t* text = read_help_text(handle, &length);
    // The text is in memory or has failed to load; either way the file is no longer needed.
    dos::file_close(handle);
    if (text) {
        // These belong to the document view. Help needs its own width, no sideways scroll and no
        // marks; the old values return even when the box cannot be opened.
        uint16_t width = window_width, offset = edit.horizontal_offset, marks = shared::show_marks;
        window_width = help_text_width;
        edit.horizontal_offset = 0;
        shared::show_marks = 0;
        if (uint8_t* saved = shared::open_box(box_col, box_row, box_width, box_height)) {
            draw_header();
            run_window(text, text + length, topic);
            shared::close_box(box_col, box_row, saved);
        }
        window_width = width;
        edit.horizontal_offset = offset;
        shared::show_marks = marks;
        shared::far_free(text);
    }
    // Reports a failed read once the handle is closed and any window is gone.
    if (error_code) show_error();
}

}  // namespace kevo
