// KEVO from start to end: speed check, command line, text screen, buffers,
// resources, the editing session, and the release of it all in reverse order.
#pragma once

#include <cstdint>

namespace kevo {

// When set, the closing transition and the sign-off line run at the end.
inline bool restore_at_exit = true;

// Runs the whole program; returns its exit status (fatal errors end it earlier).
int run_kevo(int argc, char** argv);

}  // namespace kevo
