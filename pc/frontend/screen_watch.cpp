/*
 * Keeps a copy of what the last picture was drawn from and replaces it as soon as something
 * differs.
 */
#include "frontend/screen_watch.h"

#include <cstring>

#include "frontend/frontend.h"

namespace pc {

int screen_changed(ScreenWatch* watch, const Machine& m, bool cursor_on)
{
    // The blink phase counts only where the picture shows the cursor.
    bool blink = text_cursor_shown(m) && cursor_on;
    const uint8_t* memory = m.mem + watched_memory;
    // The cheap tests come first; the 128 KiB compare runs only when flags and registers all
    // match.
    if (watch->taken && watch->cursor_on == blink && std::memcmp(&watch->video, &m.video, sizeof m.video) == 0 &&
        std::memcmp(watch->memory.get(), memory, watched_bytes) == 0)
        return 0;
    watch->taken = true;
    watch->cursor_on = blink;
    std::memcpy(&watch->video, &m.video, sizeof m.video);
    std::memcpy(watch->memory.get(), memory, watched_bytes);
    return 1;
}

}  // namespace pc
