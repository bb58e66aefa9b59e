// Host keys by position, as keys of the US PC/AT keyboard.
#pragma once

#include <SDL.h>
#include <cstdint>

namespace pc {

// The PC key at the position of SDL scancode `sc`: its scan code (set 1) and
// whether it is one of the grey keys with the E0 prefix. 0 for keys the PC lacks.
int sdl_key_position(SDL_Scancode sc, uint8_t* scan, bool* grey);

}  // namespace pc
