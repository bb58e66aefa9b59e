// The menu bar of the configuration maker: three menus over the record's fields.
#pragma once

#include <cstdint>

namespace tepu {

// Which menu is open (0-2) and the item (1-based) each menu's bar stands on.
extern int config_menu_index;
extern int config_menu_item[3];

// A list of texts in 15-byte slots, as the boxes draw them.
struct OptionList {
    const char* slots;
    int count;
};

// Draws the bar and runs the menus; ends the program by saving or quitting.
[[noreturn]] void config_menu_bar();

// Menu m's help line, centred in the help-line box.
void show_help_line(int m);

// Moves the bar over `count` items at x, from line 18, until Enter or Left/Right
// (which change config_menu_index); returns the item. The bar is drawn first only
// when `draw_bar` is set and stays on the chosen item.
int track_config_menu(uint16_t x, int n, int count, uint16_t bar_width, bool draw_bar);

// A list box over the texts with the bar on value + 1: the 0-based position chosen by
// Enter, or `value` again after ESC.
uint16_t choose_option(const OptionList& list, uint16_t value);

}  // namespace tepu
