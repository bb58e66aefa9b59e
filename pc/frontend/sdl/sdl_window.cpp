// The window front end: shows the machine's screen when it changes (looked
// at about 60 times a second, every 2 ms just after a key), turns host key
// events into BIOS key words, and plays the speaker.
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "frontend/bios_keys.h"
#include "frontend/frontend.h"
#include "frontend/machine_access.h"
#include "frontend/screen_watch.h"
#include "frontend/sdl/sdl_audio.h"
#include "frontend/sdl/sdl_icon.h"
#include "frontend/sdl/sdl_keys.h"
#include "frontend/sdl/window_surface.h"
#include "frontend/window_title.h"
#include "machine/machine_lock.h"

namespace pc {

namespace {

constexpr uint32_t frame_ms = 16;
constexpr uint32_t hurried_frame_ms = 2;  // while the program answers a key
constexpr uint32_t hurry_ms = 250;
constexpr uint32_t blink_ms = 266;          // text cursor: on and off this long
constexpr uint32_t second_close_ms = 3000;  // a second close within this ends the machine

struct Window {
    Machine* m = nullptr;
    SDL_Window* window = nullptr;
    int scale = 2;
    int width = 0, height = 0;
    std::unique_ptr<Screen> screen = std::make_unique<Screen>();
    std::unique_ptr<Screen> shown = std::make_unique<Screen>();
    SpeakerSound sound;
    bool held_keys[6] = {};  // left/right shift, ctrl, alt
    ScreenWatch watch;
    uint32_t hurry_until = 0;
    // With DOSPC_KEY_LATENCY set: when the first key not yet seen on the
    // screen was typed, for the time from key to presented frame on stderr.
    bool log_latency = false;
    uint64_t key_at = 0;
    uint32_t clipboard_sets = 0;  // the programs' clipboard changes passed to the desktop
};

// A key went into the buffer: look at the screen often until it has answered.
void key_typed(Window& w)
{
    w.hurry_until = SDL_GetTicks() + hurry_ms;
    if (w.log_latency && !w.key_at) w.key_at = SDL_GetPerformanceCounter();
}

// The desktop's clipboard becomes the machine's.
void fetch_clipboard(Window& w)
{
    if (!SDL_HasClipboardText()) return;
    char* text = SDL_GetClipboardText();
    if (!text) return;
    MachineLock lock(w.m);
    set_clipboard_locked(w.m, text, std::strlen(text));
    SDL_free(text);
}

// Text a program put on the machine's clipboard goes to the desktop's.
void pass_clipboard(Window& w)
{
    std::string text;
    {
        MachineLock lock(w.m);
        const ClipboardState& c = w.m->clipboard;
        if (c.program_sets == w.clipboard_sets) return;
        w.clipboard_sets = c.program_sets;
        text.assign(c.text, c.length);
    }
    SDL_SetClipboardText(text.c_str());
}

enum HeldKey { held_lshift, held_rshift, held_lctrl, held_rctrl, held_lalt, held_ralt };

uint8_t held_flags(const Window& w)
{
    uint8_t f = 0;
    if (w.held_keys[held_lshift]) f |= flag_left_shift;
    if (w.held_keys[held_rshift]) f |= flag_right_shift;
    if (w.held_keys[held_lctrl] || w.held_keys[held_rctrl]) f |= flag_ctrl;
    if (w.held_keys[held_lalt] || w.held_keys[held_ralt]) f |= flag_alt;
    return f;
}

void update_held(Window& w)
{
    MachineLock lock(w.m);
    KeyboardState& k = w.m->keyboard;
    k.shift_flags = uint8_t((k.shift_flags & flags_locks) | held_flags(w));
}

int held_index(SDL_Scancode sc)
{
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

void type_word(Window& w, uint16_t word, uint8_t held)
{
    MachineLock lock(w.m);
    if (!put_key_locked(w.m, word, held)) beep_speaker(&w.sound);
    key_typed(w);
}

void key_down(Window& w, const SDL_KeyboardEvent& e)
{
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
    if (!sdl_key_position(sc, &scan, &grey)) return;
    // A paste key reads the desktop's clipboard as it is now.
    if (scan == 0x52 && (held & flag_shift)) fetch_clipboard(w);
    MachineLock lock(w.m);
    KeyboardState& k = w.m->keyboard;
    uint8_t toggles = scan == scan_num_lock      ? flag_num_lock
                      : scan == scan_caps_lock   ? flag_caps_lock
                      : scan == scan_scroll_lock ? flag_scroll_lock
                                                 : 0;
    if (toggles) {
        if (!e.repeat) k.shift_flags ^= toggles;
        return;
    }
    uint16_t word = bios_key_word(scan, grey, uint8_t((k.shift_flags & flags_locks) | held));
    if (!word) return;
    if (word == 0x5200 && !e.repeat) k.shift_flags ^= flag_insert;
    if (!put_key_locked(w.m, word, held)) beep_speaker(&w.sound);
    key_typed(w);
}

void key_up(Window& w, const SDL_KeyboardEvent& e)
{
    int h = held_index(e.keysym.scancode);
    if (h >= 0) {
        w.held_keys[h] = false;
        update_held(w);
    }
}

// The first and last lines in which two pictures of the same size differ;
// false when they are the same.
bool changed_lines(const Screen& a, const Screen& b, int* first, int* last)
{
    size_t line = sizeof(uint32_t) * size_t(a.width);
    auto differs = [&](int y) { return std::memcmp(a.pixels + a.width * y, b.pixels + b.width * y, line) != 0; };
    int top = 0, bottom = a.height - 1;
    while (top <= bottom && !differs(top)) ++top;
    if (top > bottom) return false;
    while (!differs(bottom)) --bottom;
    *first = top;
    *last = bottom;
    return true;
}

// Draws the machine's screen when what it shows changed, and shows the lines
// of the picture that changed (all of them with `force`). 0 when the window
// could not take the picture yet (it is being resized): force the next one.
int draw(Window& w, bool cursor_on, bool force)
{
    {
        MachineLock lock(w.m);
        if (!screen_changed(&w.watch, *w.m, cursor_on) && !force) return 1;
        render_with_border(*w.m, w.screen.get(), cursor_on);
    }
    Screen& s = *w.screen;
    int first = 0, last = s.height - 1;
    bool same_size = s.width == w.shown->width && s.height == w.shown->height;
    if (!force && same_size && !changed_lines(s, *w.shown, &first, &last)) return 1;
    if (s.width != w.width || s.height != w.height) {
        w.width = s.width;
        w.height = s.height;
        SDL_SetWindowSize(w.window, w.width * w.scale, w.height * w.scale);
    }
    if (!present_lines(w.window, s, w.scale, first, last)) return 0;
    std::swap(w.screen, w.shown);
    if (w.key_at) {
        uint64_t us = (SDL_GetPerformanceCounter() - w.key_at) * 1000000 / SDL_GetPerformanceFrequency();
        std::fprintf(stderr, "dospc: key shown after %llu us\n", (unsigned long long)us);
        w.key_at = 0;
    }
    return 1;
}

int open_window(Window& w)
{
    // The window's plain frame buffer takes the few changed lines this window
    // has with no GPU driver loaded (tens of megabytes of it);
    // SDL_FRAMEBUFFER_ACCELERATION still chooses otherwise.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 0;
    w.window =
        SDL_CreateWindow("dospc", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640 * w.scale, 400 * w.scale, 0);
    if (!w.window) return 0;
    set_window_icon(w.window);
    w.width = 640;
    w.height = 400;
    return 1;
}

void close_window(Window& w)
{
    close_speaker(&w.sound);
    if (w.window) SDL_DestroyWindow(w.window);
    SDL_Quit();
}

}  // namespace

int run_sdl(Machine* m, const FrontendOptions& options, pid_t child)
{
    Window w;
    w.m = m;
    w.scale = options.scale < 1 ? 1 : options.scale > 8 ? 8 : options.scale;
    w.log_latency = std::getenv("DOSPC_KEY_LATENCY") != nullptr;
    if (!open_window(w)) {
        std::fprintf(stderr, "dospc: cannot open a window: %s (--headless runs without one)\n", SDL_GetError());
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
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED) force = true;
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
        if (!SDL_TICKS_PASSED(SDL_GetTicks(), next_frame)) continue;
        next_frame = SDL_GetTicks() + (SDL_TICKS_PASSED(SDL_GetTicks(), w.hurry_until) ? frame_ms : hurried_frame_ms);
        if (child_ended(child, &status)) break;
        pass_clipboard(w);
        force = !draw(w, (SDL_GetTicks() / blink_ms) % 2 == 0, force);
        idle_speaker(&w.sound);
        std::string title = window_title(*m);
        if (title != SDL_GetWindowTitle(w.window)) SDL_SetWindowTitle(w.window, title.c_str());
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
