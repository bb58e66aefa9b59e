// The window front end: shows the machine's screen about 60 times a second,
// turns host key events into BIOS key words, and plays the speaker.
#include <SDL.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "frontend/bios_keys.h"
#include "frontend/frontend.h"
#include "frontend/machine_access.h"
#include "frontend/sdl/sdl_audio.h"
#include "frontend/sdl/sdl_icon.h"
#include "frontend/sdl/sdl_keys.h"
#include "frontend/window_title.h"
#include "machine/machine_lock.h"

namespace pc {

namespace {

constexpr uint32_t frame_ms = 16;
constexpr uint32_t blink_ms = 266;          // text cursor: on and off this long
constexpr uint32_t second_close_ms = 3000;  // a second close within this ends the machine

struct Window {
    Machine* m = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int scale = 2;
    int width = 0, height = 0;
    std::unique_ptr<Screen> screen = std::make_unique<Screen>();
    std::unique_ptr<Screen> shown = std::make_unique<Screen>();
    SpeakerSound sound;
    bool held_keys[6] = {};   // left/right shift, ctrl, alt
    uint32_t clipboard_sets = 0;   // the programs' clipboard changes passed to the desktop
};

// The desktop's clipboard becomes the machine's.
void fetch_clipboard(Window& w) {
    if (!SDL_HasClipboardText())
        return;
    char* text = SDL_GetClipboardText();
    if (!text)
        return;
    MachineLock lock(w.m);
    set_clipboard_locked(w.m, text, std::strlen(text));
    SDL_free(text);
}

// Text a program put on the machine's clipboard goes to the desktop's.
void pass_clipboard(Window& w) {
    std::string text;
    {
        MachineLock lock(w.m);
        const ClipboardState& c = w.m->clipboard;
        if (c.program_sets == w.clipboard_sets)
            return;
        w.clipboard_sets = c.program_sets;
        text.assign(c.text, c.length);
    }
    SDL_SetClipboardText(text.c_str());
}

enum HeldKey { held_lshift, held_rshift, held_lctrl, held_rctrl, held_lalt, held_ralt };

uint8_t held_flags(const Window& w) {
    uint8_t f = 0;
    if (w.held_keys[held_lshift]) f |= flag_left_shift;
    if (w.held_keys[held_rshift]) f |= flag_right_shift;
    if (w.held_keys[held_lctrl] || w.held_keys[held_rctrl]) f |= flag_ctrl;
    if (w.held_keys[held_lalt] || w.held_keys[held_ralt]) f |= flag_alt;
    return f;
}

void update_held(Window& w) {
    MachineLock lock(w.m);
    KeyboardState& k = w.m->keyboard;
    k.shift_flags = uint8_t((k.shift_flags & flags_locks) | held_flags(w));
}

int held_index(SDL_Scancode sc) {
    switch (sc) {
    case SDL_SCANCODE_LSHIFT: return held_lshift;
    case SDL_SCANCODE_RSHIFT: return held_rshift;
    case SDL_SCANCODE_LCTRL: return held_lctrl;
    case SDL_SCANCODE_RCTRL: return held_rctrl;
    case SDL_SCANCODE_LALT: return held_lalt;
    case SDL_SCANCODE_RALT: return held_ralt;
    default: return -1;
    }
}

void type_word(Window& w, uint16_t word, uint8_t held) {
    MachineLock lock(w.m);
    if (!put_key_locked(w.m, word, held))
        beep_speaker(&w.sound);
}

void key_down(Window& w, const SDL_KeyboardEvent& e) {
    SDL_Scancode sc = e.keysym.scancode;
    int h = held_index(sc);
    if (h >= 0) {
        w.held_keys[h] = true;
        update_held(w);
        return;
    }
    // The Korean keyboard's Hangul/English key types Shift+Space, its Hanja key F9.
    if (sc == SDL_SCANCODE_LANG1) {
        type_word(w, 0x3920, flag_left_shift);
        return;
    }
    if (sc == SDL_SCANCODE_LANG2) {
        type_word(w, 0x4300, 0);
        return;
    }
    uint8_t held = held_flags(w);
    if (sc == SDL_SCANCODE_PAUSE || (sc == SDL_SCANCODE_SCROLLLOCK && (held & flag_ctrl))) {
        if (held & flag_ctrl) {
            MachineLock lock(w.m);
            w.m->keyboard.break_pending = 1;
            lock.broadcast();
        }
        return;
    }
    uint8_t scan;
    bool grey;
    if (!sdl_key_position(sc, &scan, &grey))
        return;
    // A paste key reads the desktop's clipboard as it is now.
    if (scan == 0x52 && (held & flag_shift))
        fetch_clipboard(w);
    MachineLock lock(w.m);
    KeyboardState& k = w.m->keyboard;
    uint8_t toggles = scan == scan_num_lock      ? flag_num_lock
                      : scan == scan_caps_lock   ? flag_caps_lock
                      : scan == scan_scroll_lock ? flag_scroll_lock
                                                 : 0;
    if (toggles) {
        if (!e.repeat)
            k.shift_flags ^= toggles;
        return;
    }
    uint16_t word = bios_key_word(scan, grey, uint8_t((k.shift_flags & flags_locks) | held));
    if (!word)
        return;
    if (word == 0x5200 && !e.repeat)
        k.shift_flags ^= flag_insert;
    if (!put_key_locked(w.m, word, held))
        beep_speaker(&w.sound);
}

void key_up(Window& w, const SDL_KeyboardEvent& e) {
    int h = held_index(e.keysym.scancode);
    if (h >= 0) {
        w.held_keys[h] = false;
        update_held(w);
    }
}

// Draws the machine's screen; presents it only when it changed (or `force`).
void draw(Window& w, bool cursor_on, bool force) {
    {
        MachineLock lock(w.m);
        render_with_border(*w.m, w.screen.get(), cursor_on);
    }
    Screen& s = *w.screen;
    size_t bytes = sizeof(uint32_t) * size_t(s.width) * size_t(s.height);
    if (!force && s.width == w.shown->width && s.height == w.shown->height &&
        std::memcmp(s.pixels, w.shown->pixels, bytes) == 0)
        return;
    if (s.width != w.width || s.height != w.height) {
        w.width = s.width;
        w.height = s.height;
        SDL_SetWindowSize(w.window, w.width * w.scale, w.height * w.scale);
    }
    SDL_Rect area{0, 0, s.width, s.height};
    SDL_UpdateTexture(w.texture, &area, s.pixels, s.width * int(sizeof(uint32_t)));
    SDL_RenderClear(w.renderer);
    SDL_RenderCopy(w.renderer, w.texture, &area, nullptr);
    SDL_RenderPresent(w.renderer);
    std::swap(w.screen, w.shown);
}

int open_window(Window& w) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 0;
    w.window = SDL_CreateWindow("dospc", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                640 * w.scale, 400 * w.scale, 0);
    if (!w.window)
        return 0;
    set_window_icon(w.window);
    w.renderer = SDL_CreateRenderer(w.window, -1, 0);
    if (!w.renderer)
        return 0;
    w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                  640 + 2 * border_dots, 480 + 2 * border_dots);
    w.width = 640;
    w.height = 400;
    return w.texture != nullptr;
}

