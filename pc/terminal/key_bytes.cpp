#include "terminal/key_bytes.h"

#include <cstring>

namespace pc {

namespace {

struct ExtendedKey {
    uint8_t scan;
    const char* bytes;
};

// Extended keys (character 0 or E0h) as an xterm sends them.
// clang-format off
constexpr ExtendedKey extended_keys[] = {
    {0x48, "\x1b[A"},    {0x50, "\x1b[B"},    {0x4D, "\x1b[C"},    {0x4B, "\x1b[D"},
    {0x47, "\x1b[H"},    {0x4F, "\x1b[F"},    {0x49, "\x1b[5~"},   {0x51, "\x1b[6~"},
    {0x52, "\x1b[2~"},   {0x53, "\x1b[3~"},   {0x73, "\x1b[1;5D"}, {0x74, "\x1b[1;5C"},
    {0x77, "\x1b[1;5H"}, {0x75, "\x1b[1;5F"}, {0x0F, "\x1b[Z"},
    {0x3B, "\x1bOP"},    {0x3C, "\x1bOQ"},    {0x3D, "\x1bOR"},    {0x3E, "\x1bOS"},
    {0x3F, "\x1b[15~"},  {0x40, "\x1b[17~"},  {0x41, "\x1b[18~"},  {0x42, "\x1b[19~"},
    {0x43, "\x1b[20~"},  {0x44, "\x1b[21~"},  {0x85, "\x1b[23~"},  {0x86, "\x1b[24~"},
};
// clang-format on

// The letter of each scan code, for Alt+letter (ESC and the letter).
constexpr char alt_letters[0x33] = {
    0, 0, 0, 0, 0,   0,   0,   0,   0,   0,   0,   0,   0,   0, 0, 0, 'q', 'w', 'e', 'r', 't', 'y', 'u', 'i', 'o', 'p',
    0, 0, 0, 0, 'a', 's', 'd', 'f', 'g', 'h', 'j', 'k', 'l', 0, 0, 0, 0,   0,   'z', 'x', 'c', 'v', 'b', 'n', 'm',
};

}  // namespace

size_t key_bytes(uint16_t word, char* out)
{
    uint8_t scan = uint8_t(word >> 8);
    uint8_t ch = uint8_t(word);
    if (ch == 0x08 && scan == 0x0E) {  // Backspace erases as a host terminal's does
        out[0] = 0x7F;
        return 1;
    }
    if (ch != 0 && !(ch == 0xE0 && scan != 0)) {
        out[0] = char(ch);
        return 1;
    }
    for (const ExtendedKey& k : extended_keys)
        if (k.scan == scan) {
            size_t n = strlen(k.bytes);
            memcpy(out, k.bytes, n);
            return n;
        }
    if (scan < sizeof alt_letters && alt_letters[scan]) {
        out[0] = 0x1b;
        out[1] = alt_letters[scan];
        return 2;
    }
    return 0;
}

}  // namespace pc
