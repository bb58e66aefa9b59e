#include "files/text_files.h"

#include <cstdio>
#include <cstring>

#include "buffer/far_buffers.h"
#include "buffer/text_buffer.h"
#include "buffer/undo_log.h"
#include "config_record.h"
#include "display/document_view.h"
#include "dospc.h"
#include "far_block.h"
#include "files/critical_error.h"
#include "files/document_commands.h"
#include "files/document_encoding.h"
#include "files/document_name.h"
#include "files/file_status.h"
#include "johab_literal.h"
#include "widgets/errors.h"
#include "widgets/menus.h"
#include "widgets/message_boxes.h"

namespace kevo {

uint16_t load_tab_size()
{
    // A tab size of 0 would divide by zero in the expansion.
    return shared::tab_size < 1 ? 1 : shared::tab_size;
}

namespace {

// Follows the converted text for the places where a piece may end.
struct PieceEnd {
    uint32_t seen = 0;      // converted bytes looked at
    uint32_t high_run = 0;  // bytes of 0x80 and above that end them
    uint32_t line_length = 0, line_consumed = 0;
    uint32_t char_length = 0, char_consumed = 0;

    void note(const uint8_t* text, uint32_t out, uint32_t consumed)
    {
        if (out == seen) return;
        seen = out;
        uint8_t last = text[out - 1];
        high_run = last >= 0x80 ? high_run + 1 : 0;
        if (high_run % 2 == 0) char_length = out, char_consumed = consumed;
        if (out >= 2 && text[out - 2] == byte_cr && last == byte_lf) line_length = out, line_consumed = consumed;
    }
};

}  // namespace

Conversion convert_loaded_text(uint8_t* buffer, uint32_t n, uint32_t capacity, uint16_t tab)
{
    if (tab < 1) tab = 1;
    // The input moves to the top of the buffer and the text grows from the
    // bottom. The text (written part and unread input) stays below capacity,
    // so nothing is written over the unread input or past the end.
    uint8_t* input = buffer + (capacity - n);
    std::memmove(input, buffer, n);
    uint32_t out = 0, i = 0, column = 0;
    PieceEnd end;
    while (i < n) {
        uint8_t b = input[i++];
        if (b == 0 || b == 26) {
            column = 0;
        } else if (b == '\t') {
            uint32_t w = tab - column % tab;
            if (out + w + (n - i) >= capacity) {
                --i;  // its spaces do not fit: the TAB is left unread
                break;
            }
            std::memset(buffer + out, ' ', w);
            out += w;
            column += w;
        } else {
            buffer[out++] = b;
            column = b == byte_lf ? 0 : column + 1;
        }
        end.note(buffer, out, i);
        if (out + (n - i) > conversion_limit) break;
    }
    buffer[out] = 0;
    if (end.line_length) return {out, i, end.line_length, end.line_consumed};
    return {out, i, end.char_length, end.char_consumed};
}

namespace {

void close_file(int handle)
{
    guarded([&] { return dos::file_close(handle); });
    error_code = 0;
}

// A piece of the open file made ready for editing: its text as Johab,
// converted for editing (convert_loaded_text), and the file offsets behind
// the text taken and behind the place where a first piece may end.
struct LoadedPiece {
    Conversion c;
    uint32_t end, cut_end;
};

// The file offset behind the first *taken Johab bytes of a text read from
// `from`; a character they end inside is left out of *taken.
int file_offset(int handle, uint32_t from, uint32_t length, const TextFormat& f, uint32_t* taken, uint32_t* offset)
{
    if (!f.utf8) {
        *offset = from + *taken;
        return 0;
    }
    return read_utf8(handle, from, length, holds_crlf_for_lf(f), nullptr, *taken, taken, offset);
}

int load_piece(int handle, uint32_t from, uint32_t length, const TextFormat& f, uint8_t* buffer, uint32_t capacity,
               LoadedPiece* piece)
{
    uint32_t johab = 0, end = 0;
    int e = 0;
    if (f.utf8) {
        e = read_utf8(handle, from, length, holds_crlf_for_lf(f), buffer, conversion_limit, &johab, &end);
    } else {
        uint32_t position = 0, want = length - from < read_limit ? length - from : read_limit;
        e = guarded([&] { return dos::file_seek(handle, int32_t(from), dos::seek_set, &position); });
        if (e == 0) e = guarded([&] { return dos::file_read(handle, buffer, want, &johab); });
        end = from + johab;
    }
    if (e) return e;
    Conversion c = convert_loaded_text(buffer, johab, capacity, load_tab_size());
    if (c.consumed < johab) {
        uint32_t taken = c.consumed;
        e = file_offset(handle, from, length, f, &taken, &end);
        // A 2-byte code or a CR LF the stop went into is left for the rest.
        c.length -= c.consumed - taken;
        c.consumed = taken;
        buffer[c.length] = 0;
    }
    // Where a first piece may end matters only when the file goes on.
    uint32_t cut = c.cut_consumed;
    piece->cut_end = end;
    if (e == 0 && end < length && cut < c.consumed) e = file_offset(handle, from, length, f, &cut, &piece->cut_end);
    piece->c = c;
    piece->end = end;
    return e;
}

// What the first piece of a long file left goes into the other window's
// empty document; the rest beyond one more piece is dropped. 1 when read.
int read_rest_into_other(const char* path, uint32_t from, uint32_t length, const TextFormat& format)
{
    EditState& other = parked_window.edit;
    int handle = -1;
    LoadedPiece p{};
    int e = guarded([&] { return dos::file_open(path, dos::open_read, &handle); });
    if (e == 0) {
        e = load_piece(handle, from, length, format, other.text_start, document_buffer_size, &p);
        close_file(handle);
    }
    if (e) {
        *other.text_start = 0;
        if (e != call_cancelled) show_error(e);
        return 0;
    }
    other.text_end = other.text_start + p.c.length;
    other.line_count = count_breaks(other.text_start, other.text_end);
    other.format = format;
    note_other_window_load(uint16_t(p.c.length));
    deferred_command = deferred_redraw_windows;
    return 1;
}

uint32_t place_file(uint8_t* work, const char* path, int mode)
{
    int handle = -1;
    int e = guarded([&] { return dos::file_open(path, dos::open_read, &handle); });
    if (e == call_cancelled) return 0;
    if (e) {
        // The name given on the command line may be a new document.
        if (command_line_used)
            error_code = 0;
        else
            show_error(error_no_file);
        return 0;
    }
    uint32_t length = 0;
    e = guarded([&] { return dos::file_length(handle, &length); });
    if (e == 0 && length == 0) {
        close_file(handle);
        show_error(error_not_standard);
        return 0;
    }
    shared::TextSurvey survey;
    if (e == 0) e = survey_file(handle, length, work, read_limit, &survey);
    const TextFormat format = format_found(survey);
    if (e == 0 && format.utf8 && survey.unconvertible) {
        close_file(handle);
        show_without_code(1, survey.unconvertible, survey.bad_line, survey.bad_column);
        return 0;
    }
    LoadedPiece p{};
    if (e == 0)
        e = load_piece(handle, format.bom ? sizeof shared::utf8_bom : 0, length, format, work, work_buffer_size, &p);
    close_file(handle);
    if (e) {
        if (e != call_cancelled) show_error(e);
        return 0;
    }
    Conversion c = p.c;
    uint32_t end = p.end;

    if (mode == read_as_document) {
        if (ask_save_changes() == shared::cancelled) return 0;
        bool flows = end < length && window_count == 2 && parked_window.edit.text_start == parked_window.edit.text_end;
        if (flows && c.cut_length) {
            // The first window ends at a line end, the other starts the next line.
            c.length = c.cut_length;
            end = p.cut_end;
        }
        if (end < length && !(flows ? read_rest_into_other(path, end, length, format)
                                    : ask_yes_no(JOHAB("버퍼가 모자랍니다. 자를까요?")) == 'Y'))
            return 0;
        reset_document();
        edit.format = format;
        insert_text_at_cursor(work, c.length);
        // A load starts a new log: what it put in is no change to take back.
        forget_changes();
        return c.length;
    }
    return insert_text_at_cursor(work, c.length);
}

// Deletes or renames under a guarded call; a failure is shown. 1 when done.
int guarded_ok(int e)
{
    if (e == call_cancelled) return 0;
    if (e) {
        show_error(e);
        return 0;
    }
    return 1;
}

// path with the extension of its last part replaced by ext (a dot and three
// characters), or ext appended when it has none.
void with_extension(const char* path, const char* ext, char* out)
{
    std::snprintf(out, 80, "%s", path);
    const char* name = base_name(out);
    char* dot = name ? std::strrchr(const_cast<char*>(name), '.') : nullptr;
    size_t keep = dot ? size_t(dot - out) : std::strlen(out);
    if (keep > 75) keep = 75;
    std::memcpy(out + keep, ext, 5);
}

constexpr int dos_access_denied = 5;

// A name beside path that no file has: NAME.$$$, else NAME.$$0 to NAME.$$9.
// 0 when the check was given up or every one is taken (shown as access denied).
int free_temporary_name(const char* path, char* temporary)
{
    char ext[] = ".$$$";
    for (char last = '$'; last <= '9'; last = last == '$' ? '0' : char(last + 1)) {
        ext[3] = last;
        with_extension(path, ext, temporary);
        bool cancelled;
        int s = file_status(temporary, &cancelled);
        if (cancelled) return 0;
        if (s == status_missing) return 1;
    }
    show_error(dos_access_denied);
    return 0;
}

void delete_quietly(const char* path)
{
    guarded([&] { return dos::file_delete(path); });
    error_code = 0;
}

// Writes from..to in format into a new file beside path and closes it; `temporary` gets
// its name. 1 when every byte was written. Otherwise the file is removed and
// the error shown (nothing when the user gave up).
int write_temporary(const uint8_t* from, const uint8_t* to, const TextFormat& format, const char* path, char* temporary)
{
    if (!free_temporary_name(path, temporary)) return 0;
    int handle = -1;
    if (!guarded_ok(guarded([&] { return dos::file_create(temporary, &handle); }))) return 0;
    int e = write_in_format(handle, from, to, format);
    int closed = guarded([&] { return dos::file_close(handle); });
    if (e == 0) e = closed;
    if (e == 0) return 1;
    delete_quietly(temporary);
    guarded_ok(e);
    return 0;
}

}  // namespace

uint32_t insert_text_at_cursor(const uint8_t* text, uint32_t n)
{
    if (n > uint32_t(text_limit - (edit.text_end - edit.text_start))) {
        show_error(error_no_memory);
        return 0;
    }
    note_change(edit.cursor, 0, uint16_t(n));
    std::memmove(edit.cursor + n, edit.cursor, size_t(edit.text_end - edit.cursor) + 1);
    std::memcpy(edit.cursor, text, n);
    edit.text_end += n;
    edit.line_count = count_breaks(edit.text_start, edit.text_end);
    return n;
}

uint32_t read_text_file(const char* path, int mode)
{
    uint8_t* work = shared::far_alloc_guarded(work_buffer_size);
    if (!work) {
        show_error(error_no_memory);
        return 0;
    }
    uint32_t placed = place_file(work, path, mode);
    shared::check_far_guard(work, work_buffer_size, "a write past the work buffer");
    shared::far_free(work);
    return placed;
}

void backup_name(const char* path, char* backup) { with_extension(path, ".BAK", backup); }

int write_text_file(const uint8_t* from, const uint8_t* to, const char* path, const TextFormat& format)
{
    // A character that UTF-8 cannot hold stops the save before any file is touched.
    uint32_t first_bad = 0;
    if (format.utf8) {
        if (uint32_t count = count_without_utf8(from, to, &first_bad)) {
            uint32_t line = 0, column = 0;
            shared::johab_position(from, first_bad, &line, &column);
            show_without_code(0, count, line, column);
            return 0;
        }
    }
    char backup[80];
    backup_name(path, backup);
    bool cancelled;
    int s = file_status(path, &cancelled);
    if (cancelled) return 0;
    const bool replacing = s == status_writable;
    const char* keep_as = nullptr;  // the old file's new name; none when saving onto a backup
    int old_backup = status_missing;
    if (replacing) {
        if (std::strcmp(path, backup) == 0) {
            if (ask_yes_no(JOHAB("BACK_UP 파일에 저장할까요?")) != 'Y') return 0;
        } else {
            if (std::strcmp(path, document_name) != 0) {
                char question[82];
                std::snprintf(question, sizeof question, JOHAB("%s 에 덮어쓸까요?"), base_name(path));
                if (ask_yes_no(question) != 'Y') return 0;
            }
            old_backup = file_status(backup, &cancelled);
            if (cancelled) return 0;
            if (old_backup == status_directory || old_backup == status_read_only) {
                show_error(error_is_directory + old_backup);
                return 0;
            }
            keep_as = backup;
        }
    } else if (s != status_missing) {
        show_error(error_is_directory + s);
        return 0;
    }

    // The old file and its backup are touched only once the new text is
    // complete on the disk, so a full disk or a fault never costs a good copy.
    char temporary[80];
    if (!write_temporary(from, to, format, path, temporary)) return 0;
    int e = 0;
    if (replacing && !keep_as) e = guarded([&] { return dos::file_delete(path); });
    if (e == 0 && old_backup == status_writable) e = guarded([&] { return dos::file_delete(backup); });
    if (e == 0 && keep_as) e = guarded([&] { return dos::file_rename(path, keep_as); });
    if (e) {
        delete_quietly(temporary);  // the old file still has its name
        return guarded_ok(e);
    }
    e = guarded([&] { return dos::file_rename(temporary, path); });
    if (e == 0) return 1;
    // The old file takes its name back; without it the new file is the only copy.
    if (keep_as) {
        guarded([&] { return dos::file_rename(keep_as, path); });
        delete_quietly(temporary);
    }
    return guarded_ok(e);
}

}  // namespace kevo
