/*
 * Fits typed answers to the record: text is cut to its field, and a number out of range gives way
 * to the value already stored.
 */
#include "config_fields.h"

#include "config_record.h"

namespace tepu {

void store_text_field(char* field, size_t keep, const char* text)
{
    size_t i = 0;
    for (; i < keep && text[i] != 0; ++i) field[i] = text[i];
    field[i] = 0;
}

uint16_t read_decimal(const char* text)
{
    uint32_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + uint32_t(*text - '0');
        // Tested after each digit, so the 32-bit value cannot wrap: 70000 returns 65535.
        if (value > 0xFFFF) return 0xFFFF;
    }
    return uint16_t(value);
}

uint16_t tab_size_from_text(const char* text, uint16_t old_value)
{
    uint16_t value = read_decimal(text);
    return value >= 1 && value <= shared::max_tab_size ? value : old_value;
}

uint16_t spacing_from_text(const char* text, uint16_t old_value)
{
    // An empty answer reads as 0 and is taken here, while the tab size refuses it.
    uint16_t value = read_decimal(text);
    return value <= 2 ? value : old_value;
}

}  // namespace tepu
