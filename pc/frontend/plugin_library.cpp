#include "frontend/plugin_library.h"

#include <dlfcn.h>
#include <limits.h>
#include <string>
#include <unistd.h>

namespace pc {

void* open_plugin(const char* file)
{
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n > 0) {
        path[n] = 0;
        std::string beside(path);
        beside = beside.substr(0, beside.rfind('/') + 1) + file;
        // A library beside dospc that fails to load keeps its own error for the message.
        if (access(beside.c_str(), F_OK) == 0) return dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    return dlopen(file, RTLD_NOW | RTLD_LOCAL);
}

}  // namespace pc
