// The file list: the matching files and the subdirectories of one directory
// in a grid, through which the user walks into and out of directories.
#pragma once

#include <cstdint>

namespace kevo {

constexpr int list_limit = 200;      // entries of the list, ..\ included
constexpr int directory_limit = 40;  // subdirectories collected
constexpr int entry_size = 13;       // "NAME.EXT" or "NAME\" with its terminator

struct FileList {
    char entries[list_limit][entry_size];
    int count;        // all entries
    int directories;  // entries at the end that are directories, ..\ included
};

// Lists folder ("C:\DOCS\"): the files matching pattern in byte order, then
// the subdirectories without extension, then ..\ when folder is no root.
// Sets last_path to folder and pattern. Returns 1, or 0 when the user gave
// up a DOS call.
int list_directory(const char* folder, const char* pattern, FileList* list);

// Shows the file list of folder and pattern in its box. Returns name
// (path_size bytes) holding the chosen file's full path, or null on ESC,
// an empty list (error_no_file) or a cancelled DOS call.
char* show_file_list(const char* folder, const char* pattern, char* name);

}  // namespace kevo
