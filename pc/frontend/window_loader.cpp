// Opens the window front end (libdospc_window.so, beside dospc or on the
// library path) and runs it.
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>
#include <cstdio>
#include <string>

#include "frontend/frontend.h"
#include "frontend/machine_access.h"

namespace pc {

namespace {

constexpr const char* window_library = "libdospc_window.so";

void* open_window_library()
{
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n > 0) {
        path[n] = 0;
        std::string beside(path);
        beside = beside.substr(0, beside.rfind('/') + 1) + window_library;
        if (void* library = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL))
            return library;
    }
    return dlopen(window_library, RTLD_NOW | RTLD_LOCAL);
}

}  // namespace

int run_window(Machine* m, const FrontendOptions& options, pid_t child) {
    using Entry = int (*)(Machine*, const FrontendOptions*, pid_t);
    void* library = open_window_library();
    Entry entry = library ? reinterpret_cast<Entry>(dlsym(library, "dospc_run_window")) : nullptr;
    if (!entry) {
        std::fprintf(stderr, "dospc: cannot open the window (%s); --headless runs without one\n", dlerror());
        end_run(child);
        return 1;
    }
    return entry(m, &options, child);
}

}  // namespace pc
