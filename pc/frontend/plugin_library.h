// Parts of dospc kept in libraries of their own, opened only when a run
// wants them (the window, the virtual printer), so that other runs load none
// of what those parts need.
#pragma once

namespace pc {

// Opens the library `file` beside dospc, else on the library path; null when
// neither opens (dlerror() tells why).
void* open_plugin(const char* file);

}  // namespace pc
