// The graphics adapters and the 80x25 text screen: entering and leaving
// graphics, the frame-buffer layout, and the transitions over the text screen.
#pragma once

#include <cstdint>

namespace shared {

// Segment of the text screen: 0xB000 in BIOS mode 7, 0xB800 otherwise.
extern uint16_t text_screen;
extern int saved_video_mode;

extern uint16_t adapter_type;  // 1-11, from the configuration
// The adapter that shows its four banks as 0, 2, 1, 3 (see mighty_reorder).
constexpr uint16_t mighty_adapter = 9;
extern uint8_t hercules;             // programmed through its own registers
extern uint8_t linear_frame_buffer;  // A000, one line after the other (EGA/VGA)
extern uint16_t text_rows;           // N: 22, 27 or 18
extern uint16_t last_row;            // N + 1, the last document row

constexpr int text_cells = 2000;
constexpr int text_screen_bytes = 4000;

// The lines the adapter of adapter_type shows: 400, 480 (VGA) or 350 (EGA).
uint16_t visible_lines();
// The whole screen in rows of 4 lines, the last one perhaps shown in part:
// 100, 120 or 88. On EGA it reaches below the status line.
uint16_t screen_units();

// The text screen as bytes (character, attribute), row by row.
uint8_t* text_screen_memory();

// Accepts BIOS modes 2, 3 and 7 and sets text_screen; any other mode ends the program.
void check_text_mode();
void save_text_screen(uint8_t* buffer);
void restore_text_screen(const uint8_t* buffer);
void clear_text_screen();
void set_text_cursor(int on);

// The screen splits in the middle and both halves slide out (40 steps), or
// the saved halves slide back in.
void open_curtain(const uint8_t* saved);
void close_curtain(const uint8_t* saved);
// Step i (0-39) of each curtain.
void open_curtain_step(const uint8_t* saved, int i);
void close_curtain_step(const uint8_t* saved, int i);
void dissolve_out();
void dissolve_in(const uint8_t* saved);

// Enters graphics for adapter_type and clears the screen to the background;
// an adapter type outside 1-11 ends the program.
void select_adapter();
void leave_graphics();
// remember 1: keeps the current mode in saved_video_mode, then sets `mode`;
// remember 0: sets saved_video_mode again; any other value does nothing.
void set_bios_mode(int mode, int remember);
void set_palette_register(uint8_t reg, uint8_t colour);
// The Hercules CRTC and mode-control sequence, for graphics (1) or text (0).
void program_hercules(int graphics);

}  // namespace shared
