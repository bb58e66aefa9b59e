/*
 * Encodes a code page 437 byte as one to three UTF-8 bytes without a terminator; byte 0 is given
 * as a space.
 */
#include "text/cp437.h"

namespace pc {

size_t cp437_to_utf8(uint8_t c, char* out)
{
    uint16_t u = c == 0 ? uint16_t(' ') : dos::cp437_unicode[c];
    if (u < 0x80) {
        out[0] = char(u);
        return 1;
    }
    if (u < 0x800) {
        out[0] = char(0xC0 | (u >> 6));
        out[1] = char(0x80 | (u & 0x3F));
        return 2;
    }
    out[0] = char(0xE0 | (u >> 12));
    out[1] = char(0x80 | ((u >> 6) & 0x3F));
    out[2] = char(0x80 | (u & 0x3F));
    return 3;
}

}  // namespace pc
