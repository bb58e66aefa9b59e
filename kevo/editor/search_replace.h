// Find (^Q F), find and replace (^Q A) and the repetition of the last of the
// two (^L), with the strings and options kept from one use to the next.
#pragma once

#include <cstdint>

namespace kevo {

// Bytes each of the three fields holds, without its terminating NUL.
constexpr uint16_t search_field = 29;

inline char search_string[search_field + 1] = "";
inline char replace_string[search_field + 1] = "";
// Option letters and a count, in upper case once entered: G from the top,
// B backward, N without asking, U any letter case, F one redraw at the end,
// W whole words; the decimal digits form the count.
inline char search_options[search_field + 1] = "";

constexpr uint16_t mode_find = 0, mode_ask = 1, mode_replace_all = 2;
inline uint16_t search_mode = mode_find;

// ^Q F and ^Q A: the prompts, then run_search.
void find_command();
void replace_command();
// ^L: runs the last command again with the same strings and options.
void run_search();

// Searches from the byte offset `from` in the text (-1 stands before the first
// byte; the byte at `from` itself is passed over) for the match_count-th match
// and places the cursor on it; `line` is the line index of `from`. A nonzero
// setup first prepares the pattern from search_string and search_options and
// sets match_count = setup. 1 when found, 0 (error_code 37) when not.
int find_next(int32_t from, uint16_t setup, uint16_t line);
// Puts replace_string in place of as many bytes at the cursor as
// search_string has. 0 when the buffer is full (message 40 shown).
int replace_at_cursor();

}  // namespace kevo
