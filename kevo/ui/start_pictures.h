// The pictures KEVO shows when it starts without a document: lines spreading
// from the middle of the screen, then the banner window.
#pragma once

#include <cstdint>

namespace kevo {

// Up to 500 lines from the screen's middle to random points; a waiting key
// ends it early and stays in the buffer.
void play_start_animation();

// The banner box with the version and whether Hanja font and dictionary are
// usable; it stays for a key or one second, then all waiting keys are dropped.
void show_start_banner(int hanja_font_open, int dictionary_loaded);
// Draws the banner box and returns what it covers (nullptr when memory is short).
uint8_t* open_start_banner(int hanja_font_open, int dictionary_loaded);

}  // namespace kevo
