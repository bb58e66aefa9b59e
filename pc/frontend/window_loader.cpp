// Opens the window front end (libdospc_window.so) and runs it.
#include <cstdio>
#include <dlfcn.h>

#include "frontend/frontend.h"
#include "frontend/machine_access.h"
#include "frontend/plugin_library.h"

namespace pc {

int run_window(Machine* m, const FrontendOptions& options, pid_t child)
{
    using Entry = int (*)(Machine*, const FrontendOptions*, pid_t);
    void* library = open_plugin("libdospc_window.so");
    // dlsym checks no types, so Entry must match the signature of dospc_run_window.
    Entry entry = library ? reinterpret_cast<Entry>(dlsym(library, "dospc_run_window")) : nullptr;
    if (!entry) {
        std::fprintf(stderr, "dospc: cannot open the window (%s); --headless runs without one\n", dlerror());
        // run_sdl calls end_run itself, but it never starts on this path, so the call is made
        // here.
        end_run(child);
        return 1;
    }
    return entry(m, &options, child);
}

}  // namespace pc
