// The document text and the cursor model: one contiguous byte array holding
// the text as the file stores it (1-byte characters, 2-byte codes, CR LF line
// ends), the window's view of it, the operations that change or walk it, and
// the records of the two document windows.
#pragma once

#include <cstdint>

namespace kevo {

struct UndoLog;

// The text may hold at most text_limit bytes; its buffer needs one byte more
// for the terminator that stands behind the last character.
constexpr uint16_t text_limit = 65500;
constexpr uint32_t document_buffer_size = uint32_t(text_limit) + 1;

constexpr uint8_t byte_cr = 0x0D;
constexpr uint8_t byte_lf = 0x0A;

// How the document's file is written: Johab as the text is kept, or UTF-8
// with or without a byte-order mark and with its line ends (LF-only files
// hold CR LF while edited; mixed ones keep every line end as found).
struct TextFormat {
    uint8_t utf8;
    uint8_t bom;
    uint8_t line_ends;  // shared::LineEnds
};

// One window's text pointers, cursor, view and block marks. All pointers
// point into the window's buffer; text_start is its first byte.
struct EditState {
    uint8_t* text_start;
    uint8_t* text_end;    // the terminator stands here
    uint8_t* cursor;      // the byte under the cursor
    uint8_t* line_start;  // first byte of the cursor's line
    uint8_t* block_begin;
    uint8_t* block_end;  // exclusive
    uint16_t block_len;  // block_end - block_begin, or 0 when begin is not before end
    uint16_t block_shown;
    uint16_t top_line;    // line shown in the window's first row
    uint16_t cursor_row;  // 0 to text_rows
    uint16_t horizontal_offset;
    uint16_t cursor_column;
    uint16_t goal_column;  // byte column that vertical moves try to reach
    uint16_t line_count;   // number of CR LF pairs
    uint16_t doc_clean;    // 1 while the document has no unsaved change
    TextFormat format;     // Johab for a new document
    UndoLog* undo_log;     // the window's changes, or nullptr without memory for them
};

// Everything of one document window: exchanged whole when the other window
// becomes the active one.
struct DocumentWindow {
    EditState edit;
    uint16_t doc_untitled;   // see files/document_commands.h
    char document_name[80];  // see files/document_name.h
};

// The active window, and the other one (at first an unnamed, unchanged document).
inline DocumentWindow active_window = {EditState{}, 1, ""};
inline DocumentWindow parked_window = [] {
    DocumentWindow w{};
    w.edit.doc_clean = 1;
    w.doc_untitled = 1;
    return w;
}();

// Number of document windows on the screen (the window commands change it).
inline uint16_t window_count = 1;

// The part of a document's path after the last "\" or ":"; null for an empty path.
const char* base_name(const char* path);

// The active window's text and cursor.
inline EditState& edit = active_window.edit;

// The active window's first byte column and width in columns; the window
// commands change them, the row count is shared::text_rows.
inline uint16_t window_left = 0;
inline uint16_t window_width = 80;

// Tests and counting; they never change anything.
int is_pair(const uint8_t* p);
int is_line_pair(const uint8_t* p);
int is_box_code(uint8_t b);
int splits_pair(const uint8_t* line, uint16_t col);
int at_text_end(const uint8_t* p);
int at_line_end(const uint8_t* p);
uint16_t line_length(const uint8_t* p);
uint16_t count_breaks(const uint8_t* a, const uint8_t* b);
uint16_t count_breaks_near(const uint8_t* a, const uint8_t* b);
uint8_t* lines_back(uint8_t* p, uint16_t n, uint8_t* limit);
uint8_t* lines_back(uint8_t* p, uint16_t n);  // limit text_start
uint8_t* lines_forward(uint8_t* p, uint16_t n, uint8_t* limit);
uint8_t* lines_forward(uint8_t* p, uint16_t n);  // limit text_end

// Changing the text. open_gap inserts n bytes at the cursor, the first being
// ch (and LF after a CR), the others spaces; it fails with message 40 when the text would exceed
// text_limit. delete_bytes removes n bytes at the cursor.
int open_gap(uint16_t n, uint8_t ch);
int delete_bytes(uint16_t n);

// Moving the cursor; the text stays as it is.
void move_to(uint8_t* p);
void place_line(uint16_t line, uint8_t* p);
void set_column(uint16_t col);
void move_lines(int n);
void cursor_right();
void cursor_left();

// The bytes [from, to) were changed in place, from starting a character: a
// block mark left on the second byte of a 2-byte code there moves out of it,
// the begin mark to the code's start and the end mark behind the code, so
// that the block holds whole characters (meeting marks both go to the start).
void keep_marks_whole(uint8_t* from, const uint8_t* to);

// Records that the document has changed since it was loaded or saved.
void mark_changed();

// Empties the document in the buffer that starts at edit.text_start.
void reset_document();
// Makes buffer (document_buffer_size bytes) the active window's empty
// document, as yet without an undo log.
void start_document(uint8_t* buffer);

}  // namespace kevo