void close_window(Window& w) {
    close_speaker(&w.sound);
    if (w.texture)
        SDL_DestroyTexture(w.texture);
    if (w.renderer)
        SDL_DestroyRenderer(w.renderer);
    if (w.window)
        SDL_DestroyWindow(w.window);
    SDL_Quit();
}

}  // namespace

int run_sdl(Machine* m, const FrontendOptions& options, pid_t child) {
    Window w;
    w.m = m;
    w.scale = options.scale < 1 ? 1 : options.scale > 8 ? 8 : options.scale;
    if (!open_window(w)) {
        std::fprintf(stderr, "dospc: cannot open a window: %s (--headless runs without one)\n",
                     SDL_GetError());
        close_window(w);
        end_run(child);
        return 2;
    }
    open_speaker(&w.sound, m);
    {
        // The lock keys start as the host's are.
        SDL_Keymod mod = SDL_GetModState();
        MachineLock lock(m);
        uint8_t& f = m->keyboard.shift_flags;
        f = uint8_t((f & ~(flag_num_lock | flag_caps_lock)) | ((mod & KMOD_NUM) ? flag_num_lock : 0) |
                    ((mod & KMOD_CAPS) ? flag_caps_lock : 0));
    }
    fetch_clipboard(w);
    int status = 0;
    uint32_t last_close = 0;
    bool closing = false, force = true;
    uint32_t next_frame = SDL_GetTicks();
    while (!closing) {
        SDL_Event e;
        int wait = int(next_frame - SDL_GetTicks());
        if (SDL_WaitEventTimeout(&e, wait > 1 ? wait : 1)) {
            switch (e.type) {
            case SDL_KEYDOWN: key_down(w, e.key); break;
            case SDL_KEYUP: key_up(w, e.key); break;
            case SDL_CLIPBOARDUPDATE: fetch_clipboard(w); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED)
                    force = true;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Keys released elsewhere must not stay held here.
                    std::memset(w.held_keys, 0, sizeof w.held_keys);
                    update_held(w);
                }
                break;
            case SDL_QUIT: {
                uint32_t now = SDL_GetTicks();
                bool again = last_close && now - last_close < second_close_ms;
                if (options.quit_key && !again) {
                    // Ask the program to quit, so that it can save its work.
                    type_word(w, options.quit_key, 0);
                    last_close = now ? now : 1;
                } else {
                    closing = true;
                }
                break;
            }
            default: break;
            }
        }
        if (!SDL_TICKS_PASSED(SDL_GetTicks(), next_frame))
            continue;
        next_frame = SDL_GetTicks() + frame_ms;
        if (child_ended(child, &status))
            break;
        pass_clipboard(w);
        draw(w, (SDL_GetTicks() / blink_ms) % 2 == 0, force);
        force = false;
        std::string title = window_title(*m);
        if (title != SDL_GetWindowTitle(w.window))
            SDL_SetWindowTitle(w.window, title.c_str());
    }
    {
        MachineLock lock(m);
        if (options.screenshot) {
            render_with_border(*m, w.screen.get(), true);
            if (!save_png(*w.screen, options.screenshot))
                std::fprintf(stderr, "dospc: cannot write %s\n", options.screenshot);
        }
        if (options.text_dump && !dump_text(*m, options.text_dump))
            std::fprintf(stderr, "dospc: cannot write %s\n", options.text_dump);
    }
    close_window(w);
    end_run(child);
    return status;
}

}  // namespace pc
