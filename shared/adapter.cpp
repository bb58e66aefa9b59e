/*
 * Switches the PC between its 80x25 text screen and the graphics mode of the configured adapter,
 * and plays the transitions over the text screen. check_text_mode comes first, since it chooses
 * the segment the other text functions write to and the cursor shape. select_adapter takes the row
 * counts and mode from the adapter_modes entry of adapter_type; leave_graphics relies on the
 * hercules flag and the video mode kept there. The curtains and dissolve_in draw from a 4000-byte
 * copy such as save_text_screen makes, so they do not read the screen back.
 */
#include "adapter.h"

#include <cstring>

#include "delay.h"
#include "dospc.h"
#include "far_block.h"
#include "random.h"
#include "raster.h"

namespace shared {

uint16_t text_screen = 0xB800;
int saved_video_mode = 3;
uint16_t adapter_type = 0;
uint8_t hercules = 0;
uint8_t linear_frame_buffer = 0;
uint16_t text_rows = 22;
uint16_t last_row = 23;

// The low byte 0x20 is a space, the high byte 0x07 its attribute, light grey on black.
constexpr uint16_t blank_cell = 0x0720;

struct AdapterMode {
    uint8_t bios_mode;
    uint8_t rows;
    uint16_t lines;  // lines the adapter shows
};

// Indexed by adapter_type - 1; Hercules (type 1) uses no BIOS mode. The 350 lines
// of EGA hold 18 + 3 text rows: the status line's 16 lines fit under the window.
// clang-format off
constexpr AdapterMode adapter_modes[11] = {
    {0x00, 22, 400}, {0x12, 27, 480}, {0x10, 18, 350}, {0x0F, 18, 350}, {0x69, 22, 400}, {0x69, 22, 400},
    {0x61, 22, 400}, {0x74, 22, 400}, {0x06, 22, 400}, {0x16, 22, 400}, {0x09, 22, 400},
};
// clang-format on

constexpr uint8_t hercules_graphics[13] = {0x31, 0x28, 0x29, 0x08, 0x68, 0x02, 0x64,
                                           0x65, 0x02, 0x03, 0x02, 0x01, 0x9E};
// CRTC registers 0 to 11 in order, then the mode-control byte as the thirteenth value.
constexpr uint8_t hercules_text[13] = {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06, 0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C, 0x28};

uint8_t* text_screen_memory() { return dos::far_ptr(text_screen, 0); }

uint16_t visible_lines()
{
    // A type outside the table counts as 400 lines instead of indexing past its end.
    return adapter_type >= 1 && adapter_type <= 11 ? adapter_modes[adapter_type - 1].lines : 400;
}

// Rounds up so that a partly shown row still counts: 350 lines give (350 + 3) / 4 = 88.
uint16_t screen_units() { return uint16_t((visible_lines() + 3) / 4); }

static void put_cell(uint8_t* screen, int row, int column, const uint8_t* cell)
{
    std::memcpy(screen + (row * 80 + column) * 2, cell, 2);
}

static void blank(uint8_t* screen, int row, int column)
{
    screen[(row * 80 + column) * 2] = blank_cell & 0xFF;
    screen[(row * 80 + column) * 2 + 1] = blank_cell >> 8;
}

void check_text_mode()
{
    int mode = dos::video_get_mode();
    if (mode != 2 && mode != 3 && mode != 7) {
        dos::console_print("video must be in 80 column text mode");
        dos::exit_program(1);
    }
    text_screen = mode == 7 ? 0xB000 : 0xB800;
}

void save_text_screen(uint8_t* buffer) { std::memcpy(buffer, text_screen_memory(), text_screen_bytes); }

void restore_text_screen(const uint8_t* buffer) { std::memcpy(text_screen_memory(), buffer, text_screen_bytes); }

void clear_text_screen()
{
    uint8_t* screen = text_screen_memory();
    for (int i = 0; i < text_cells; ++i) blank(screen, i / 80, i % 80);
}

void set_text_cursor(int on)
{
    if (!on)
        dos::video_set_cursor_shape(0x20, 0x20);
    else if (text_screen == 0xB000)
        dos::video_set_cursor_shape(0x0B, 0x0C);
    else
        dos::video_set_cursor_shape(0x07, 0x08);
}

// Each half is redrawn from the saved copy, moved i + 1 columns outward: at step 0 column 0 takes
// saved column 1 and column 79 takes saved column 78. Only the two columns at the edges of the gap
// are blanked, so the steps must run upward from 0.
void open_curtain_step(const uint8_t* saved, int i)
{
    uint8_t* screen = text_screen_memory();
    for (int row = 0; row < 25; ++row) {
        const uint8_t* line = saved + row * 160;
        for (int c = 0; c <= 38 - i; ++c) put_cell(screen, row, c, line + (c + i + 1) * 2);
        blank(screen, row, 39 - i);
        blank(screen, row, 40 + i);
        for (int c = 41 + i; c <= 79; ++c) put_cell(screen, row, c, line + (c - i - 1) * 2);
    }
}

// Shows i + 1 columns at each side: at step 0 saved column 39 stands in column 0 and saved column
// 40 in column 79; at step 39 each column is back in its place. The columns between are left as
// they are, which is why close_curtain clears the screen first.
void close_curtain_step(const uint8_t* saved, int i)
{
    uint8_t* screen = text_screen_memory();
    for (int row = 0; row < 25; ++row) {
        const uint8_t* line = saved + row * 160;
        for (int c = 0; c <= i; ++c) put_cell(screen, row, c, line + (39 - i + c) * 2);
        for (int c = 79 - i; c <= 79; ++c) put_cell(screen, row, c, line + (40 + c - (79 - i)) * 2);
    }
}

void open_curtain(const uint8_t* saved)
{
    set_text_cursor(0);
    for (int i = 0; i < 40; ++i) {
        open_curtain_step(saved, i);
        busy_delay(3);
    }
}

void close_curtain(const uint8_t* saved)
{
    clear_text_screen();
    for (int i = 0; i < 40; ++i) {
        close_curtain_step(saved, i);
        busy_delay(3);
    }
    set_text_cursor(1);
}

// Fills `order` with the 2000 cells (row x 100 + column) shuffled as the
// dissolves visit them; returns 0 when the table cannot be had.
static uint16_t* make_dissolve_order()
{
    auto* order = reinterpret_cast<uint16_t*>(far_alloc(text_screen_bytes));
    if (!order) return nullptr;
    for (int i = 0; i < text_cells; ++i) order[i] = uint16_t(i / 80 * 100 + i % 80);
    // Swapping keeps each cell in the table exactly once, whatever is drawn. A draw of 0 to 32767
    // scales to rows 0 to 24 and columns 0 to 79.
    for (int i = 0; i < text_cells; ++i) {
        int row = next_random() * 25 / 32768;
        int column = next_random() * 80 / 32768;
        int j = row * 80 + column;
        if (j != i) {
            uint16_t t = order[i];
            order[i] = order[j];
            order[j] = t;
        }
    }
    return order;
}

void dissolve_out()
{
    uint8_t* screen = text_screen_memory();
    uint16_t* order = make_dissolve_order();
    if (!order) {  // no table: the screen goes blank at once
        clear_text_screen();
        return;
    }
    for (int i = 0; i < text_cells; ++i) {
        blank(screen, order[i] / 100, order[i] % 100);
        busy_delay(0);
    }
    far_free(reinterpret_cast<uint8_t*>(order));
}

void dissolve_in(const uint8_t* saved)
{
    uint8_t* screen = text_screen_memory();
    uint16_t* order = make_dissolve_order();
    clear_text_screen();
    if (!order) {  // no table: the saved screen comes back at once
        restore_text_screen(saved);
        return;
    }
    for (int i = 0; i < text_cells; ++i) {
        int row = order[i] / 100, column = order[i] % 100;
        put_cell(screen, row, column, saved + (row * 80 + column) * 2);
        busy_delay(0);
    }
    far_free(reinterpret_cast<uint8_t*>(order));
}

void set_bios_mode(int mode, int remember)
{
    if (remember == 1) {
        saved_video_mode = dos::video_get_mode();
        dos::video_set_mode(mode);
    } else if (remember == 0) {
        dos::video_set_mode(saved_video_mode);
    }
}

void set_palette_register(uint8_t reg, uint8_t colour) { dos::video_set_palette_register(reg, colour); }

void program_hercules(int graphics)
{
    const uint8_t* values = graphics ? hercules_graphics : hercules_text;
    dos::port_out(0x3BF, 3);
    // Mode control is zeroed before the CRTC registers change and gets its value last, so the
    // screen stays blank while the timing is half set.
    dos::port_out(0x3B8, 0);
    for (uint8_t r = 0; r < 12; ++r) {
        dos::port_out(0x3B4, r);
        dos::port_out(0x3B5, values[r]);
    }
    dos::port_out(0x3B8, values[12]);
}

void select_adapter()
{
    hercules = 0;
    linear_frame_buffer = 0;
    if (adapter_type < 1 || adapter_type > 11) {
        dos::console_print("\n\a\tFatal Error G1273 : Unknown graphic device.\n");
        set_text_cursor(1);  // the opening curtain hid it; DOS must not be left without one
        dos::exit_program(1);
    }
    const AdapterMode& a = adapter_modes[adapter_type - 1];
    hercules = adapter_type == 1;
    linear_frame_buffer = adapter_type >= 2 && adapter_type <= 4;
    text_rows = a.rows;
    last_row = uint16_t(a.rows + 1);
    if (hercules)
        program_hercules(1);
    else
        set_bios_mode(a.bios_mode, 1);
    // Must follow the mode change: a BIOS mode set clears video memory and would undo the fill.
    fill_area(0, 0, 80, screen_units(), invert_mask);
    if (adapter_type == 10) dos::port_out(0x3DF, 0xBE);
    if (adapter_type == 2 || adapter_type == 3) set_palette_register(0, 1);
}

// The mode argument 0 is not used: remember 0 sets saved_video_mode, which select_adapter kept on
// entry. Hercules goes back through its registers alone.
void leave_graphics()
{
    if (hercules)
        program_hercules(0);
    else
        set_bios_mode(0, 0);
}

}  // namespace shared
