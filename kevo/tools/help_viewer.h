// The help window: kevo.hlp read whole, ten topics at fixed line numbers,
// paged twelve lines at a time, with a list of all topics on F1.
#pragma once

#include <cstdint>

namespace kevo {

constexpr char help_file_name[] = "kevo.hlp";

constexpr int help_topic_count = 10;
// First line of each topic; the last entry ends the tenth.
constexpr uint16_t help_topic_lines[help_topic_count + 1] = {0, 12, 36, 48, 60, 84, 96, 144, 156, 168, 180};

// The topics the callers open.
constexpr int help_menu_first = 1;  // the first menu's item; a pull-down menu passes its number
constexpr int help_editor = 7;
constexpr int help_search = 8;
constexpr int help_line_drawing = 9;
constexpr int help_calculator = 10;

// Where the lines are shown: twelve rows from y 64, at byte column 15, 52 wide.
constexpr uint16_t help_page_rows = 12;
constexpr uint16_t help_first_y = 64;
constexpr uint16_t help_text_column = 15;
constexpr uint16_t help_text_width = 52;

// Opens the help window on topic 1 to 10 and returns when the user leaves it;
// the screen under the window comes back.
void show_help(int topic);

}  // namespace kevo
