#include "frontend/sdl/sdl_icon.h"

namespace pc {

void set_window_icon(SDL_Window* window)
{
    // The bytes are R, G, B, A in memory order, whatever the host's byte order.
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(window_icon_rgba), window_icon_size,
                                           window_icon_size, 32, window_icon_size * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace pc
