/*
 * Completes a typed DOS name in stages: the name is split into drive, directory, base and
 * extension, each absent part is filled in from the current drive, the current directory, "*" or
 * the default extension, and the parts are joined again. A result without a wildcard goes straight
 * back into the caller's buffer and into last_path; one with a wildcard is handed to the file
 * list, where the user picks the file. The existence checks and the splitter also serve on their
 * own.
 */
#include "files/file_names.h"

#include <cstdio>
#include <cstring>

#include "config_record.h"
#include "dospc.h"
#include "files/critical_error.h"
#include "files/file_list.h"
#include "program_directory.h"
#include "widgets/grid_chooser.h"

namespace kevo {

namespace {

void copy_part(char* into, const char* from, size_t n)
{
    // The bound is that of the path_size arrays; the 3-byte drive array relies on its caller
    // passing 2.
    if (n >= path_size) n = path_size - 1;
    std::memcpy(into, from, n);
    into[n] = 0;
}

}  // namespace

bool file_exists(const char* path)
{
    uint8_t attributes = 0;
    return dos::file_attributes(path, &attributes) == 0 && !(attributes & dos::attr_directory);
}

int find_resource_file(const char* name, char* path)
{
    shared::program_directory_file(name, path);
    if (file_exists(path)) return 1;
    return dos::find_program(name, path) == 0;
}

void split_path(const char* name, PathParts* parts)
{
    *parts = PathParts{};
    const char* p = name;
    if (p[0] && p[1] == ':') {
        copy_part(parts->drive, p, 2);
        p += 2;
    }
    const char* last_slash = std::strrchr(p, '\\');
    const char* file = last_slash ? last_slash + 1 : p;
    copy_part(parts->dir, p, size_t(file - p));
    // Searching only behind the last "\" keeps a dot in a directory name from counting:
    // "A.B\LETTER" has no extension.
    const char* dot = std::strrchr(file, '.');
    const char* end = file + std::strlen(file);
    copy_part(parts->base, file, size_t((dot ? dot : end) - file));
    if (dot) copy_part(parts->ext, dot, size_t(end - dot));
}

void upper_case(char* text)
{
    for (; *text; ++text)
        if (*text >= 'a' && *text <= 'z') *text = char(*text - 'a' + 'A');
}

char* resolve_file_name(char* name)
{
    error_code = 0;
    cell_width = 13;
    const char* start = name;
    while (*start == ' ') ++start;
    PathParts parts;
    split_path(start, &parts);

    if (!parts.drive[0]) std::snprintf(parts.drive, sizeof parts.drive, "%c:", 'A' + dos::get_drive());
    if (!parts.dir[0]) {
        // The drive number here counts from 1, so "C:" and "c:" both give 3, while get_drive above
        // counts from 0.
        int drive = parts.drive[0] >= 'a' ? parts.drive[0] - 'a' + 1 : parts.drive[0] - 'A' + 1;
        char current[64];
        int e = guarded([&] { return dos::get_current_dir(drive, current); });
        if (e == call_cancelled) return nullptr;
        if (e) {
            show_error();
            return nullptr;
        }
        std::snprintf(parts.dir, sizeof parts.dir, current[0] ? "\\%s\\" : "\\", current);
    }
    char pattern[path_size];
    // "LETTER." keeps its bare dot as the extension, so the default is added only when there is no
    // dot at all.
    int n = std::snprintf(pattern, sizeof pattern, "%s%s", parts.base[0] ? parts.base : "*",
                          parts.ext[0] ? parts.ext : shared::default_extension);
    char folder[path_size];
    int m = std::snprintf(folder, sizeof folder, "%s%s", parts.drive, parts.dir);
    // A path that does not fit the name fields cannot name a file of ours.
    if (n >= int(path_size) || m + n >= int(path_size)) {
        show_error(error_no_file);
        return nullptr;
    }
    if (!std::strpbrk(pattern, "*?")) {
        std::strcpy(name, folder);
        std::strcat(name, pattern);
        std::strcpy(last_path, name);
        return name;
    }
    return show_file_list(folder, pattern, name);
}

}  // namespace kevo
