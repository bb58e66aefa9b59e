// A host key from its SDL scancode to a word in the BIOS keyboard buffer (the
// budget is 1 ms): the position lookup, the BIOS translation and the locked push.
#include <benchmark/benchmark.h>

#include "bios/boot.h"
#include "bios/push_key.h"
#include "dospc.h"
#include "frontend/bios_keys.h"
#include "frontend/sdl/sdl_keys.h"

namespace {

void host_key_to_bios_buffer(benchmark::State& state)
{
    pc::BootOptions options;
    options.headless = false;
    pc::boot_in_process(options);
    for (auto _ : state) {
        uint8_t scan;
        bool grey;
        pc::sdl_key_position(SDL_SCANCODE_A, &scan, &grey);
        pc::push_key(pc::bios_key_word(scan, grey, 0));
        benchmark::DoNotOptimize(dos::key_read());
    }
}
BENCHMARK(host_key_to_bios_buffer);

}  // namespace
