// Compile-time conversion of UTF-8 string literals to Johab byte strings.
//
//   constexpr auto msg = JOHAB("한자폰트 : %s");     // const char*, static storage
//   constexpr auto& arr = JOHAB("사용가능");          // const char[N], sizeof works
//   constexpr const char* items[] = {JOHAB("예"), JOHAB("아니오")};
//
// ASCII passes unchanged. Hangul syllables (U+AC00-U+D7A3) and the Hangul
// compatibility letters (U+3131-U+318E, shown alone: a consonant as an initial
// or, when it cannot begin a syllable, as a final; a vowel as a medial) become
// their 2-byte Johab codes. Symbols and Hanja are written as explicit bytes,
// "\xD4\x87": a byte 0x80 or above that does not begin one of the UTF-8
// sequences above starts a 2-byte code that is copied as it stands. Any other
// UTF-8 character stops the compilation.
#pragma once

#include <cstddef>
#include <cstdint>

namespace shared {

namespace johab_detail {

// Called only from constant evaluation: naming it there makes the compiler
// reject the literal, with this name in its message.
void unsupported_character_in_johab_literal();

template <size_t N> struct Utf8Literal {
    char text[N];
    constexpr Utf8Literal(const char (&s)[N])
    {
        for (size_t i = 0; i < N; ++i) text[i] = s[i];
    }
};

// Johab field codes of the modern jamo, by their Unicode order.
constexpr uint8_t initial_codes[19] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
constexpr uint8_t medial_codes[21] = {3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 18, 19, 20, 21, 22, 23, 26, 27, 28, 29};
// Index 0 is "no final" (the fill code 1).
constexpr uint8_t final_codes[28] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                     15, 16, 17, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};

// The compatibility consonants U+3131-U+314E: initial code, or 0 and a final code.
struct CompatConsonant {
    uint8_t initial, final;
};
// clang-format off
constexpr CompatConsonant compat_consonants[30] = {
    {2, 0}, {3, 0}, {0, 4}, {4, 0}, {0, 6}, {0, 7}, {5, 0}, {6, 0}, {7, 0},
    {0, 10}, {0, 11}, {0, 12}, {0, 13}, {0, 14}, {0, 15}, {0, 16}, {8, 0}, {9, 0},
    {10, 0}, {0, 20}, {11, 0}, {12, 0}, {13, 0}, {14, 0}, {15, 0}, {16, 0}, {17, 0},
    {18, 0}, {19, 0}, {20, 0},
};
// clang-format on

constexpr uint16_t make_code(unsigned initial, unsigned medial, unsigned final)
{
    return uint16_t(0x8000 | initial << 10 | medial << 5 | final);
}

// The Johab code of the UTF-8 character at s[i] when it is one we convert
// (its UTF-8 length in *length), else 0.
constexpr uint16_t hangul_at(const char* s, size_t n, size_t i, size_t* length)
{
    if (i + 2 >= n) return 0;
    auto b0 = uint8_t(s[i]), b1 = uint8_t(s[i + 1]), b2 = uint8_t(s[i + 2]);
    if ((b0 & 0xF0) != 0xE0 || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return 0;
    unsigned cp = (b0 & 0x0Fu) << 12 | (b1 & 0x3Fu) << 6 | (b2 & 0x3Fu);
    *length = 3;
    if (cp >= 0xAC00 && cp <= 0xD7A3) {
        unsigned k = cp - 0xAC00;
        return make_code(initial_codes[k / 588], medial_codes[k % 588 / 28], final_codes[k % 28]);
    }
    if (cp >= 0x3131 && cp <= 0x314E) {
        CompatConsonant c = compat_consonants[cp - 0x3131];
        return c.initial ? make_code(c.initial, 2, 1) : make_code(1, 2, c.final);
    }
    if (cp >= 0x314F && cp <= 0x3163) return make_code(1, medial_codes[cp - 0x314F], 1);
    return 0;
}

// Walks the literal once; writes the Johab bytes when out is given and
// returns their count (without the terminator).
constexpr size_t convert(const char* s, size_t n, char* out)
{
    size_t o = 0;
    for (size_t i = 0; i < n && s[i] != 0;) {
        auto b = uint8_t(s[i]);
        size_t length = 0;
        if (b < 0x80) {
            if (out) out[o] = s[i];
            ++o, ++i;
        } else if (uint16_t code = hangul_at(s, n, i, &length)) {
            if (out) out[o] = char(code >> 8), out[o + 1] = char(code & 0xFF);
            o += 2, i += length;
        } else if (b >= 0xC0 && b != 0xD4 && b < 0xE0 && i + 1 < n && (uint8_t(s[i + 1]) & 0xC0) == 0x80) {
            // A real two-byte UTF-8 character (Latin, Greek...): no Johab code for it.
            unsupported_character_in_johab_literal();
        } else if (b >= 0xE0 && b <= 0xEF && length == 3) {
            unsupported_character_in_johab_literal();
        } else {
            // Explicit bytes: a 2-byte code copied as written.
            if (i + 1 >= n || s[i + 1] == 0) unsupported_character_in_johab_literal();
            if (out) out[o] = s[i], out[o + 1] = s[i + 1];
            o += 2, i += 2;
        }
    }
    if (out) out[o] = 0;
    return o;
}

template <size_t N> struct JohabBytes {
    char bytes[N];
};

template <Utf8Literal S> consteval auto make_johab()
{
    constexpr size_t length = convert(S.text, sizeof S.text, nullptr);
    JohabBytes<length + 1> result{};
    convert(S.text, sizeof S.text, result.bytes);
    return result;
}

template <Utf8Literal S> inline constexpr auto johab_text = make_johab<S>();

}  // namespace johab_detail

}  // namespace shared

// The Johab form of a UTF-8 literal: a null-terminated const char array.
#define JOHAB(literal) (::shared::johab_detail::johab_text<literal>.bytes)
