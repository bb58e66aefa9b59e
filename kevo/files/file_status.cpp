/*
 * Classifies a path by up to two directory searches, first for a file and then for a directory or
 * label, with a write check on a file found. Expected failures leave error_code at 0.
 */
#include "files/file_status.h"

#include "dospc.h"
#include "files/critical_error.h"

namespace kevo {

int file_status(const char* path, bool* cancelled)
{
    *cancelled = false;
    dos::FindData found;
    int e = guarded([&] { return dos::find_first(path, dos::attr_archive, &found); });
    if (e == call_cancelled) {
        *cancelled = true;
        return status_directory;
    }
    if (e == 0) {
        e = guarded([&] { return dos::file_writable(path); });
        if (e == call_cancelled) {
            *cancelled = true;
            return status_directory;
        }
        error_code = 0;
        return e == 0 ? status_writable : status_read_only;
    }
    // Reached only when no file was found; this search can match plain files too, so it must come
    // second.
    e = guarded([&] { return dos::find_first(path, dos::attr_directory | dos::attr_volume, &found); });
    if (e == call_cancelled) {
        *cancelled = true;
        return status_directory;
    }
    error_code = 0;
    return e == 0 ? status_directory : status_missing;
}

int file_status(const char* path)
{
    bool cancelled;
    return file_status(path, &cancelled);
}

}  // namespace kevo
