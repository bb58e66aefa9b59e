#include "text_encoding.h"

#include "dospc.h"
#include "symbol_codes.h"

namespace shared {

namespace {

constexpr uint8_t cr = 0x0D, lf = 0x0A;
constexpr uint8_t symbol_lead = 0xD4;

// Symbol k + 1 of each character the symbol page has (0 for none), first come first kept.
struct SymbolIndex {
    uint8_t of[0x10000] = {};
    constexpr SymbolIndex()
    {
        for (int k = symbol_count - 2; k >= 0; --k) of[symbol_code_point(k)] = uint8_t(k + 1);
    }
};
constexpr SymbolIndex symbol_index{};

bool is_hangul_syllable(uint32_t ch) { return ch >= 0xAC00 && ch <= 0xD7A3; }

// The character of a Johab 2-byte code; 0 when it has none. The symbol page's
// last code (the face of a code without letters) is no character of its own.
uint32_t johab_character(uint8_t lead, uint8_t trail)
{
    if (lead == symbol_lead && trail >= 0x80)
        return trail - 0x80 < symbol_count - 1 ? symbol_code_point(trail - 0x80) : 0;
    return dos::johab_to_unicode(uint16_t(lead << 8 | trail));
}

int put_utf8(uint32_t ch, uint8_t* out)
{
    if (ch < 0x80) {
        out[0] = uint8_t(ch);
        return 1;
    }
    if (ch < 0x800) {
        out[0] = uint8_t(0xC0 | ch >> 6);
        out[1] = uint8_t(0x80 | (ch & 0x3F));
        return 2;
    }
    out[0] = uint8_t(0xE0 | ch >> 12);
    out[1] = uint8_t(0x80 | (ch >> 6 & 0x3F));
    out[2] = uint8_t(0x80 | (ch & 0x3F));
    return 3;
}

// One more byte of the Johab reading: a high byte and the next one above
// 0x20 are a code; a high byte without one is no character.
void johab_reading(TextSurvey* s, uint8_t b)
{
    if (s->johab_lead >= 0) {
        uint32_t ch = b > 0x20 ? johab_character(uint8_t(s->johab_lead), b) : 0;
        if (!ch) s->invalid_johab = 1;
        if (is_hangul_syllable(ch)) ++s->johab_hangul;
        s->johab_lead = -1;
        if (b > 0x20) return;
    }
    if (b >= 0x80) s->johab_lead = b;
}

void note_bad(Recoded* r, uint32_t at)
{
    if (r->unconvertible++ == 0) r->first_bad = at;
}

}  // namespace

uint16_t johab_code(uint32_t character)
{
    if (character < 0x80 || character > 0xFFFF) return 0;
    if (uint8_t k = symbol_index.of[character]) return uint16_t(symbol_lead << 8 | (0x80 + k - 1));
    return dos::unicode_to_johab(character);
}

int decode_utf8(const uint8_t* p, uint32_t n, uint32_t* character)
{
    uint8_t b = p[0];
    if (b < 0x80) {
        *character = b;
        return 1;
    }
    int length = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (!length) return -1;
    uint32_t ch = b & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if (uint32_t(i) >= n) return 0;
        if ((p[i] & 0xC0) != 0x80) return -1;
        ch = ch << 6 | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates and code points beyond Unicode are not UTF-8.
    if ((length == 3 && ch < 0x800) || (length == 4 && (ch < 0x10000 || ch > 0x10FFFF)) ||
        (ch >= 0xD800 && ch <= 0xDFFF))
        return -1;
    *character = ch;
    return length;
}

Recoded utf8_to_johab(const uint8_t* in, uint32_t n, uint8_t* out, uint32_t capacity, int lf_to_crlf, int more)
{
    Recoded r{};
    uint32_t i = 0, o = 0;
    while (i < n) {
        uint8_t b = in[i];
        if (b < 0x80) {
            // A CR LF is taken as its LF, which becomes CR LF again.
            if (b == cr && lf_to_crlf) {
                if (i + 1 == n && more) break;
                if (i + 1 < n && in[i + 1] == lf) {
                    ++i;
                    continue;
                }
            }
            bool wide = b == lf && lf_to_crlf;
            if (o + (wide ? 2 : 1) > capacity) break;
            if (out && wide) out[o] = cr;
            o += wide;
            if (out) out[o] = b;
            ++o;
            ++i;
            continue;
        }
        uint32_t ch = 0;
        int length = decode_utf8(in + i, n - i, &ch);
        if (length == 0 && more) break;
        if (length <= 0) {
            // Bytes that are no UTF-8 count as one character with the continuation bytes after them.
            note_bad(&r, i);
            uint32_t end = i + 1;
            while (end < n && end < i + 4 && (in[end] & 0xC0) == 0x80) ++end;
            i = end;
            continue;
        }
        uint16_t code = johab_code(ch);
        if (!code) {
            note_bad(&r, i);
        } else {
            if (o + 2 > capacity) break;
            if (out) {
                out[o] = uint8_t(code >> 8);
                out[o + 1] = uint8_t(code);
            }
            o += 2;
        }
        i += uint32_t(length);
    }
    r.length = o;
    r.consumed = i;
    return r;
}

Recoded johab_to_utf8(const uint8_t* in, uint32_t n, uint8_t* out, uint32_t capacity, int crlf_to_lf, int more)
{
    Recoded r{};
    uint32_t i = 0, o = 0;
    while (i < n) {
        uint8_t b = in[i];
        if (b < 0x80) {
            if (b == cr && crlf_to_lf) {
                if (i + 1 == n && more) break;
                if (i + 1 < n && in[i + 1] == lf) {
                    ++i;  // the LF is written alone
                    continue;
                }
            }
            if (o + 1 > capacity) break;
            out[o++] = b;
            ++i;
            continue;
        }
        if (i + 1 == n && more) break;
        // A high byte not followed by a second byte above 0x20 is no 2-byte code.
        uint32_t ch = i + 1 < n && in[i + 1] > 0x20 ? johab_character(b, in[i + 1]) : 0;
        if (!ch) {
            note_bad(&r, i);
            i += i + 1 < n && in[i + 1] > 0x20 ? 2 : 1;
            continue;
        }
        uint8_t bytes[3];
        int length = put_utf8(ch, bytes);
        if (o + uint32_t(length) > capacity) break;
        for (int k = 0; k < length; ++k) out[o++] = bytes[k];
        i += 2;
    }
    r.length = o;
    r.consumed = i;
    return r;
}

uint32_t survey_text(TextSurvey* s, const uint8_t* text, uint32_t n, int more)
{
    uint32_t i = 0;
    if (s->offset == 0 && n >= 3 && text[0] == utf8_bom[0] && text[1] == utf8_bom[1] && text[2] == utf8_bom[2]) {
        s->bom = 1;
        i = 3;
    }
    while (i < n) {
        uint8_t b = text[i];
        uint32_t length = 1;
        if (b == lf) {
            if (s->last == cr)
                ++s->crlf;
            else
                ++s->lf_only;
            ++s->line;
            s->column = 0;
        } else if (b < 0x80) {
            ++s->column;
        } else {
            uint32_t ch = 0;
            int l = decode_utf8(text + i, n - i, &ch);
            if (l == 0 && more) break;  // read again with the next piece
            if (l <= 0) {
                s->invalid_utf8 = 1;
            } else {
                length = uint32_t(l);
                ++s->non_ascii;
                ++s->column;
                if (is_hangul_syllable(ch)) ++s->utf8_hangul;
                if (!johab_code(ch) && s->unconvertible++ == 0) {
                    s->bad_line = s->line;
                    s->bad_column = s->column;
                }
            }
        }
        // Once the bytes are no Johab, the Johab reading is over.
        if (!s->invalid_johab)
            for (uint32_t k = 0; k < length; ++k) johab_reading(s, text[i + k]);
        s->last = text[i + length - 1];
        i += length;
    }
    s->offset += i;
    return i;
}

int reads_as_utf8(const TextSurvey& s)
{
    if (s.bom) return 1;
    if (s.invalid_utf8 || s.non_ascii == 0) return 0;
    if (s.invalid_johab || s.johab_lead >= 0) return 1;
    return s.utf8_hangul > s.johab_hangul;
}

LineEnds line_ends_found(const TextSurvey& s)
{
    if (s.crlf && s.lf_only) return line_ends_mixed;
    return s.crlf ? line_ends_crlf : line_ends_lf;
}

void johab_position(const uint8_t* text, uint32_t offset, uint32_t* line, uint32_t* column)
{
    uint32_t l = 1, c = 1;
    for (uint32_t i = 0; i < offset; ++i) {
        if (text[i] == lf) {
            ++l;
            c = 1;
        } else if (text[i] >= 0x80 && i + 1 < offset && text[i + 1] > 0x20) {
            ++i;
            ++c;
        } else {
            ++c;
        }
    }
    *line = l;
    *column = c;
}

}  // namespace shared
