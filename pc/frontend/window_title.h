// The window's title: what the running program calls itself, as UTF-8.
#pragma once

#include <string>

#include "machine/machine_state.h"

namespace pc {

// The title the running program set (Johab, turned into UTF-8; a byte pair
// that is no Johab code shows as "?"), or "dospc" when it set none.
std::string window_title(Machine& m);

}  // namespace pc
