// Typing Hangul into the document: the syllable in progress always stands at
// the cursor as a complete 2-byte code and is rewritten after every jamo.
#pragma once

#include <cstdint>

namespace kevo {

// Handles one jamo key (the key code without its 0x8000 bit) in the current
// insert or overwrite mode.
void jamo_key(uint16_t jamo);

// Backspace while composing: removes the last part of the syllable in
// progress, and the syllable itself when nothing is left of it.
void composing_backspace();

// Steps past the syllable in progress, as the Right key does, and ends the
// composition; the syllable stays in the text as typed.
void finish_syllable();

}  // namespace kevo
