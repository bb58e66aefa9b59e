// Text between the programs' Johab and the host's UTF-8. A 2-byte code is a
// special symbol of the fonts (0xD480-0xD4FE, the box characters among them)
// or a code the PC's Johab tables know (Hangul, Hanja, the symbols of
// KS X 1001); a character with neither is never replaced by another: it is
// left out and counted, and the caller decides.
#pragma once

#include <cstdint>

namespace shared {

constexpr uint8_t utf8_bom[3] = {0xEF, 0xBB, 0xBF};

struct Recoded {
    uint32_t length;         // bytes written
    uint32_t consumed;       // input bytes taken
    uint32_t unconvertible;  // characters left out (no code, or not valid)
    uint32_t first_bad;      // input offset of the first of them
};

// UTF-8 to Johab, every LF (and CR LF) written as CR LF when lf_to_crlf. Stops at the end
// of the input or before a character whose bytes would pass `capacity`; with
// `more` (more input follows) also before a sequence the input ends inside,
// so no character is ever cut. With out nullptr it only counts.
Recoded utf8_to_johab(const uint8_t* in, uint32_t n, uint8_t* out, uint32_t capacity, int lf_to_crlf, int more);

// Johab to UTF-8, every CR LF written as LF when crlf_to_lf; `more` as above
// (a last lead byte, or a last CR, waits for the next piece).
Recoded johab_to_utf8(const uint8_t* in, uint32_t n, uint8_t* out, uint32_t capacity, int crlf_to_lf, int more);

// The Johab code (lead << 8 | trail) of a character that is not ASCII; 0 when it has none.
uint16_t johab_code(uint32_t character);

// Decodes one UTF-8 character at p (n bytes left): its length, or 0 when the
// input ends inside it, or -1 when the bytes are no valid UTF-8.
int decode_utf8(const uint8_t* p, uint32_t n, uint32_t* character);

enum LineEnds : uint8_t { line_ends_crlf = 0, line_ends_lf = 1, line_ends_mixed = 2 };

// What a file's bytes are, learnt piece by piece (survey_text), read both as
// UTF-8 and as Johab.
struct TextSurvey {
    uint32_t offset = 0;  // bytes surveyed
    int bom = 0;
    int invalid_utf8 = 0;
    uint32_t non_ascii = 0;                 // UTF-8 characters beyond ASCII
    uint32_t unconvertible = 0;             // of those, the ones with no Johab code
    uint32_t bad_line = 0, bad_column = 0;  // where the first of them stands, from 1
    uint32_t lf_only = 0, crlf = 0;
    uint32_t utf8_hangul = 0;   // Hangul syllables of the UTF-8 reading
    uint32_t johab_hangul = 0;  // and of the Johab reading
    int invalid_johab = 0;
    // Carried from piece to piece.
    uint32_t line = 1, column = 0;
    uint8_t last = 0;
    int johab_lead = -1;
};

// Surveys the next piece; returns the bytes taken (with `more`, a character
// the piece ends inside is left for the next one, which starts with it).
uint32_t survey_text(TextSurvey* survey, const uint8_t* text, uint32_t n, int more);

// The rule: a byte-order mark, or valid UTF-8 with a character beyond ASCII
// that is not also valid Johab, is UTF-8. Text valid both ways is read the
// way that gives more Hangul syllables, Johab when both give as many.
int reads_as_utf8(const TextSurvey& survey);

// The line-end style found: CR LF only, LF only (also when there was no line
// end at all), or both.
LineEnds line_ends_found(const TextSurvey& survey);

// Where the character at offset of a Johab text stands: line and column from
// 1, counting characters (a 2-byte code is one).
void johab_position(const uint8_t* text, uint32_t offset, uint32_t* line, uint32_t* column);

}  // namespace shared
