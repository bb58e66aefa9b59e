// The front ends of dospc: what the user sees and types, in a window or from a script.
#pragma once

#include <cstdint>
#include <sys/types.h>

#include "machine/machine_state.h"

namespace pc {

// Exit status of dospc when the script ran out while a program waited for a key.
constexpr int status_script_exhausted = 124;

struct FrontendOptions {
    const char* script = nullptr;      // headless: the script file
    const char* screenshot = nullptr;  // PNG of the last screen, written at the end
    const char* text_dump = nullptr;   // 80x25 text screen as UTF-8, written at the end
    int scale = 2;                     // SDL: integer scale
    uint16_t quit_key = 0;             // SDL: key word typed when the window is closed
};

// Both run until the program `child` (the first DOS program, leader of the
// process group of all DOS programs of the run) ends, and return the status
// dospc ends with: the program's exit status, or status_script_exhausted.
int run_headless(Machine* m, const FrontendOptions& options, pid_t child);
int run_sdl(Machine* m, const FrontendOptions& options, pid_t child);
// run_sdl from the window library, loaded now: SDL and its libraries are
// opened only when a window is wanted. Status 1 when it cannot be loaded.
int run_window(Machine* m, const FrontendOptions& options, pid_t child);

// The width of the border (overscan) around the picture, in dots on each side.
constexpr int border_dots = 8;

// A screen picture: 640 dots wide, 400, 480 or 350 lines (text modes are
// drawn as 640x400 from an 8x16 font), 0xRRGGBB per dot; with its border,
// border_dots more on every side.
struct Screen {
    int width = 0, height = 0;
    uint32_t pixels[(640 + 2 * border_dots) * (480 + 2 * border_dots)];
};
// The picture alone, as the adapter's memory and registers give it.
void render_screen(const Machine& m, Screen* screen, bool cursor_on);
// The screen as the window and the snapshots show it: the picture framed by
// the border in the overscan register's colour. A black border (the colour
// every mode set leaves) is not drawn, so the picture keeps its own size.
void render_with_border(const Machine& m, Screen* screen, bool cursor_on);
int save_png(const Screen& screen, const char* path);  // 1 on success
// The blinking text cursor is part of the picture: a text mode with the
// cursor switched on and on the screen (only then does cursor_on matter).
bool text_cursor_shown(const Machine& m);
// The 80x25 text screen decoded from code page 437 to UTF-8, one line per row.
int dump_text(const Machine& m, const char* path);

// Key names of scripts and --quit-key ("Enter", "Alt-X", "Ctrl-PgUp", "Kp5",
// "Shift-Space", "F10", "a", ...): the BIOS key word and the shift flags held.
// Returns key_unknown (0) for a name that is no key or gives no BIOS word,
// key_is_word (1) for a key, key_is_lock for NumLock/CapsLock/ScrollLock (no
// word; *shift_flags is the bit it toggles) and key_is_break for Ctrl-Break.
enum KeyNameKind { key_unknown = 0, key_is_word = 1, key_is_lock = 2, key_is_break = 3 };
int key_from_name(const char* name, uint16_t* word, uint8_t* shift_flags);
// The same with the keyboard's lock state `locks` (shift-flag bits NumLock 0x20,
// CapsLock 0x40): "Kp5" is 0x4C00 without NumLock and '5' (0x4C35) with it.
int key_from_name_locked(const char* name, uint8_t locks, uint16_t* word, uint8_t* shift_flags);
// The key word a US keyboard gives for a printable ASCII character.
int key_from_char(char c, uint16_t* word, uint8_t* shift_flags);

}  // namespace pc
