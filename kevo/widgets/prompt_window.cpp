/*
 * Asks for one line of text in a window at the top left, keeping the window open while F1 help
 * comes and goes. Every way out of the loop passes through close_box.
 */
#include "widgets/prompt_window.h"

#include <cstring>

#include "boxes.h"
#include "draw_text.h"
#include "input/key_reader.h"
#include "raster.h"
#include "tools/help_viewer.h"
#include "widgets/hot_keys.h"
#include "widgets/input_line.h"
#include "widgets/menus.h"

namespace kevo {

int ask_in_prompt_window(const char* title, char* text, uint16_t max, int hangul)
{
    uint8_t* saved = shared::open_box(0, 0, 320 / 8, 44 / 4);
    if (!saved) return 0;
    shared::draw_text(uint16_t(160 - 4 * std::strlen(title)), 2, title);
    shared::draw_line(1, 20, 318, 20);
    if (max > prompt_window_field) max = prompt_window_field;
    int answered;
    for (;;) {
        // Set again on each round, because edit_line clears it when it ends.
        prompt_hangul = uint8_t(hangul ? 1 : 0);
        answered = edit_line(8, 24, max, uint16_t(std::strlen(text)), 0, text);
        // Any other hot key stays pending for the caller, while F1 is consumed here.
        if (answered || pending_key != key::f1) break;
        // F1 shows the help on searching, then the same question again.
        pending_key = 0;
        show_help(help_search);
    }
    shared::close_box(0, 0, saved);
    return answered;
}

}  // namespace kevo
