// Keys as the configuration maker reads them from the BIOS keyboard.
#pragma once

#include <cstdint>

#include "key_codes.h"

namespace tepu {

// The key codes both programs share: key::esc, key::f1 ...
namespace key = shared::key;

// Waits for a key and returns its key code.
uint16_t read_config_key();

// The bar movement shared by the lists: the item after `n` for `next`, `previous`,
// `first` and `last` moves, with wrap-around over `count` items (1-based).
enum class ListMove { none, next, previous, first, last };
int move_in_list(int n, int count, ListMove move);

// The move a key asks of a list: Space and Down next, Up previous, Home and PgUp first,
// End and PgDn last; with `sideways`, Right next and Left previous as well.
ListMove list_move_for_key(uint16_t key, bool sideways);

}  // namespace tepu
