// Johab and UTF-8: real Korean text both ways, the fonts' symbols, what has
// no code, line ends, pieces that never cut a character, and how a file's
// bytes are told apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "message_catalogues.h"
#include "symbol_codes.h"
#include "text_encoding.h"

namespace encoding_test {

namespace {

using shared::Recoded;

const uint8_t* bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

std::string to_johab(const std::string& utf8, Recoded* r = nullptr, int lf_to_crlf = 0)
{
    std::string out(utf8.size() * 2 + 2, '\0');
    Recoded c = shared::utf8_to_johab(bytes(utf8), uint32_t(utf8.size()), reinterpret_cast<uint8_t*>(out.data()),
                                      uint32_t(out.size()), lf_to_crlf, 0);
    if (r) *r = c;
    EXPECT_EQ(c.consumed, utf8.size());
    out.resize(c.length);
    return out;
}

std::string to_utf8(const std::string& johab, Recoded* r = nullptr, int crlf_to_lf = 0)
{
    std::string out(johab.size() * 2 + 2, '\0');
    Recoded c = shared::johab_to_utf8(bytes(johab), uint32_t(johab.size()), reinterpret_cast<uint8_t*>(out.data()),
                                      uint32_t(out.size()), crlf_to_lf, 0);
    if (r) *r = c;
    EXPECT_EQ(c.consumed, johab.size());
    out.resize(c.length);
    return out;
}

bool on_symbol_page(const std::string& utf8)
{
    std::set<uint32_t> symbols;
    for (int k = 0; k < shared::symbol_count - 1; ++k) symbols.insert(shared::symbol_code_point(k));
    for (uint32_t i = 0; i < utf8.size();) {
        uint32_t ch = 0;
        int n = shared::decode_utf8(bytes(utf8) + i, uint32_t(utf8.size() - i), &ch);
        if (n <= 0) return false;
        if (symbols.count(ch)) return true;
        i += uint32_t(n);
    }
    return false;
}

}  // namespace

// Every Korean message of the host: what iconv converts comes out as iconv's
// Johab (symbols of the fonts aside) and back as the same UTF-8; what it
// refuses is counted, never converted.
TEST(TextEncoding, RealKoreanMessagesRoundTrip)
{
    std::vector<std::string> messages = korean_messages();
    if (messages.size() < 100) GTEST_SKIP() << "no Korean message catalogues on this host";
    size_t compared = 0, refused = 0;
    for (const std::string& m : messages) {
        Recoded r;
        std::string johab = to_johab(m, &r);
        std::string expected;
        bool iconv_ok = iconv_johab(m, &expected);
        if (r.unconvertible) {
            ++refused;
            EXPECT_FALSE(iconv_ok) << m;
            continue;
        }
        // iconv's JOHAB reads 0x5C as the won sign; the programs keep ASCII as it is.
        if (!on_symbol_page(m) && m.find('\\') == std::string::npos) {
            EXPECT_TRUE(iconv_ok) << m;
            EXPECT_EQ(johab, expected) << m;
            ++compared;
        }
        Recoded back;
        EXPECT_EQ(to_utf8(johab, &back), m);
        EXPECT_EQ(back.unconvertible, 0u) << m;
    }
    EXPECT_GT(compared, messages.size() / 2);
    RecordProperty("refused", int(refused));
}

TEST(TextEncoding, SymbolsBoxesAndHanja)
{
    struct Case {
        const char* utf8;
        std::string johab;
    };
    std::string hanja;
    ASSERT_TRUE(iconv_johab("漢字", &hanja));
    // clang-format off
    const Case cases[] = {
        {"┌─┬─┐", "\xD4\xDA\xD4\xC4\xD4\xC2\xD4\xC4\xD4\xBF"},   // the line-drawing codes
        {"╔═╗║", "\xD4\xC9\xD4\xCD\xD4\xBB\xD4\xBA"},
        {"☆℃♪•", "\xD4\xA0\xD4\xE0\xD4\x8D\xD4\x87"},             // the fonts' symbol page first
        {"漢字", hanja},
        {"가A", "\x88\x61" "A"},
    };
    // clang-format on
    for (const Case& c : cases) {
        Recoded r;
        EXPECT_EQ(to_johab(c.utf8, &r), c.johab) << c.utf8;
        EXPECT_EQ(r.unconvertible, 0u) << c.utf8;
        EXPECT_EQ(to_utf8(c.johab), c.utf8) << c.utf8;
    }
}

// A character with no code is left out and counted, and the first one named.
TEST(TextEncoding, WhatHasNoCodeIsCountedNotReplaced)
{
    struct Case {
        std::string in;
        bool from_utf8;
        std::string out;
        uint32_t count, first;
    };
    // clang-format off
    const Case cases[] = {
        {"a😀b😀", true, "ab", 2, 1},
        {"가é", true, "\x88\x61", 1, 3},
        {"x\xFFy", true, "xy", 1, 1},                     // not UTF-8 at all
        {"\xED\xA0\x80", true, "", 1, 0},                 // a surrogate
        {"\xC0\xAF", true, "", 1, 0},                      // an overlong '/'
        {"\x88\x61\xD4\xFF", false, "가", 1, 2},           // the face of a code without letters
        {"a\xB0 b", false, "a b", 1, 1},                   // a high byte that starts no code
        {"\x84\x21", false, "", 1, 0},                     // a code no table knows
    };
    // clang-format on
    for (const Case& c : cases) {
        Recoded r;
        std::string out = c.from_utf8 ? to_johab(c.in, &r) : to_utf8(c.in, &r);
        EXPECT_EQ(out, c.out) << c.in;
        EXPECT_EQ(r.unconvertible, c.count) << c.in;
        EXPECT_EQ(r.first_bad, c.first) << c.in;
    }
}

TEST(TextEncoding, LineEndsBothWays)
{
    EXPECT_EQ(to_johab("가\n\nb\r\n\rc", nullptr, 1), "\x88\x61\r\n\r\nb\r\n\rc");
    EXPECT_EQ(to_johab("가\nb\r\n", nullptr, 0), "\x88\x61\nb\r\n");
    EXPECT_EQ(to_utf8("\x88\x61\r\n\r\nb\rc\n", nullptr, 1), "가\n\nb\rc\n");
    EXPECT_EQ(to_utf8("\x88\x61\r\n", nullptr, 0), "가\r\n");
}

// Converting piece by piece, whatever the pieces, gives the whole conversion:
// no character is cut at a piece's end or at a full output.
TEST(TextEncoding, PiecesNeverCutACharacter)
{
    const std::string utf8 = "가나\r\n漢字 ┌─┐ abc\n\n끝😀";
    const std::string whole = to_johab(utf8, nullptr, 1);
    const std::string johab = to_johab("가나\r\n漢字 ┌─┐\r\nabc");
    const std::string whole_utf8 = to_utf8(johab, nullptr, 1);
    for (uint32_t piece = 1; piece <= 7; ++piece) {
        for (int direction = 0; direction < 2; ++direction) {
            const std::string& in = direction ? johab : utf8;
            std::string out;
            uint32_t at = 0;
            while (at < in.size()) {
                uint32_t n = std::min<uint32_t>(piece, uint32_t(in.size() - at));
                bool more = at + n < in.size();
                uint8_t buffer[8];
                // The output room is as small as a piece too (but takes any character).
                Recoded r = direction ? shared::johab_to_utf8(bytes(in) + at, n, buffer, 4, 1, more)
                                      : shared::utf8_to_johab(bytes(in) + at, n, buffer, 4, 1, more);
                if (r.consumed == 0) {
                    ASSERT_TRUE(more) << "stuck at " << at;
                    n = std::min<uint32_t>(n + 4, uint32_t(in.size() - at));
                    more = at + n < in.size();
                    r = direction ? shared::johab_to_utf8(bytes(in) + at, n, buffer, 4, 1, more)
                                  : shared::utf8_to_johab(bytes(in) + at, n, buffer, 4, 1, more);
                    ASSERT_GT(r.consumed, 0u);
                }
                out.append(reinterpret_cast<char*>(buffer), r.length);
                at += r.consumed;
            }
            EXPECT_EQ(out, direction ? whole_utf8 : whole) << "pieces of " << piece;
        }
    }
}

shared::TextSurvey survey(const std::string& text, uint32_t piece)
{
    shared::TextSurvey s;
    uint32_t at = 0;
    while (at < text.size()) {
        uint32_t n = std::min<uint32_t>(piece + 3, uint32_t(text.size() - at));
        at += shared::survey_text(&s, bytes(text) + at, n, at + n < text.size());
    }
    return s;
}

// Which files are UTF-8, on Korean text in both encodings; a survey in pieces
// finds what one over the whole text finds.
TEST(TextEncoding, TellsUtf8FromJohab)
{
    std::string johab_text, johab_both;
    ASSERT_TRUE(iconv_johab("가을 하늘 공활한데\r\n높고 구름 없이\r\n", &johab_text));
    ASSERT_TRUE(iconv_johab("춘추 출출", &johab_both));  // these Johab bytes are valid UTF-8 too
    struct Case {
        const char* what;
        std::string text;
        int utf8;
        shared::LineEnds ends;
        uint32_t unconvertible, line, column;
    };
    const Case cases[] = {
        {"ASCII", "plain\r\ntext\r\n", 0, shared::line_ends_crlf, 0, 0, 0},
        {"Korean UTF-8, LF", "가을 하늘\n공활한데\n", 1, shared::line_ends_lf, 0, 0, 0},
        {"Korean Johab", johab_text, 0, shared::line_ends_crlf, 0, 0, 0},
        {"Johab that is also UTF-8", johab_both, 0, shared::line_ends_lf, 0, 0, 0},
        {"a byte-order mark", "\xEF\xBB\xBFplain", 1, shared::line_ends_lf, 0, 0, 0},
        {"mixed line ends", "가\r\n나\n", 1, shared::line_ends_mixed, 0, 0, 0},
        {"no Johab code", "첫 줄\n카페 café 😀\n", 1, shared::line_ends_lf, 2, 2, 7},
        {"invalid UTF-8", "가\xFF", 0, shared::line_ends_lf, 0, 0, 0},
    };
    for (const Case& c : cases) {
        for (uint32_t piece : {1u, 2u, 100u}) {
            shared::TextSurvey s = survey(c.text, piece);
            EXPECT_EQ(shared::reads_as_utf8(s), c.utf8) << c.what;
            EXPECT_EQ(shared::line_ends_found(s), c.ends) << c.what;
            if (!c.utf8) continue;
            EXPECT_EQ(s.unconvertible, c.unconvertible) << c.what;
            EXPECT_EQ(s.bad_line, c.line) << c.what;
            EXPECT_EQ(s.bad_column, c.column) << c.what;
        }
    }
}

// Random bytes from the pieces that matter (ASCII, line ends, lead and
// continuation bytes, whole Korean, Hanja and symbol characters): nothing is
// written past the output, every input byte is taken or counted, and what
// converts without a loss comes back as it was.
TEST(TextEncoding, RandomTextNeverOverrunsAndRoundTrips)
{
    const std::string parts[] = {"a",    " ",    "\n",   "\r",   "\r\n", "\t",          "\x80", "\xBF",
                                 "\xC3", "\xE0", "\xED", "\xF0", "\xFF", "\xD4",        "가",   "힣",
                                 "漢",   "┌",    "☆",    "😀",    "é",    "\xEF\xBB\xBF"};
    std::mt19937 random(2026);
    for (int round = 0; round < 3000; ++round) {
        std::string in;
        int n = int(random() % 40);
        for (int i = 0; i < n; ++i) in += parts[random() % (sizeof parts / sizeof parts[0])];
        const uint32_t room = uint32_t(random() % 90);
        std::vector<uint8_t> out(room + 16, 0xEE);
        int lf = int(random() % 2);
        for (int direction = 0; direction < 2; ++direction) {
            std::fill(out.begin(), out.end(), 0xEE);
            Recoded r = direction ? shared::johab_to_utf8(bytes(in), uint32_t(in.size()), out.data(), room, lf, 0)
                                  : shared::utf8_to_johab(bytes(in), uint32_t(in.size()), out.data(), room, lf, 0);
            ASSERT_LE(r.length, room);
            ASSERT_TRUE(std::all_of(out.begin() + room, out.end(), [](uint8_t b) { return b == 0xEE; })) << in;
            ASSERT_LE(r.consumed, in.size());
            // Only a full output stops a conversion early: the next character needs more room.
            if (r.consumed < in.size()) { EXPECT_LT(room - r.length, direction ? 3u : 2u) << in; }
        }
        shared::TextSurvey survey;
        uint32_t taken = shared::survey_text(&survey, bytes(in), uint32_t(in.size()), 0);
        ASSERT_EQ(taken, in.size());
        Recoded r;
        std::string johab = to_johab(in, &r);
        if (r.unconvertible == 0) { EXPECT_EQ(to_utf8(johab), in); }
    }
}

TEST(TextEncoding, PositionsInJohabText)
{
    // clang-format off
    const std::string text = "ab\r\n\x88\x61" "c\xD4\xFF";
    // clang-format on
    uint32_t line = 0, column = 0;
    shared::johab_position(bytes(text), uint32_t(text.size() - 2), &line, &column);
    EXPECT_EQ(line, 2u);
    EXPECT_EQ(column, 3u);
}

}  // namespace encoding_test
