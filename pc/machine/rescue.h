// Rescue of unsaved text: the texts a program named with dos::rescue_text,
// written to the rescue directory when it ends abnormally.
#pragma once

#include <string>

#include "machine_state.h"

namespace pc {

// $XDG_STATE_HOME/kevo/rescue, or ~/.local/state/kevo/rescue ("" without a home).
std::string rescue_directory();

// Writes every changed text of program `p` to the rescue directory, saying
// so on standard error, and forgets its slots. Returns the files written.
// The machine lock must be held.
int rescue_program_texts(Machine* m, Program* p);

}  // namespace pc
