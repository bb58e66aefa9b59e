// What the window pays per frame: the look at whether anything it shows has
// changed (every frame, idle or not), and showing the lines of one changed
// text row at the default scale (on the X display when there is one, else on
// SDL's offscreen driver).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "frontend/frontend.h"
#include "frontend/screen_watch.h"
#include "frontend/sdl/window_surface.h"

namespace {

void BM_look_at_an_unchanged_screen(benchmark::State& state)
{
    pc::Machine* m = static_cast<pc::Machine*>(std::calloc(1, sizeof(pc::Machine)));
    m->video.mode = 0x12;
    pc::ScreenWatch watch;
    pc::screen_changed(&watch, *m, true);
    for (auto _ : state)
        if (pc::screen_changed(&watch, *m, true)) state.SkipWithError("nothing changed");
    std::free(m);
}
BENCHMARK(BM_look_at_an_unchanged_screen);

void BM_show_one_text_row(benchmark::State& state)
{
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // as the window has it
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return state.SkipWithError(SDL_GetError());
    const int scale = 2;
    auto screen = std::make_unique<pc::Screen>();
    screen->width = 640;
    screen->height = 480;
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 640 * scale, 480 * scale, 0);
    for (auto _ : state)
        if (!pc::present_lines(window, *screen, scale, 16 * 10, 16 * 10 + 15)) return state.SkipWithError("no surface");
    SDL_DestroyWindow(window);
    SDL_Quit();
}
BENCHMARK(BM_show_one_text_row);

}  // namespace
