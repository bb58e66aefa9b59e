// The Johab/UTF-8 converter on any bytes, read both ways. The first input
// byte chooses a cut and the line-end options, the rest is the text. A
// conversion never writes past its capacity, counts as it writes (UTF-8 to
// Johab), gives the same text in two pieces as whole, ends its lines as
// asked, and Johab that converts without loss comes back as the same characters.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "text_encoding.h"

namespace {

using Convert = shared::Recoded (*)(const uint8_t*, uint32_t, uint8_t*, uint32_t, int, int);

void fail(const char* what, uint32_t value)
{
    fprintf(stderr, "text_encoding: %s (%u)\n", what, value);
    abort();
}

// With `counts`, the conversion also runs without output (utf8_to_johab can only count).
std::vector<uint8_t> whole(Convert convert, const uint8_t* in, uint32_t n, int ends, shared::Recoded* r, bool counts)
{
    std::vector<uint8_t> out(3 * n + 8);
    *r = convert(in, n, out.data(), uint32_t(out.size()), ends, 0);
    if (r->length > out.size() || r->consumed != n) fail("whole input not taken", r->consumed);
    out.resize(r->length);
    if (counts) {
        shared::Recoded counted = convert(in, n, nullptr, uint32_t(3 * n + 8), ends, 0);
        if (counted.length != r->length || counted.unconvertible != r->unconvertible)
            fail("counting differs", counted.length);
    }
    return out;
}

// The same input in two pieces, the first cut at `cut` and marked as followed by more.
std::vector<uint8_t> pieces(Convert convert, const uint8_t* in, uint32_t n, uint32_t cut, int ends)
{
    std::vector<uint8_t> out(3 * n + 8);
    shared::Recoded a = convert(in, cut, out.data(), uint32_t(out.size()), ends, 1);
    if (a.consumed > cut || a.length > out.size()) fail("first piece", a.consumed);
    shared::Recoded b =
        convert(in + a.consumed, n - a.consumed, out.data() + a.length, uint32_t(out.size() - a.length), ends, 0);
    out.resize(a.length + b.length);
    return out;
}

void check_capacity(Convert convert, const uint8_t* in, uint32_t n, uint32_t capacity, int ends)
{
    std::vector<uint8_t> out(capacity + 16, 0xEE);
    shared::Recoded r = convert(in, n, out.data(), capacity, ends, 0);
    if (r.length > capacity) fail("length beyond capacity", r.length);
    for (size_t i = capacity; i < out.size(); i++)
        if (out[i] != 0xEE) fail("written beyond capacity", uint32_t(i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 1 << 16) return 0;
    const uint8_t* in = data + 1;
    uint32_t n = uint32_t(size - 1);
    int ends = data[0] & 1;
    uint32_t cut = n ? (data[0] >> 1) % (n + 1) : 0;

    shared::Recoded r;
    std::vector<uint8_t> johab = whole(shared::utf8_to_johab, in, n, ends, &r, true);
    if (pieces(shared::utf8_to_johab, in, n, cut, ends) != johab) fail("UTF-8 in two pieces differs", cut);
    if (ends)
        for (size_t i = 0; i < johab.size(); i++)
            if (johab[i] == '\n' && (i == 0 || johab[i - 1] != '\r')) fail("LF without CR", uint32_t(i));
    check_capacity(shared::utf8_to_johab, in, n, cut, ends);

    std::vector<uint8_t> utf8 = whole(shared::johab_to_utf8, in, n, ends, &r, false);
    if (pieces(shared::johab_to_utf8, in, n, cut, ends) != utf8) fail("Johab in two pieces differs", cut);
    check_capacity(shared::johab_to_utf8, in, n, cut, ends);
    // Johab that converts without loss comes back as the same characters: the
    // same UTF-8 again (a character with two codes, such as a symbol of the
    // fonts that KS X 1001 has too, comes back under the fonts' code).
    if (r.unconvertible == 0 && !ends) {
        shared::Recoded back, twice;
        std::vector<uint8_t> again = whole(shared::utf8_to_johab, utf8.data(), uint32_t(utf8.size()), 0, &back, true);
        if (back.unconvertible) fail("Johab round trip loses characters", back.unconvertible);
        if (whole(shared::johab_to_utf8, again.data(), uint32_t(again.size()), 0, &twice, false) != utf8)
            fail("Johab round trip changes characters", n);
    }

    // The survey in two pieces learns what it learns whole.
    shared::TextSurvey one, two;
    shared::survey_text(&one, in, n, 0);
    uint32_t taken = shared::survey_text(&two, in, cut, 1);
    shared::survey_text(&two, in + taken, n - taken, 0);
    if (one.invalid_utf8 != two.invalid_utf8 || one.non_ascii != two.non_ascii ||
        one.unconvertible != two.unconvertible || one.johab_hangul != two.johab_hangul ||
        one.utf8_hangul != two.utf8_hangul || one.invalid_johab != two.invalid_johab || one.crlf != two.crlf ||
        one.lf_only != two.lf_only || shared::reads_as_utf8(one) != shared::reads_as_utf8(two))
        fail("survey in two pieces differs", cut);
    return 0;
}
