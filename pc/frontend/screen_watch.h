// What the picture of the screen depends on, kept as last shown, so that a
// window draws only when something it shows has changed: the video registers,
// the adapters' memory (0xA0000-0xBFFFF, 128 KiB, compared in microseconds)
// and the phase of the blinking text cursor where it is shown.
#pragma once

#include <memory>

#include "machine/machine_state.h"

namespace pc {

constexpr uint32_t watched_memory = 0xA0000, watched_bytes = 0x20000;

struct ScreenWatch {
    bool taken = false;
    VideoState video{};
    bool cursor_on = false;
    std::unique_ptr<uint8_t[]> memory = std::make_unique<uint8_t[]>(watched_bytes);
};

// With the machine lock held: 1 when the picture may differ from the one of
// the state last taken, which then becomes the one taken; 0 when nothing it
// depends on has changed since.
int screen_changed(ScreenWatch* watch, const Machine& m, bool cursor_on);

}  // namespace pc
