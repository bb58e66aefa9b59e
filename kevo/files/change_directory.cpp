/*
 * Proposes the current drive and directory in an input box, switches to the drive typed, tests it
 * by asking for its directory, then changes to the path. A call the user gives up ends the command
 * quietly, and a drive that fails the test is replaced by the old one. Only a path that the last
 * step rejects gets a beep and a message.
 */
#include "files/change_directory.h"

#include <cstdio>
#include <cstring>

#include "boxes.h"
#include "delay.h"
#include "dospc.h"
#include "draw_text.h"
#include "files/critical_error.h"
#include "files/file_names.h"
#include "input/key_reader.h"
#include "johab_literal.h"
#include "raster.h"
#include "widgets/input_line.h"
#include "widgets/message_boxes.h"

namespace kevo {

int change_directory()
{
    int old_drive = dos::get_drive();
    char current[64];
    if (guarded([&] { return dos::get_current_dir(0, current); })) return 0;
    char path[path_size];
    std::snprintf(path, sizeof path, "%c:\\%s", 'A' + old_drive, current);

    constexpr uint16_t col = 17, row = 31;
    uint8_t* saved = shared::open_box(col, row, 33, 11);
    if (!saved) return 0;
    shared::draw_text(168, 126, JOHAB("새로운 Drive나 Path는 ?"));
    shared::draw_line(137, 144, 398, 144);
    char field[31];
    std::snprintf(field, sizeof field, "%s", path);
    prompt_hangul = 0;
    int answered = edit_line(144, 148, 30, uint16_t(std::strlen(field)), 1, field);
    shared::close_box(col, row, saved);
    if (!answered) return 0;

    upper_case(field);
    PathParts parts;
    split_path(field, &parts);
    int count;
    // Counted from 1, with 0 for the current drive, as get_current_dir takes it; set_drive counts
    // from 0. "B:" gives 2 here and 1 there.
    int drive = parts.drive[0] ? parts.drive[0] - 'A' + 1 : 0;
    // Only giving up ends the command here; other errors are left to the test that follows.
    if (drive && guarded([&] { return dos::set_drive(drive - 1, &count); }) == call_cancelled) return 0;
    // A drive that is not ready or does not exist is silently given up (DOS
    // keeps the old drive current when there is no such drive: ask the named one).
    if (guarded([&] { return dos::get_current_dir(drive, current); })) {
        dos::set_drive(old_drive, &count);
        error_code = 0;
        return 0;
    }
    char target[path_size];
    size_t n = std::strlen(field);
    // A bare drive names no directory, so "B:" becomes "B:\" followed by the current directory
    // just read from that drive.
    if (n && field[n - 1] == ':')
        std::snprintf(target, sizeof target, "%c:\\%s", parts.drive[0], current);
    else
        std::snprintf(target, sizeof target, "%s", field);
    int e = guarded([&] { return dos::change_dir(target); });
    if (e == 0) return 1;
    if (e == call_cancelled) return 0;
    error_code = 0;
    shared::error_beep();
    message_box(JOHAB("그러한 Path가 존재하지 않습니다."));
    return 0;
}

}  // namespace kevo
