#include "files/file_list.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "boxes.h"
#include "dospc.h"
#include "draw_text.h"
#include "files/critical_error.h"
#include "files/file_names.h"
#include "raster.h"
#include "widgets/errors.h"
#include "widgets/grid_chooser.h"

namespace kevo {

namespace {

int compare_entries(const void* a, const void* b)
{
    return std::strcmp(static_cast<const char*>(a), static_cast<const char*>(b));
}

// Appends every name find first/next gives for pattern, as "%s" or "%s\",
// up to limit entries. Returns the count, or -1 when the user gave up.
int collect(const char* pattern, uint8_t attributes, bool directories, char (*into)[entry_size], int limit)
{
    dos::FindData found;
    int n = 0;
    int e = guarded([&] { return dos::find_first(pattern, attributes, &found); });
    while (e == 0 && n < limit) {
        if (!directories)
            std::snprintf(into[n++], entry_size, "%s", found.name);
        else if (found.attributes == dos::attr_directory && std::strlen(found.name) < entry_size - 1)
            std::snprintf(into[n++], entry_size, "%s\\", found.name);
        e = guarded([&] { return dos::find_next(&found); });
    }
    error_code = 0;
    return e == call_cancelled ? -1 : n;
}

// The text up to and including the "\" or ":" before the last component.
void cut_last_component(char* folder)
{
    size_t n = std::strlen(folder);
    if (n && folder[n - 1] == '\\') --n;
    while (n && folder[n - 1] != '\\' && folder[n - 1] != ':') --n;
    folder[n] = 0;
}

// The list shown; kept here, it is too large for the stack of a dialog.
FileList shown_list;

}  // namespace

int list_directory(const char* folder, const char* pattern, FileList* list)
{
    char dirs[directory_limit][entry_size];
    std::snprintf(last_path, path_size, "%s*", folder);
    int dir_count = collect(last_path, dos::attr_directory, true, dirs, directory_limit);
    if (dir_count < 0) return 0;
    std::snprintf(last_path, path_size, "%s%s", folder, pattern);
    int files = collect(last_path, dos::attr_archive, false, list->entries, list_limit);
    if (files < 0) return 0;

    std::qsort(list->entries, size_t(files), entry_size, compare_entries);
    std::qsort(dirs, size_t(dir_count), entry_size, compare_entries);
    // ..\ and .\ sort first; ..\ goes to the very end.
    int first = 0;
    bool parent = false;
    while (first < dir_count && dirs[first][0] == '.') {
        if (std::strcmp(dirs[first], "..\\") == 0) parent = true;
        ++first;
    }
    // The last place stays free for ..\, so that a full list still leads out.
    int room = list_limit - (parent ? 1 : 0);
    if (files > room) files = room;
    int n = files;
    for (int i = first; i < dir_count && n < room; ++i) std::memcpy(list->entries[n++], dirs[i], entry_size);
    if (parent) std::memcpy(list->entries[n++], "..\\", 4);
    list->count = n;
    list->directories = n - files;
    return 1;
}

char* show_file_list(const char* start_folder, const char* pattern, char* name)
{
    constexpr uint16_t col = 10, row = 33;
    uint8_t* saved = shared::open_box(col, row, 61, 43);
    if (!saved) return nullptr;
    shared::draw_line(81, 150, 566, 150);
    char folder[path_size];
    std::snprintf(folder, sizeof folder, "%s", start_folder);
    FileList* list = &shown_list;
    char* result = nullptr;
    for (;;) {
        if (!list_directory(folder, pattern, list)) break;
        // Cut to the box's width: a longer path would be drawn past its edge.
        shared::draw_formatted(256, 134, "%-38.38s", last_path);
        if (list->count == 0) {
            show_error(error_no_file);
            break;
        }
        grid_top = grid_pos = 0;
        int k = grid_choose(88, 156, &list->entries[0][0], list->count, list->directories);
        if (k < 0) break;
        const char* entry = list->entries[k];
        size_t len = std::strlen(entry);
        if (entry[len - 1] != '\\') {
            if (std::strlen(folder) + len >= path_size) {
                show_error(error_no_file);
                break;
            }
            std::strcpy(name, folder);
            std::strcat(name, entry);
            result = name;
            break;
        }
        if (std::strcmp(entry, "..\\") == 0)
            cut_last_component(folder);
        else if (std::strlen(folder) + len + std::strlen(pattern) < path_size)
            std::strcat(folder, entry);
    }
    shared::close_box(col, row, saved);
    return result;
}

}  // namespace kevo
