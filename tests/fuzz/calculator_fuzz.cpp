// The calculator's expression reader. Half the inputs are lines of any bytes:
// the reader either gives a value or an error whose place lies within the
// line (as completed). The other half build a parenthesised expression from the input bytes
// whose value is known (32-bit arithmetic that wraps, division towards zero),
// in base 10 or 16: the reader must give exactly that value.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/calc_expression.h"

namespace {

struct Bytes {
    const uint8_t* p;
    size_t n;
    uint8_t next() { return n ? (n--, *p++) : 0; }
};

struct Expr {
    std::string text;
    int64_t value = 0;
    bool zero_division = false;
    bool too_large = false;  // a value on the way left the 32-bit range
};

std::string literal(uint32_t v, int base)
{
    char s[16];
    snprintf(s, sizeof s, base == 16 ? "%X" : "%u", v);
    return s;
}

// Marks a result that a 32-bit number cannot hold.
void check_range(Expr* e)
{
    if (e->value < INT32_MIN || e->value > INT32_MAX) e->too_large = true;
}

Expr build(Bytes& in, int base, int depth)
{
    uint8_t b = in.next();
    if (depth >= 4 || b % 6 == 0) {
        uint32_t v = uint32_t(b) * (in.next() + 1);
        return {literal(v, base), v, false, false};
    }
    Expr l = build(in, base, depth + 1);
    if (b % 6 == 5) {  // a power with a small literal exponent
        uint32_t n = in.next() % 6;
        Expr e{"(" + l.text + ")^" + literal(n, base), 1, l.zero_division, l.too_large};
        for (uint32_t i = 0; i < n && !e.too_large; i++) {
            e.value *= l.value;
            check_range(&e);
        }
        return e;
    }
    Expr r = build(in, base, depth + 1);
    static const char ops[] = "+-*/";
    char op = ops[b % 6 - 1];
    Expr e{"(" + l.text + op + r.text + ")", 0, l.zero_division || r.zero_division, l.too_large || r.too_large};
    if (e.too_large) return e;
    switch (op) {
    case '+': e.value = l.value + r.value; break;
    case '-': e.value = l.value - r.value; break;
    case '*': e.value = l.value * r.value; break;
    case '/':
        if (r.value == 0)
            e.zero_division = true;
        else
            e.value = l.value / r.value;
        break;
    }
    if (!e.too_large) check_range(&e);
    return e;
}

void fail(const char* what, const char* line, int64_t got, int64_t want)
{
    fprintf(stderr, "calculator: %s for \"%s\": got %lld, want %lld\n", what, line, (long long)got, (long long)want);
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    int64_t store[kevo::calc_store_entries];
    int32_t value = 0;
    kevo::input_base = (data[0] & 2) ? 16 : 10;
    if (data[0] & 1) {
        size_t n = size - 1 < kevo::calc_typed_max ? size - 1 : kevo::calc_typed_max;
        memset(kevo::calc_line, 0, sizeof kevo::calc_line);
        memcpy(kevo::calc_line, data + 1, n);
        int r = kevo::parse_line(store, &value);
        // The line as completed with its missing ")"; the place may stand just behind it.
        size_t length = strlen(kevo::calc_line);
        if (r != kevo::calc_ok && (r < 0 || r >= kevo::calc_error_count || kevo::calc_pos > length + 1))
            fail("error outside the line", kevo::calc_line, r, kevo::calc_pos);
        return 0;
    }
    Bytes in{data + 1, size - 1};
    Expr e = build(in, kevo::input_base, 0);
    // The line holds what the reader may complete.
    if (e.text.size() > kevo::calc_completed_max) return 0;
    snprintf(kevo::calc_line, sizeof kevo::calc_line, "%s", e.text.c_str());
    int r = kevo::parse_line(store, &value);
    // Which of two errors on the way is met first depends on the order of evaluation.
    if (e.zero_division || e.too_large) {
        bool expected =
            (e.zero_division && r == kevo::calc_zero_division) || (e.too_large && r == kevo::calc_too_large);
        if (!expected) fail("no division or range error", kevo::calc_line, r, 0);
        return 0;
    }
    // Literals of more digits than a 32-bit number holds are refused.
    if (r == kevo::calc_long_constant) return 0;
    if (r != kevo::calc_ok) fail("error", kevo::calc_line, r, e.value);
    if (value != e.value) fail("wrong value", kevo::calc_line, value, e.value);
    return 0;
}
