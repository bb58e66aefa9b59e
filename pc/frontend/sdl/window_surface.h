// Showing a screen picture on the window's own surface, scaled by whole dots:
// only the lines that changed are copied and sent to the display.
#pragma once

#include <SDL.h>

#include "frontend/frontend.h"

namespace pc {

// The lines first..last of the picture, each dot scale x scale, into the
// window's surface and onto the display. 0 when the surface is not (yet) of
// the picture's size.
int present_lines(SDL_Window* window, const Screen& s, int scale, int first, int last);

}  // namespace pc
