// Completing a typed file name with drive, directory and default extension;
// a name with a wildcard opens the file list.
#pragma once

#include <cstddef>

namespace kevo {

constexpr size_t path_size = 80;  // a path and its terminator

// The last full path or pattern the resolver produced (inside the file list:
// the pattern of the directory shown).
inline char last_path[path_size] = "";

// A DOS name split as DOS splits it; every part is empty when absent.
struct PathParts {
    char drive[3];         // "C:"
    char dir[path_size];   // "\DOCS\" (up to and including the last "\")
    char base[path_size];  // "LETTER"
    char ext[path_size];   // ".HAN" (from the last "." of the last part)
};
void split_path(const char* name, PathParts* parts);

// name: an in/out buffer of path_size bytes. Returns name holding the full
// path, or null when the user cancelled or the name cannot be used.
char* resolve_file_name(char* name);

// 1 when path names an existing file (a directory does not count).
bool file_exists(const char* path);

// Finds `name` in the program directory, then in the current directory and
// along PATH; `path` (80 bytes) gets the name found. Returns 1 when found.
int find_resource_file(const char* name, char* path);

// Upper-cases the ASCII letters of text in place.
void upper_case(char* text);

}  // namespace kevo
