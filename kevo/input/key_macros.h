// Keyboard macros: five slots of recorded BIOS entries (each keystroke is its
// key word and then its shift-flags word), recorded and played back underneath
// the key reader.
#pragma once

#include <cstdint>

namespace kevo {

constexpr int macro_slots = 5;
constexpr int macro_entries = 180;  // 90 keystrokes

inline uint16_t macro_keys[macro_slots][macro_entries];
inline uint8_t macro_len[macro_slots];  // entries in each slot, 0 = empty
inline uint8_t macro_recording = 0;
inline uint8_t macro_rec_slot = 0;
inline uint8_t macro_playing = 0;
inline uint8_t macro_play_slot = 0;
inline uint8_t macro_pos = 0;

// What next_key_entry fetches.
constexpr int entry_key_word = 0;
constexpr int entry_shift_flags = 1;

// Nonzero when a key can be read without waiting; always while a macro plays
// (keys typed meanwhile are thrown away).
int key_available();
// The next BIOS key word or shift-flags word, from the playing macro or the
// BIOS; recorded when a macro is being recorded.
uint16_t next_key_entry(int what);
// Alt-B (start or stop recording) and Alt-1 to Alt-5 (play a slot), seen by
// the key reader on every extended key.
void macro_check(uint16_t key);

}  // namespace kevo
