// The window's icon: the picture of the desktop entry, as RGBA bytes.
#pragma once

#include <SDL.h>

namespace pc {

constexpr int window_icon_size = 48;
extern const unsigned char window_icon_rgba[window_icon_size * window_icon_size * 4];

// Gives the window its icon.
void set_window_icon(SDL_Window* window);

}  // namespace pc
