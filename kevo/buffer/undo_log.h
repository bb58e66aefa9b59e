// Undo and redo: every window keeps a bounded log of the changes made to its
// text. The buffer's change primitives tell the log which bytes they are
// about to replace; the commands say where one change ends and the next
// begins. Any command run by one key (or one menu session) is one change.
#pragma once

#include <cstdint>

namespace kevo {

struct UndoLog;

// Bytes of one window's log at most; less when free memory is short.
constexpr uint32_t undo_log_limit = 32768;

// How the command about to run groups with the one before it: the keys of
// a run join one change while they follow each other without a pause or
// another key between them; change_alone is always a change of its own.
enum ChangeKind : uint8_t { change_alone, change_typing, change_enter, change_backspace, change_delete };

// Typing that pauses this long starts a new change.
constexpr uint32_t typing_pause_cs = 100;

// Gives the active window a log from the DOS allocator (it keeps the one it
// has); 0 when there is no memory for it, and the window then has no undo.
int reserve_undo_log();
// Makes the block of `bytes` bytes (a header and the log) the active
// window's empty log; reserve_undo_log gives it a block of the DOS allocator.
void attach_undo_log(uint8_t* block, uint32_t bytes);
// Gives both windows' logs back.
void release_undo_logs();

// The next command begins; a change of another kind or after a pause closes
// the one that is open. Remembers the cursor and the marks it starts from.
void begin_change(ChangeKind kind);

// Called by whatever changes the text, before it does: the k bytes at p are
// about to become m bytes (k = 0 an insertion, m = 0 a deletion).
void note_change(const uint8_t* p, uint16_t k, uint16_t m);
// The n bytes at p are about to be written over.
inline void note_overwrite(const uint8_t* p, uint16_t n) { note_change(p, n, n); }

// The other window's empty document has just received n bytes of a load.
void note_other_window_load(uint16_t n);

// Empties the active window's log (a new or reloaded document).
void forget_changes();

// Take back the last change of the active window, or make it again; the
// text, the cursor and the block marks return as they were. 1 when done.
int undo_change();
int redo_change();

// Number of changes the active window can undo and redo (for tests).
int undo_depth();
int redo_depth();

}  // namespace kevo
