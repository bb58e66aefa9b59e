// One frame of each screen layout, from a frame buffer full of dots and text.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "frontend/frontend.h"

namespace {

// Fills the video memory of a zeroed machine with a fixed pattern, sets the mode and cursor
// registers, and times render_screen() on that unchanging state. Each registration below supplies
// a mode and a Hercules mode.
void render_mode(benchmark::State& state, uint8_t mode, uint8_t herc_mode)
{
    pc::Machine* m = static_cast<pc::Machine*>(std::calloc(1, sizeof(pc::Machine)));
    auto screen = std::make_unique<pc::Screen>();
    // a * 37 alone would repeat every 256 bytes; a >> 7 adds one more for every 128 bytes, which
    // shifts the pattern along.
    for (uint32_t a = 0xA0000; a < 0xC0000; ++a) m->mem[a] = uint8_t(a * 37 + (a >> 7));
    m->video.mode = mode;
    m->video.herc_mode = herc_mode;
    m->video.crtc[6] = 0x64;
    m->video.crtc[9] = 0x03;
    m->video.cursor_start = 0x07;
    m->video.cursor_end = 0x08;
    for (auto _ : state) {
        pc::render_screen(*m, screen.get(), true);
        benchmark::DoNotOptimize(screen->pixels[0]);
    }
    std::free(m);
}

BENCHMARK_CAPTURE(render_mode, text_colour, 0x03, 0);
BENCHMARK_CAPTURE(render_mode, text_mono, 0x07, 0);
BENCHMARK_CAPTURE(render_mode, vga_640x480, 0x12, 0);
BENCHMARK_CAPTURE(render_mode, ega_640x350, 0x10, 0);
BENCHMARK_CAPTURE(render_mode, ega_mono_640x350, 0x0F, 0);
BENCHMARK_CAPTURE(render_mode, banked_640x400, 0x69, 0);
BENCHMARK_CAPTURE(render_mode, mighty_640x400, 0x06, 0);
BENCHMARK_CAPTURE(render_mode, hercules_640x400, 0x03, 0x8A);

}  // namespace
