// Korean spelling: the words of the text (runs of Hangul syllables) go to the
// PC's spelling service as UTF-8; an unknown one is shown highlighted with a
// picker of suggestions.
#pragma once

#include <cstdint>

#include "widgets/grid_chooser.h"

namespace kevo {

// The first word at or after p that the dictionary does not know and that
// is not ignored; nullptr at the end of the text. *length is its bytes.
uint8_t* next_unknown_word(uint8_t* p, uint16_t* length);

// The picker's choices for the word of n bytes at w, in slots of the grid
// chooser: skip, ignore for as long as the program runs, then the
// dictionary's suggestions that Johab can hold in a slot. Their number.
int spelling_choices(const uint8_t* w, uint16_t n, char (*slots)[grid_slot], int max);
constexpr int spelling_choices_max = 34;

// Alt-Q: from the cursor, each unknown word in turn, until ESC or the end
// of the text; a chosen suggestion replaces the word as one change.
void check_spelling();

// Forgets the words ignored so far.
void forget_ignored_words();

}  // namespace kevo
