#include "buffer/undo_log.h"

#include <cstring>
#include <initializer_list>

#include "buffer/far_buffers.h"
#include "buffer/redraw_flags.h"
#include "buffer/text_buffer.h"
#include "dospc.h"
#include "far_block.h"
#include "files/document_commands.h"
#include "johab_literal.h"
#include "widgets/message_boxes.h"

namespace kevo {

// The log's bytes follow this header in the same far block. Undo changes
// are stacked from the start of the bytes up, redo changes from their end
// down; the oldest undo change is dropped when the two meet.
//
// A change: u32 size, u16 cursor, u16 block_begin, u16 block_end,
// u16 block_shown, u32 state before, u32 state after, its records, and the
// u32 size again. A record, read from its end back: u16 position, u16 length
// of the text it became, the old bytes, u16 their length. Undoing a change
// puts the old bytes back, last record first.
struct UndoLog {
    uint32_t size;
    uint32_t undo_top;
    uint32_t redo_bottom;
    uint32_t open;   // start of the open change while is_open
    uint32_t last;   // start of its last record, or none
    uint32_t state;  // the text as it is now, by number
    uint32_t next_state;
    uint32_t saved_state;
    uint8_t is_open;
    uint8_t lost;  // the open change did not fit: it is not recorded
    uint8_t* bytes() { return reinterpret_cast<uint8_t*>(this + 1); }
};

namespace {

constexpr uint32_t change_head = 20, change_tail = 4, record_extra = 6;
constexpr uint32_t no_record = 0xFFFFFFFF;
// Records this close together are kept as one: the bytes between them cost
// no more than a record's own fields.
constexpr uint32_t record_join = record_extra;
// Free memory the log leaves for the buffers taken while the program runs:
// a load's work buffer, the second window and the saved screen areas.
constexpr uint32_t screen_saves = 32768, smallest_log = 1024;

uint16_t rd16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t rd32(const uint8_t* p) { return uint32_t(rd16(p)) | uint32_t(rd16(p + 2)) << 16; }
void wr16(uint8_t* p, uint32_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }
void wr32(uint8_t* p, uint32_t v) { wr16(p, v), wr16(p + 2, v >> 16); }

uint16_t offset_of(const uint8_t* p) { return uint16_t(p - edit.text_start); }

// Where a change starts from: the cursor and the marks.
struct Place {
    uint16_t cursor, block_begin, block_end, block_shown;
};

Place place_now()
{
    return {offset_of(edit.cursor), offset_of(edit.block_begin), offset_of(edit.block_end), edit.block_shown};
}

struct Pending {
    Place place;
    const uint8_t* text_start;  // of the window it was taken in
};
Pending pending{};
ChangeKind run_kind = change_alone;
uint32_t last_key_time = 0;
UndoLog* open_log = nullptr;
bool told_no_memory = false;

uint32_t centiseconds()
{
    int h = 0, m = 0, s = 0, cs = 0;
    dos::get_time(&h, &m, &s, &cs);
    return uint32_t(((h * 60 + m) * 60 + s) * 100 + cs);
}

void clear(UndoLog* log)
{
    log->undo_top = 0;
    log->redo_bottom = log->size;
    log->is_open = 0;
    log->last = no_record;
}

void close_open()
{
    if (!open_log) return;
    UndoLog* log = open_log;
    if (log->is_open) {
        uint32_t size = log->undo_top + change_tail - log->open;
        wr32(log->bytes() + log->open, size);
        wr32(log->bytes() + log->undo_top, size);
        log->undo_top += change_tail;
    }
    log->is_open = 0;
    log->lost = 0;
    log->last = no_record;
    open_log = nullptr;
}

// Drops the oldest undo change unless it is the one being written or read
// at `keep`; 0 when there is none to drop.
int drop_oldest(UndoLog* log, uint32_t keep)
{
    if (log->undo_top == 0 || keep == 0) return 0;
    uint8_t* b = log->bytes();
    uint32_t size = rd32(b);
    std::memmove(b, b + size, log->undo_top - size);
    log->undo_top -= size;
    if (log->is_open) log->open -= size;
    if (log->last != no_record) log->last -= size;
    return 1;
}

// Room for n more bytes on the undo side of the open change.
int make_room(UndoLog* log, uint32_t n)
{
    // The change's own tail must fit as well.
    while (log->redo_bottom - log->undo_top < n + change_tail)
        if (!drop_oldest(log, log->open)) return 0;
    return 1;
}

void write_head(uint8_t* at, const Place& place, uint32_t before, uint32_t after)
{
    wr16(at + 4, place.cursor);
    wr16(at + 6, place.block_begin);
    wr16(at + 8, place.block_end);
    wr16(at + 10, place.block_shown);
    wr32(at + 12, before);
    wr32(at + 16, after);
}

// A change is opened on the first byte a command changes: the redo changes
// are dropped, and a clean document tells that the text before it is saved.
int open_change(UndoLog* log, const Place& place, uint16_t doc_clean)
{
    log->redo_bottom = log->size;
    if (doc_clean) log->saved_state = log->state;
    uint32_t before = log->state;
    log->state = ++log->next_state;
    log->is_open = 1;
    log->open = log->undo_top;
    log->last = no_record;
    open_log = log;
    if (!make_room(log, change_head)) return 0;
    write_head(log->bytes() + log->open, place, before, log->state);
    log->undo_top += change_head;
    return 1;
}

// The change does not fit in the log: no change before it can be undone.
void lose_change(UndoLog* log)
{
    clear(log);
    log->lost = 1;
    open_log = log;
}

// Adds the change of [p, p + k) to m bytes to the open change's records.
int record(UndoLog* log, uint32_t p, uint32_t k, uint32_t m)
{
    uint8_t* b = log->bytes();
    const uint8_t* text = edit.text_start;
    if (log->last != no_record) {
        uint32_t r = log->last;
        uint32_t a = rd16(b + r), now = rd16(b + r + 2), old = rd16(b + log->undo_top - 2);
        uint32_t end = a + now;
        if (p + k + record_join >= a && p <= end + record_join) {
            // The record grows to cover [p, p + k): the bytes it takes in are
            // still as they were before the change.
            uint32_t left = p < a ? a - p : 0, right = p + k > end ? p + k - end : 0;
            if (!make_room(log, left + right)) return 0;
            r = log->last;
            uint8_t* old_bytes = b + r + 4;
            std::memmove(old_bytes + left, old_bytes, old);
            std::memcpy(old_bytes, text + a - left, left);
            std::memcpy(old_bytes + left + old, text + end, right);
            uint32_t first = a - left, covered = (end + right) - first;
            wr16(b + r, first);
            wr16(b + r + 2, covered - k + m);
            wr16(old_bytes + left + old + right, old + left + right);
            log->undo_top = r + 4 + old + left + right + 2;
            return 1;
        }
    }
    if (!make_room(log, record_extra + k)) return 0;
    uint32_t r = log->undo_top;
    wr16(b + r, p);
    wr16(b + r + 2, m);
    std::memcpy(b + r + 4, text + p, k);
    wr16(b + r + 4 + k, k);
    log->last = r;
    log->undo_top = r + record_extra + k;
    return 1;
}

bool pending_here() { return pending.text_start == edit.text_start; }

// Bytes of the change that undoes the change at c.
uint32_t inverse_size(UndoLog* log, uint32_t c)
{
    uint8_t* b = log->bytes();
    uint32_t total = change_head + change_tail;
    for (uint32_t q = c + rd32(b + c) - change_tail; q > c + change_head;) {
        uint32_t old = rd16(b + q - 2);
        q -= record_extra + old;
        total += record_extra + rd16(b + q + 2);
    }
    return total;
}

// Puts back the old bytes of the change at c, last record first; the
// inverse change, when there is room for it, is written at `inverse`.
int apply(UndoLog* log, uint32_t c, uint8_t* inverse)
{
    uint8_t* b = log->bytes();
    uint8_t* w = inverse ? inverse + change_head : nullptr;
    for (uint32_t q = c + rd32(b + c) - change_tail; q > c + change_head;) {
        uint32_t old = rd16(b + q - 2);
        q -= record_extra + old;
        uint32_t pos = rd16(b + q), now = rd16(b + q + 2);
        uint32_t length = uint32_t(edit.text_end - edit.text_start);
        if (pos + now > length || length - now + old > text_limit) return 0;
        uint8_t* p = edit.text_start + pos;
        if (w) {
            wr16(w, pos);
            wr16(w + 2, old);
            std::memcpy(w + 4, p, now);
            wr16(w + 4 + now, now);
            w += record_extra + now;
        }
        std::memmove(p + old, p + now, length - pos - now + 1);
        std::memcpy(p, b + q + 4, old);
        edit.text_end = edit.text_start + (length - now + old);
    }
    return 1;
}

uint8_t* clamped(uint16_t offset)
{
    uint8_t* p = edit.text_start + offset;
    return p > edit.text_end ? edit.text_end : p;
}

// The cursor and the marks of the change's head, on the text as it is now.
void restore_place(const uint8_t* head)
{
    edit.line_count = count_breaks(edit.text_start, edit.text_end);
    edit.block_begin = clamped(rd16(head + 6));
    edit.block_end = clamped(rd16(head + 8));
    edit.block_shown = rd16(head + 10);
    edit.block_len = edit.block_begin < edit.block_end ? uint16_t(edit.block_end - edit.block_begin) : 0;
    uint8_t* p = clamped(rd16(head + 4));
    edit.line_start = lines_back(p, 0);
    edit.goal_column = uint16_t(p - edit.line_start);
    place_line(count_breaks(edit.text_start, edit.line_start), p);
    redraw_flags = redraw_all;
}

// The active window's log, or nullptr; a window without one says so once.
UndoLog* usable_log()
{
    if (edit.undo_log) return edit.undo_log;
    if (!told_no_memory) {
        told_no_memory = true;
        message_box(JOHAB("되돌리기에 쓸 메모리가 없습니다"));
    }
    return nullptr;
}

// Undoes the newest undo change (back) or redo change, and keeps what
// undoes that on the other side.
int step(bool back)
{
    close_open();
    UndoLog* log = usable_log();
    if (!log || (back ? log->undo_top == 0 : log->redo_bottom == log->size)) return 0;
    if (edit.doc_clean) log->saved_state = log->state;
    uint8_t* b = log->bytes();
    uint32_t c = back ? log->undo_top - rd32(b + log->undo_top - change_tail) : log->redo_bottom;
    uint32_t size = rd32(b + c);
    uint32_t need = inverse_size(log, c);
    if (back) {
        // The older undo changes, then all redo changes, give way to the inverse.
        while (log->redo_bottom - log->undo_top < need && drop_oldest(log, c)) c = log->undo_top - size;
        if (log->redo_bottom - log->undo_top < need) log->redo_bottom = log->size;
    } else {
        while (log->redo_bottom - log->undo_top < need && drop_oldest(log, 1)) {}
    }
    bool room = log->redo_bottom - log->undo_top >= need;
    uint8_t* inverse = !room ? nullptr : back ? b + log->redo_bottom - need : b + log->undo_top;
    Place now = place_now();
    if (!apply(log, c, inverse)) {
        // A log that no longer fits the text is of no use.
        clear(log);
        edit.line_count = count_breaks(edit.text_start, edit.text_end);
        redraw_flags = redraw_all;
        return 0;
    }
    uint8_t* head = b + c;
    uint32_t before = rd32(head + 12), after = rd32(head + 16);
    if (inverse) {
        wr32(inverse, need);
        write_head(inverse, now, after, before);
        wr32(inverse + need - change_tail, need);
    }
    restore_place(head);
    if (back) {
        log->undo_top = c;
        if (inverse) log->redo_bottom -= need;
    } else {
        log->redo_bottom = c + size;
        if (inverse) log->undo_top += need;
    }
    log->state = before;
    set_doc_clean(log->state == log->saved_state);
    return 1;
}

int count_changes(UndoLog* log, uint32_t from, uint32_t to, bool up)
{
    int n = 0;
    uint8_t* b = log->bytes();
    while (from < to) {
        uint32_t size = up ? rd32(b + from) : rd32(b + to - change_tail);
        if (up)
            from += size;
        else
            to -= size;
        ++n;
    }
    return n;
}

}  // namespace

int reserve_undo_log()
{
    if (edit.undo_log) return 1;
    uint32_t keep = work_buffer_size + screen_saves + (second_buffer ? 0 : second_buffer_size);
    uint32_t free = dos::mem_largest_free();
    if (free < keep + smallest_log + sizeof(UndoLog)) return 0;
    uint32_t bytes = free - keep - sizeof(UndoLog);
    if (bytes > undo_log_limit) bytes = undo_log_limit;
    uint8_t* block = shared::far_alloc(sizeof(UndoLog) + bytes);
    if (!block) return 0;
    attach_undo_log(block, sizeof(UndoLog) + bytes);
    return 1;
}

void attach_undo_log(uint8_t* block, uint32_t bytes)
{
    auto* log = reinterpret_cast<UndoLog*>(block);
    *log = UndoLog{};
    log->size = bytes - uint32_t(sizeof(UndoLog));
    clear(log);
    edit.undo_log = log;
}

void release_undo_logs()
{
    open_log = nullptr;
    for (EditState* window : {&edit, &parked_window.edit}) {
        shared::far_free(reinterpret_cast<uint8_t*>(window->undo_log));
        window->undo_log = nullptr;
    }
}

void begin_change(ChangeKind kind)
{
    uint32_t now = kind == change_typing ? centiseconds() : 0;
    bool joins = kind != change_alone && kind == run_kind && pending_here() &&
                 (open_log == nullptr || open_log == edit.undo_log) &&
                 (kind != change_typing || now - last_key_time < typing_pause_cs);
    if (!joins) {
        close_open();
        pending = {place_now(), edit.text_start};
    }
    run_kind = kind;
    last_key_time = now;
}

void note_change(const uint8_t* p, uint16_t k, uint16_t m)
{
    UndoLog* log = edit.undo_log;
    if (!log) return;
    if (open_log != log) close_open();
    if (log->lost) return;
    if (!log->is_open) {
        if (!pending_here()) pending = {place_now(), edit.text_start};
        if (!open_change(log, pending.place, edit.doc_clean)) {
            lose_change(log);
            return;
        }
    }
    if (!record(log, offset_of(p), k, m)) lose_change(log);
}

void note_other_window_load(uint16_t n)
{
    UndoLog* log = parked_window.edit.undo_log;
    if (!log) return;
    if (open_log == log) close_open();
    UndoLog* active = open_log;
    // The other window's document was empty: cursor and marks at its start.
    if (open_change(log, Place{0, 0, 0, parked_window.edit.block_shown}, parked_window.edit.doc_clean)) {
        if (make_room(log, record_extra)) {
            uint8_t* r = log->bytes() + log->undo_top;
            wr16(r, 0);
            wr16(r + 2, n);
            wr16(r + 4, 0);
            log->undo_top += record_extra;
            close_open();
            open_log = active;
            return;
        }
    }
    clear(log);
    log->lost = 0;
    open_log = active;
}

void forget_changes()
{
    UndoLog* log = edit.undo_log;
    if (!log) return;
    if (open_log == log) open_log = nullptr;
    clear(log);
    log->lost = 0;
    log->state = log->saved_state = log->next_state = 0;
}

int undo_change() { return step(true); }
int redo_change() { return step(false); }

int undo_depth()
{
    UndoLog* log = edit.undo_log;
    if (!log) return 0;
    return count_changes(log, 0, log->is_open ? log->open : log->undo_top, true) + (log->is_open ? 1 : 0);
}

int redo_depth()
{
    UndoLog* log = edit.undo_log;
    return log ? count_changes(log, log->redo_bottom, log->size, true) : 0;
}

}  // namespace kevo
