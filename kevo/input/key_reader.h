// Reading keys: waiting with a blinking cursor and the clock, the macros
// underneath, and the BIOS key word turned into a key code (a character, 256 +
// scan code for an extended key, 0x8888 for Shift+Space, key_shift_ins, or a
// jamo key).
#pragma once

#include <cstdint>

#include "key_codes.h"

namespace kevo {

// The key codes both programs share: key::esc, key::f1 ...
namespace key = shared::key;

// The key codes the reader makes of its own, beside those of the BIOS.
constexpr uint16_t key_toggle_hangul = 0x8888;  // Shift+Space
// Shift+Ins, given by the BIOS as Ins with a shift key held: a code past
// every extended key, so that it is told from Ins.
constexpr uint16_t key_shift_ins = key::ins + 0x100;

// Modes of read_key.
constexpr int read_plain = 0;     // no cursor, never Hangul (prefixes, menus, message boxes)
constexpr int read_document = 1;  // pending redraws first, document cursor, Hangul when hangul_mode
constexpr int read_prompt = 2;    // prompt cursor; Hangul only when prompt_hangul too

// Set by the prompt input line: Hangul allowed there, and where its cursor is.
inline uint8_t prompt_hangul = 0;
inline uint16_t prompt_cursor_x = 0, prompt_cursor_y = 0;
inline const uint8_t* prompt_cursor_char = nullptr;

// Before the document waits for a key: the pending redraws, unless keys are
// already waiting, and the status items that no longer match.
void catch_up_view();

uint16_t read_key(int mode);

// Waits for a key and returns its BIOS word; with kind 1 (document) or 2
// (prompt) a cursor blinks at pixel (x, y), 16 dots wide on a 2-byte code.
uint16_t wait_key(uint16_t x, uint16_t y, int kind);

// The mode switches, each with its tone and its status-line text.
void toggle_hangul_mode();
void toggle_layout();
void toggle_clock();

}  // namespace kevo
