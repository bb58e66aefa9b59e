// The box of the first item of the leftmost menu: who made the program.
#pragma once

namespace kevo {

// Shows the box until a key is pressed.
void show_credits();

}  // namespace kevo
