// How the results of the configuration dialogs are stored into the record's fields.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tepu {

// Copies at most `keep` characters of `text` into `field` and ends it with a zero byte
// (the field has room for keep + 1 bytes).
void store_text_field(char* field, size_t keep, const char* text);

// The decimal number at the start of `text`: its leading digits, 0 when there are none.
// Larger numbers stop at 65535 instead of wrapping.
uint16_t read_decimal(const char* text);

// A typed tab size: the number read, refused (old value kept) outside 1 to
// shared::max_tab_size, since the editor divides by it and expands it into spaces.
uint16_t tab_size_from_text(const char* text, uint16_t old_value);

// A typed spacing: taken only when it is 0, 1 or 2, otherwise the old value stays.
uint16_t spacing_from_text(const char* text, uint16_t old_value);

}  // namespace tepu
