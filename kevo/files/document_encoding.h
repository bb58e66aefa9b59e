// How a document's file is written: as Johab, the way the program keeps its
// text, or as UTF-8 with or without a byte-order mark and with the line ends
// it came with. The survey and reading of a UTF-8 file, and its writing.
#pragma once

#include <cstdint>

#include "buffer/text_buffer.h"
#include "text_encoding.h"

namespace kevo {

// The format a survey of a whole file finds (Johab unless it reads as UTF-8).
TextFormat format_found(const shared::TextSurvey& survey);

// 1 when the text's LFs are CR LF while edited.
inline int holds_crlf_for_lf(const TextFormat& f) { return f.utf8 && f.line_ends == shared::line_ends_lf; }

// Surveys length bytes of the open file from its start, read through buffer
// (capacity bytes). Returns 0 or the DOS error of a failed read.
int survey_file(int handle, uint32_t length, uint8_t* buffer, uint32_t capacity, shared::TextSurvey* survey);

// Reads the file's UTF-8 text from offset `from` (up to its length) as Johab
// into out, at most limit bytes and only whole characters; out nullptr only
// counts. *johab is the Johab length, *end the file offset behind the last
// character taken. Returns 0, error_no_memory, or the DOS error of a failed read.
int read_utf8(int handle, uint32_t from, uint32_t length, int lf_to_crlf, uint8_t* out, uint32_t limit, uint32_t* johab,
              uint32_t* end);

// Johab text from..to in format: the characters that have no UTF-8 form.
// *first_bad is the offset of the first.
uint32_t count_without_utf8(const uint8_t* from, const uint8_t* to, uint32_t* first_bad);

// Writes from..to into the open file in format (a UTF-8 format: converted,
// its byte-order mark first). Returns 0, error_disk_full on a short write,
// error_no_memory, or the DOS error of the write.
int write_in_format(int handle, const uint8_t* from, const uint8_t* to, const TextFormat& format);

// The message that count characters (the first at line, column) have no
// code in the other encoding; to_johab says which one.
void show_without_code(int to_johab, uint32_t count, uint32_t line, uint32_t column);

}  // namespace kevo
