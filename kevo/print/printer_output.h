// Everything of a print command that reaches the printer port or the screen
// preview: port status and its messages, the ESC/P sequences, the run over a
// text range, 24-pin rows and 8-pin passes, box bars, page feeds and ESC.
#pragma once

#include <cstdint>

namespace kevo {

constexpr uint16_t page_feed_limit = 1938;  // feed units on a page
constexpr uint16_t pass_row_size = 2400;    // one byte per print column
constexpr uint8_t printer_ready = 0x90;     // not busy and selected

inline uint16_t page_feed_total = 0;    // feeds since the start or the last FF
inline bool range_end_reached = false;  // the line scan met print_end
inline bool printer_given_up = false;   // the user stopped a printer that took no more bytes
inline uint8_t* pass_rows[3] = {};      // the three passes of an 8-pin row
inline uint16_t preview_y = 0;          // pixel row of the next preview line
inline uint8_t preview_ink = 1;         // 1 on a dark background, 0 on a light one

int obtain_pass_rows();
void release_pass_rows();

// 0 when the printer is ready (always for the preview), else its status byte.
uint8_t printer_status();
const char* printer_status_message(uint8_t status);
// The error tone and the status's message in a box.
void show_printer_status(uint8_t status);

// Hands one byte to the port. A byte the printer does not take brings its
// status message and the question whether to go on: yes sends the same byte
// again, no gives the printer up, and then this and every later byte of the
// command is dropped (false).
bool printer_send_byte(uint8_t byte);

void printer_init();
void printer_reset();
// ESC 3 n LF, and a form feed when the page is full.
void printer_line_feed(uint8_t n);
// One ESC * row of `length` data bytes.
void send_bit_image_row(const uint8_t* data, uint16_t length);

// Prints every line from start to print_end, or until ESC.
void print_text_range(const uint8_t* start);

// True when ESC was pressed (printer reset, message shown); other keys are lost.
bool poll_print_abort();

// Clears the preview area with its margin lines; preview_y = 0.
void preview_clear();

}  // namespace kevo
