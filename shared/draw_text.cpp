/*
 * Draws zero-terminated Johab text glyph by glyph, moving x by 8 dots for a one-byte character and
 * 16 for a two-byte code; draw_formatted builds its text first and passes it on.
 */
#include "draw_text.h"

#include <cstdarg>
#include <cstdio>

#include "char_classes.h"
#include "hanja_glyphs.h"
#include "johab_glyphs.h"

namespace shared {

uint16_t draw_text(uint16_t x, uint16_t y, const char* text)
{
    for (auto p = reinterpret_cast<const uint8_t*>(text); *p;) {
        uint8_t high = p[0];
        if (!is_lead_byte(high)) {
            draw_english_glyph(x, y, high, 0);
            x = uint16_t(x + 8), ++p;
            continue;
        }
        uint8_t low = p[1];
        if (low == 0) break;  // a lead byte cut off at the end of the text
        // Hanja is told by the lead byte alone; a D4 lead with a trail below 0x80 goes on to
        // Hangul.
        if (is_hanja_code(high))
            draw_hanja_glyph(x, y, high, low, 2);
        else if (is_symbol_code(high, low))
            draw_symbol_glyph(x, y, low, 2);
        else
            draw_hangul_glyph(x, y, high, low, 0, 2);
        x = uint16_t(x + 16), p += 2;
    }
    return x;
}

uint16_t draw_formatted(uint16_t x, uint16_t y, const char* format, ...)
{
    char buffer[82];
    va_list arguments;
    va_start(arguments, format);
    // The cut at 81 bytes may split a 2-byte code; draw_text then stops at the lone lead byte.
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    return draw_text(x, y, buffer);
}

}  // namespace shared
