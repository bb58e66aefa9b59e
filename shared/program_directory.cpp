/*
 * Joins the program's own directory and a file name, cutting the result to 79 characters plus the
 * terminator.
 */
#include "program_directory.h"

#include <cstdio>
#include <cstring>

#include "dospc.h"

namespace shared {

void program_directory_file(const char* name, char* path)
{
    const char* own = dos::program_path();
    const char* cut = std::strrchr(own, '\\');
    int length = cut ? int(cut - own + 1) : 0;
    if (length > 79) length = 79;
    std::snprintf(path, 80, "%.*s%s", length, own, name);
}

}  // namespace shared
