// The editing commands of the document window: typing, tabs, line splits and
// joins, deletions, word moves, scrolling, and the screen inversion.
#pragma once

#include <cstdint>

namespace kevo {

// c from 0x20 to 0x7F, at the cursor, in the current insert or overwrite mode;
// 0 when a full buffer stopped it.
int type_char(uint8_t c);
void tab();
void back_tab();
void enter();
void backspace();
void delete_char();
void delete_word();
void delete_line();
void delete_to_eol();
void word_left();
void word_right();
void scroll_up();
void scroll_down();
// Goes to the line whose number the answer's decimal digits give (the other
// characters are skipped); 0 or no digits do nothing.
void go_to_line_number(const char* answer);
// Puts a special symbol (0xD480 to 0xD4FE) at the cursor, as the symbol
// chooser of F8 returns it.
void put_symbol(uint16_t code);
void invert_screen();

}  // namespace kevo
