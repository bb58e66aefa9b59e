// Moving document text between files and the document buffer: the load-time
// conversion, reading a file as the document or into it, and writing with a
// ".BAK" backup.
#pragma once

#include <cstdint>

#include "buffer/text_buffer.h"

namespace kevo {

constexpr uint32_t read_limit = 64000;        // bytes taken from a file in one read
constexpr uint32_t conversion_limit = 65000;  // the converted text stops growing here

struct Conversion {
    uint32_t length;    // converted bytes, at the start of the buffer
    uint32_t consumed;  // input bytes taken (n unless the limit stopped it)
    // Where a first piece of a longer file ends: behind the last CR LF, or in
    // a text without one, behind its last whole character.
    uint32_t cut_length;
    uint32_t cut_consumed;
};

// Converts n bytes at buffer (capacity bytes, at least n + 1) in place: bytes
// 0 and 26 removed, TAB expanded to spaces up to the next multiple of the tab
// size. Stops once the text has grown past conversion_limit, or before a TAB
// whose spaces would not fit in the buffer.
Conversion convert_loaded_text(uint8_t* buffer, uint32_t n, uint32_t capacity, uint16_t tab);

// The tab width the conversion uses: the configured one, 1 when it is below 1.
uint16_t load_tab_size();

constexpr int read_as_document = 1;
constexpr int read_at_cursor = 2;

// Reads a file as the document or into it at the cursor. A file that reads
// as UTF-8 is converted to Johab first (a document remembers it, and one
// with a character Johab has no code for is refused with a message); the
// load limits apply to the converted text. Returns the number of text bytes
// placed, 0 on failure or cancel.
uint32_t read_text_file(const char* path, int mode);

// Puts n bytes at the cursor, which stays before them; when they do not fit
// in the document, error_no_memory and nothing changes. Returns n or 0.
uint32_t insert_text_at_cursor(const uint8_t* text, uint32_t n);

// Saves from..to (exclusive) to path in format, with the backup and overwrite
// rules; a UTF-8 format with a character UTF-8 cannot hold is refused with a
// message before any file is touched. The
// text is written under a temporary name beside path (NAME.$$$) first; only
// when it is complete does the old file become the backup and the new one
// take the name, so a failed save leaves path and its backup as they were.
// Returns 1 on success, 0 otherwise.
int write_text_file(const uint8_t* from, const uint8_t* to, const char* path, const TextFormat& format);

// path with the extension of its last part replaced by ".BAK" (or ".BAK" appended).
void backup_name(const char* path, char* backup);

}  // namespace kevo
