// Keys as the configuration maker reads them from the BIOS keyboard.
#pragma once

#include <cstdint>

namespace tepu {

constexpr uint16_t key_backspace = 8;
constexpr uint16_t key_enter = 13;
constexpr uint16_t key_ctrl_y = 25;
constexpr uint16_t key_esc = 27;
constexpr uint16_t key_space = 32;
constexpr uint16_t key_home = 327;
constexpr uint16_t key_up = 328;
constexpr uint16_t key_pgup = 329;
constexpr uint16_t key_left = 331;
constexpr uint16_t key_right = 333;
constexpr uint16_t key_end = 335;
constexpr uint16_t key_down = 336;
constexpr uint16_t key_pgdn = 337;
constexpr uint16_t key_del = 339;

// Waits for a key: its ASCII byte when that is not 0, else 256 + its scan code.
uint16_t read_config_key();

// The bar movement shared by the lists: the item after `n` for `next`, `previous`,
// `first` and `last` moves, with wrap-around over `count` items (1-based).
enum class ListMove { none, next, previous, first, last };
int move_in_list(int n, int count, ListMove move);

// The move a key asks of a list: Space and Down next, Up previous, Home and PgUp first,
// End and PgDn last; with `sideways`, Right next and Left previous as well.
ListMove list_move_for_key(uint16_t key, bool sideways);

}  // namespace tepu
