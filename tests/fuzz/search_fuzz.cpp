// The search matcher against a brute-force matcher: the first input byte
// chooses the options (U any case, W whole words, B backwards, the count),
// the second the pattern length, then come the pattern and the text. The
// matcher must stop on the same byte the brute force finds, or find nothing
// when it does, and leave the cursor on that byte's line.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "adapter.h"
#include "buffer/text_buffer.h"
#include "editor/search_replace.h"

namespace {

bool letter(uint8_t b) { return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'); }

// Whether pattern byte i is the first or second byte of a 2-byte code of the pattern.
std::vector<bool> pattern_pairs(const uint8_t* s, size_t n)
{
    std::vector<bool> in_pair(n);
    for (size_t i = 0; i < n; i++)
        if (i + 1 < n && (s[i] & 0x80) && s[i + 1] > 0x20) in_pair[i] = in_pair[i + 1] = true, i++;
    return in_pair;
}

bool byte_equal(uint8_t t, uint8_t q, bool pair, bool any_case)
{
    if (pair) return t == q;
    if (q == '`') return true;
    if (any_case && letter(q) && letter(t)) return (t | 0x20) == (q | 0x20);
    return t == q;
}

// Offsets where a character starts: a byte of 0x80 and above takes the next
// byte with it, unless a CR LF comes next; CR and LF of a CR LF pair are no
// starting places.
std::vector<bool> match_starts(const uint8_t* t, size_t end)
{
    const auto line_end = [&](size_t i) { return i + 1 < end && t[i] == '\r' && t[i + 1] == '\n'; };
    std::vector<bool> ok(end, false);
    for (size_t i = 0; i < end;) {
        if (line_end(i)) {
            i += 2;
            continue;
        }
        ok[i] = true;
        i += t[i] >= 0x80 && !line_end(i + 1) ? 2 : 1;
    }
    return ok;
}

void fail(const char* what, long got, long want)
{
    fprintf(stderr, "search: %s: matcher %ld, brute force %ld\n", what, got, want);
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    uint8_t opts = data[0];
    size_t n = 1 + data[1] % kevo::search_field;
    if (size < 2 + n) return 0;
    std::vector<uint8_t> pattern(data + 2, data + 2 + n);
    for (uint8_t& b : pattern)
        if (b == 0) b = '`';
    size_t end = size - 2 - n;
    if (end > kevo::text_limit) end = kevo::text_limit;
    static std::vector<uint8_t> buffer(kevo::document_buffer_size);
    memcpy(buffer.data(), data + 2 + n, end);
    for (size_t i = 0; i < end; i++)
        if (buffer[i] == 0) buffer[i] = ' ';
    buffer[end] = 0;

    bool any_case = opts & 1, words = opts & 2, back = opts & 4;
    int count = 1 + (opts >> 3) % 3;
    char options[8] = {}, *o = options;
    if (any_case) *o++ = 'U';
    if (words) *o++ = 'W';
    if (back) *o++ = 'B';
    strcpy(kevo::search_options, options);
    memcpy(kevo::search_string, pattern.data(), n);
    kevo::search_string[n] = 0;
    kevo::search_mode = kevo::mode_ask;  // no message box when nothing is found

    shared::text_rows = 22;
    kevo::start_document(buffer.data());
    kevo::edit.text_end = buffer.data() + end;
    kevo::edit.line_count = kevo::count_breaks(buffer.data(), kevo::edit.text_end);

    // The brute force: every starting place in the search's order.
    const uint8_t* t = buffer.data();
    std::vector<bool> starts = match_starts(t, end);
    std::vector<bool> pairs = pattern_pairs(pattern.data(), n);
    long want = -1;
    int seen = 0;
    for (size_t k = 0; k < end && want < 0; k++) {
        size_t p = back ? end - 1 - k : k;
        if (!starts[p] || p + n > end) continue;
        bool match = true;
        for (size_t i = 0; i < n && match; i++) match = byte_equal(t[p + i], pattern[i], pairs[i], any_case);
        if (match && words) match = (p == 0 || t[p - 1] <= 0x20) && t[p + n] <= 0x20;
        if (match && ++seen == count) want = long(p);
    }

    int32_t from = back ? int32_t(end) : -1;
    uint16_t line = back ? kevo::edit.line_count : 0;
    int found = kevo::find_next(from, uint16_t(count), line);
    long got = found ? long(kevo::edit.cursor - t) : -1;
    if (got != want) fail("different match", got, want);
    if (found) {
        uint16_t want_line = kevo::count_breaks(t, kevo::edit.cursor);
        uint16_t got_line = uint16_t(kevo::edit.top_line + kevo::edit.cursor_row);
        if (got_line != want_line) fail("cursor line", got_line, want_line);
        if (kevo::edit.line_start != kevo::lines_back(kevo::edit.cursor, 0)) fail("line start", 0, 0);
    }
    return 0;
}
