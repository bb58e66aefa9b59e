// The entry point of the window front end as a library of its own, which
// dospc opens only when a window is wanted (a headless run never loads SDL).
#include "frontend/frontend.h"

extern "C" int dospc_run_window(pc::Machine* m, const pc::FrontendOptions* options, pid_t child)
{
    return pc::run_sdl(m, *options, child);
}
