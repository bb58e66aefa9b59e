/*
 * Copies a range of picture lines to the window's surface, enlarged by a whole factor, then
 * updates just that area of the display. Surfaces in the picture's own format are written
 * directly; others go through SDL's scaled blit.
 */
#include "frontend/sdl/window_surface.h"

#include <cstring>

namespace pc {

namespace {

// Dots 0xRRGGBB straight into a surface of the same format.
void scale_lines(SDL_Surface* surface, const Screen& s, int scale, int first, int last)
{
    for (int y = first; y <= last; ++y) {
        const uint32_t* in = s.pixels + size_t(s.width) * size_t(y);
        // The pitch is in bytes and may exceed the width of the dots, so rows are stepped as
        // bytes.
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                size_t(surface->pitch) * size_t(y * scale));
        for (int x = 0; x < s.width; ++x)
            for (int k = 0; k < scale; ++k) out[x * scale + k] = in[x];
        // Only the top row is widened dot by dot; the rest are copies of it.
        for (int k = 1; k < scale; ++k)
            std::memcpy(reinterpret_cast<uint8_t*>(out) + size_t(surface->pitch) * size_t(k), out,
                        sizeof(uint32_t) * size_t(s.width * scale));
    }
}

}  // namespace

int present_lines(SDL_Window* window, const Screen& s, int scale, int first, int last)
{
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    // A 640x400 picture at scale 2 needs exactly 1280x800; on a smaller surface scale_lines would
    // write out of bounds.
    if (!surface || surface->w != s.width * scale || surface->h != s.height * scale) return 0;
    SDL_Rect area{0, first * scale, s.width * scale, (last - first + 1) * scale};
    if (surface->format->format == SDL_PIXELFORMAT_RGB888) {
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return 0;
        scale_lines(surface, s, scale, first, last);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    } else {
        // Another format: SDL converts while it scales.
        SDL_Surface* lines = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint32_t*>(s.pixels + size_t(s.width) * size_t(first)), s.width, last - first + 1, 32,
            s.width * int(sizeof(uint32_t)), SDL_PIXELFORMAT_RGB888);
        if (!lines) return 0;
        int blitted = SDL_BlitScaled(lines, nullptr, surface, &area);
        SDL_FreeSurface(lines);
        if (blitted != 0) return 0;
    }
    return SDL_UpdateWindowSurfaceRects(window, &area, 1) == 0;
}

}  // namespace pc
