// The keys that open a menu at an item or run a menu command at once, from
// the editor, inside the menus and inside every prompt and chooser.
#pragma once

#include <cstdint>

#include "input/key_reader.h"

namespace kevo {

// 1 for the keys of the hot-key table (Alt+K excepted) and F1: a prompt or
// chooser that gets one cancels and leaves it in pending_key (menus.h)
// for the menus.
int is_menu_hotkey(uint16_t key);

}  // namespace kevo
