#include "printer_output.h"

#include <algorithm>

#include "adapter.h"
#include "byte_buffers.h"
#include "config_record.h"
#include "delay.h"
#include "display/status_line.h"
#include "dospc.h"
#include "far_block.h"
#include "input/key_reader.h"
#include "johab_literal.h"
#include "print/bit_image_row.h"
#include "print/print_settings.h"
#include "raster.h"
#include "widgets/message_boxes.h"

namespace kevo {

namespace {

constexpr uint8_t esc = 0x1B;
constexpr uint16_t preview_left = 80;      // pixel column of the first preview column
constexpr uint16_t preview_columns = 560;  // pixel columns of a preview line at most

// A full line below this waits for a key: 388 on a 400-line screen, and as many lines
// fewer on a screen that shows fewer, so that every preview line lies on the screen.
uint16_t preview_bottom() { return uint16_t(std::min(388, shared::visible_lines() - 12)); }

void send_bytes(const uint8_t* bytes, uint16_t n)
{
    for (uint16_t i = 0; i < n; ++i) printer_send_byte(bytes[i]);
}

// ESC * m nL nH for a row of that many columns.
void send_row_head(uint16_t columns)
{
    const uint8_t head[5] = {esc, '*', bit_image_density(), uint8_t(columns & 0xFF), uint8_t(columns >> 8)};
    send_bytes(head, 5);
}

// Splits a 24-dot row into three passes of every third dot, top dot in bit 7.
void split_passes(const uint8_t* row, uint16_t k)
{
    for (uint8_t* pass : pass_rows) shared::fill_bytes(pass, 0, k);
    for (uint16_t c = 0; c < k; ++c)
        for (int j = 0; j < 24; ++j)
            if (row[3 * c + j / 8] & (0x80 >> (j % 8))) pass_rows[j % 3][c] |= uint8_t(0x80 >> (j / 3));
}

void send_eight_pin_row(const uint8_t* row, uint16_t b)
{
    const uint16_t k = uint16_t(b / 3);
    split_passes(row, k);
    send_bit_image_row(pass_rows[0], k);
    printer_line_feed(1);
    send_bit_image_row(pass_rows[1], k);
    printer_line_feed(1);
    send_bit_image_row(pass_rows[2], k);
}

// Reduces 2 print columns by 4 dots to one pixel; only set dots are drawn.
void preview_row(const uint8_t* row, uint16_t b)
{
    const uint16_t n = b <= 6 * preview_columns ? uint16_t(b / 6) : preview_columns;
    for (uint16_t i = 0; i < n; ++i)
        for (uint16_t k = 0; k < 3; ++k) {
            const uint8_t v = uint8_t(row[6 * i + k] | row[6 * i + 3 + k]);
            if (v & 0xF0) shared::put_dot(uint16_t(preview_left + i), uint16_t(preview_y + 2 * k), preview_ink);
            if (v & 0x0F) shared::put_dot(uint16_t(preview_left + i), uint16_t(preview_y + 2 * k + 1), preview_ink);
        }
}

void preview_box_row(uint16_t b)
{
    const uint16_t n = b <= 6 * preview_columns ? uint16_t(b / 6) : preview_columns;
    for (uint16_t i = 0; i < n; ++i)
        if (box_row[2 * i] || box_row[2 * i + 1])
            shared::put_dot(uint16_t(preview_left + i), uint16_t(preview_y + 6), preview_ink);
    box_row_pending = false;
}

void preview_advance(uint16_t a)
{
    preview_y = uint16_t(preview_y + 6 + a);
    if (preview_y > preview_bottom() && a != 0) {
        dos::key_read();
        preview_clear();
    }
}

// The bars that carry vertical box lines through the gap below the line.
void send_box_rows(uint16_t b)
{
    const uint16_t k = uint16_t(b / 3);
    if (shared::printer_24_pin) {
        send_row_head(k);
        for (uint16_t i = 0; i < k; ++i) {
            printer_send_byte(box_row[i] ? 0xF0 : 0x00);
            printer_send_byte(0x00);
            printer_send_byte(0x00);
        }
    } else {
        constexpr uint8_t bars[3] = {0xF0, 0xE0, 0xE0};
        for (uint8_t d : bars) {
            send_row_head(k);
            for (uint16_t i = 0; i < k; ++i) printer_send_byte(box_row[i] ? d : 0x00);
            printer_line_feed(1);
        }
    }
    box_row_pending = false;
}

// One row to the destination: a 24-pin row, three 8-pin passes, or the preview.
void send_row(const uint8_t* row, uint16_t b)
{
    if (print_to_screen)
        preview_row(row, b);
    else if (shared::printer_24_pin)
        send_bit_image_row(row, b);
    else
        send_eight_pin_row(row, b);
}

uint16_t send_print_line(const uint8_t* text, uint16_t count)
{
    const uint16_t b = render_print_line(text, count);
    if (upper_row_used) {
        send_row(upper_row, b);
        if (print_to_screen)
            preview_advance(0);
        else
            printer_line_feed(shared::printer_24_pin ? 24 : 22);
        upper_row_used = false;
    }
    send_row(lower_row, b);
    return b;
}

void finish_line(uint16_t b)
{
    if (print_to_screen) {
        if (box_row_pending) preview_box_row(b);
        preview_advance(1);
    } else if (shared::printer_24_pin) {
        if (box_row_pending) {
            printer_line_feed(24);
            send_box_rows(b);
            printer_line_feed(4);
        } else {
            printer_line_feed(28);
        }
    } else if (box_row_pending) {
        printer_line_feed(22);
        send_box_rows(b);
        printer_line_feed(8);
    } else {
        printer_line_feed(32);
    }
}

}  // namespace

int obtain_pass_rows()
{
    for (uint8_t*& pass : pass_rows) {
        pass = shared::far_alloc(pass_row_size);
        if (!pass) {
            release_pass_rows();
            return 0;
        }
    }
    return 1;
}

void release_pass_rows()
{
    for (uint8_t*& pass : pass_rows) {
        shared::far_free(pass);
        pass = nullptr;
    }
}

uint8_t printer_status()
{
    if (print_to_screen) return 0;
    const uint8_t status = dos::printer_status();
    return status == printer_ready ? 0 : status;
}

const char* printer_status_message(uint8_t status)
{
    switch (status) {
    case 0x08:
    case 0x88:
    case 0xC8: return JOHAB("프린터를 연결해 주세요");
    case 0x18:
    case 0x98: return JOHAB("[On Line] 스위치를 눌러주세요");
    case 0x38:
    case 0xB8: return JOHAB("종이를 넣어 주세요");
    default: return JOHAB("프린터에 잘못이 있습니다");
    }
}

void show_printer_status(uint8_t status)
{
    shared::error_beep();
    message_box(printer_status_message(status));
}

bool printer_send_byte(uint8_t byte)
{
    while (!printer_given_up) {
        const uint8_t status = dos::printer_send(byte);
        if (status == printer_ready) return true;
        // Not taken: the same byte again once the user has seen to the printer.
        show_printer_status(status);
        if (ask_yes_no(JOHAB("프린트를 계속 할까요?")) != 'Y') printer_given_up = true;
    }
    return false;
}

void printer_init()
{
    constexpr uint8_t bytes[] = {esc, '@', 0x0D};
    send_bytes(bytes, sizeof bytes);
}

void printer_reset()
{
    constexpr uint8_t bytes[] = {esc, '@', esc, '3', 36};
    send_bytes(bytes, sizeof bytes);
}

void printer_line_feed(uint8_t n)
{
    const uint8_t bytes[] = {esc, '3', n, 0x0A};
    send_bytes(bytes, sizeof bytes);
    page_feed_total = uint16_t(page_feed_total + n);
    // The feeds between the rows of one line never end a page.
    const bool inside_line = shared::printer_24_pin ? n == 24 : n == 1 || n == 22;
    if (!inside_line && page_feed_total > page_feed_limit) {
        page_feed_total = 0;
        printer_send_byte(0x0C);
    }
}

void send_bit_image_row(const uint8_t* data, uint16_t length)
{
    // 24-pin: 3 bytes a column, so nH = length / 768 is the high byte of the count.
    send_row_head(shared::printer_24_pin ? uint16_t(length / 3) : length);
    if (shared::show_clock) show_time();
    send_bytes(data, length);
}

void print_text_range(const uint8_t* start)
{
    const uint8_t* q = start;
    range_end_reached = false;
    for (;;) {
        // The line runs to its CR (a lone LF ends it one byte early).
        const uint8_t* s = q;
        uint16_t count = 0;
        for (;;) {
            // A range ending between CR and LF leaves q one past print_end.
            if (s >= print_end) {
                range_end_reached = true;
                break;
            }
            const uint8_t c = *s++;
            if (c == 0x0D || *s == 0x0A) break;
            ++count;
        }
        finish_line(send_print_line(q, count));
        q += count + 2;
        if (range_end_reached || printer_given_up || poll_print_abort()) return;
    }
}

bool poll_print_abort()
{
    if (!shared::key_waiting()) return false;
    if (read_key(read_plain) != key::esc) {
        dos::key_flush();
        return false;
    }
    if (!print_to_screen) printer_reset();
    shared::error_beep();
    message_box(JOHAB("글자 찍기를 그만 두었습니다"));
    return true;
}

void preview_clear()
{
    const uint16_t rows = uint16_t(shared::screen_units() / 4);
    shared::fill_area(0, 0, 80, uint16_t(4 * rows), shared::invert_mask);
    shared::draw_line(79, 0, 79, uint16_t(16 * rows));
    shared::draw_line(562, 0, 562, uint16_t(16 * rows));
    preview_y = 0;
}

}  // namespace kevo
