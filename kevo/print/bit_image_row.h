// One text line rendered into rows of print columns (3 bytes, 24 dots, top
// dot in bit 7 of the first byte) with the printer fonts and the type styles
// that print codes ("~B", "~u", ...) switch in the text.
#pragma once

#include <cstdint>

namespace kevo {

struct PrintStyle {
    uint8_t english_font;  // 0..5
    bool bold, outline, shadow, double_width, double_height, underline, reverse, shading;
};

// Holds across lines; reset at the start of every print command.
inline PrintStyle print_style = {};

constexpr uint16_t max_print_columns = 2400;
constexpr uint16_t print_row_size = 7488;  // 2496 columns
constexpr uint16_t box_row_size = 2400;    // one byte per column

inline uint8_t* lower_row = nullptr;  // the line itself
inline uint8_t* upper_row = nullptr;  // upper halves of double-height characters
inline uint8_t* box_row = nullptr;    // bottom bytes of box characters that go on downward
inline bool upper_row_used = false;   // cleared by the sender after the upper row
inline bool box_row_pending = false;  // cleared by the sender after the box bars

// Takes the three row buffers from the far heap; on failure none is held.
int obtain_print_rows();
void release_print_rows();

// All styles off and English font 0.
void reset_print_style();

// Applies the print code character that follows a tilde; false when c is none.
bool apply_print_code(uint8_t c);

// Renders `length` bytes of a line (without its CR LF) from column 0 of
// lower_row (and upper_row); returns the row bytes used, 3 per column.
uint16_t render_print_line(const uint8_t* text, uint16_t length);

// The glyph placers: one cell of `width` columns at row byte `p` of lower_row.
void compose_print_hangul(uint8_t lead, uint8_t trail, uint16_t p, uint16_t width);
void place_print_hanja(uint8_t lead, uint8_t trail, uint16_t p, uint16_t width);
void place_print_symbol(uint8_t trail, uint16_t p, uint16_t width);
void place_print_english(uint8_t c, uint16_t p, uint16_t width);

}  // namespace kevo
