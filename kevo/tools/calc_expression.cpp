#include "tools/calc_expression.h"

#include <cstdint>
#include <cstring>

#include "johab_literal.h"

namespace kevo {

namespace {

// clang-format off
constexpr const char* messages[calc_error_count] = {
    JOHAB("잘못된 표현식 입니다"),  JOHAB("')' 가 없읍니다."),       JOHAB("잘못된 문장입니다."),
    JOHAB("수식이 너무 깁니다."),   JOHAB("상수가 너무 깁니다."),    JOHAB("'0' 으로 나누었습니다."),
    JOHAB("수식에 인수가 없읍니다."), JOHAB("수가 너무 큽니다."),
};
// clang-format on
// How far before the read position each error puts the cursor.
constexpr uint8_t cursor_back[calc_error_count] = {1, 2, 1, 2, 1, 2, 1, 2};
constexpr int most_digits = 11;

// The parse in progress: the store, its fill, the error met, and whether an
// operand was missing (the parse then cannot succeed; its values are void).
// A stored value fits in 32 bits or is 2147483648, which only a minus sign
// can use (it makes the smallest value of it).
int64_t* values = nullptr;
int pending = 0;
int failure = calc_ok;
bool missing = false;

bool fail(int n)
{
    failure = n;
    int p = int(calc_pos) - cursor_back[n];
    int length = int(std::strlen(calc_line));
    calc_pos = uint16_t(p < 0 ? 0 : p > length ? length : p);
    return false;
}

bool at_end() { return calc_char == ' '; }

// Takes the next character that is not a space; the terminator becomes the end mark.
void next()
{
    if (at_end()) return;
    uint8_t c;
    do c = uint8_t(calc_line[calc_pos++]);
    while (c == ' ');
    calc_char = c ? c : ' ';
}

// Where an operand must come, these end the expression wrongly.
bool operand_cannot_start() { return at_end() || std::strchr(")^+-*/", calc_char) != nullptr; }

int digit_value(uint8_t c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (input_base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (input_base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool push(int64_t v)
{
    if (pending == calc_pending_max) return fail(calc_too_long);
    values[pending++] = v;
    return true;
}

bool fits(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }
bool holds(int64_t v) { return fits(v) || v == int64_t(INT32_MAX) + 1; }

// a^b for b >= 0 into *r; false when a power on the way cannot be stored.
bool power_of(int64_t a, int32_t b, int64_t* r)
{
    *r = 1;
    if (a == 0 || a == 1) {
        *r = b == 0 ? 1 : a;
        return true;
    }
    if (a == -1) {
        *r = b & 1 ? -1 : 1;
        return true;
    }
    // |a| >= 2 leaves 32 bits within 32 factors.
    for (int32_t i = 0; i < b; ++i)
        if (!holds(*r *= a)) return false;
    return true;
}

// Replaces the two top values by a op b; operands beyond 32 bits and results
// that cannot be stored are errors.
bool combine(uint8_t op)
{
    if (missing) return true;
    int64_t b = values[--pending];
    int64_t& a = values[pending - 1];
    if (!fits(a) || !fits(b)) return fail(calc_too_large);
    int64_t r = 0;
    switch (op) {
    case '+': r = a + b; break;
    case '-': r = a - b; break;
    case '*': r = a * b; break;
    case '/':
        if (b == 0) return fail(calc_zero_division);
        r = a / b;
        break;
    default:
        if (b >= 0) {
            if (!power_of(a, int32_t(b), &r)) return fail(calc_too_large);
        } else if (a == 0) {
            return fail(calc_zero_division);
        } else if (a == 1 || a == -1) {
            r = a == -1 && (b & 1) == 0 ? 1 : a;  // 1 / a^|b| is 1 or -1
        } else {
            r = 0;  // 1 / a^|b| in integer division
        }
    }
    if (!holds(r)) return fail(calc_too_large);
    a = r;
    return true;
}

bool expression();
bool power();

bool parenthesised()
{
    next();
    if (calc_char == ')') return fail(calc_no_operand);
    if (!expression()) return false;
    if (calc_char != ')') return fail(calc_no_close);
    next();
    return true;
}

// A "(" right after a number or a ")" multiplies.
bool implied_products()
{
    while (calc_char == '(')
        if (!parenthesised() || !combine('*')) return false;
    return true;
}

bool raise()
{
    if (operand_expected) return fail(calc_bad_expression);
    next();
    if (operand_cannot_start()) return fail(calc_bad_expression);
    return power() && combine('^');
}

bool factor()
{
    if (calc_char == '(') return parenthesised() && implied_products();
    if (digit_value(calc_char) >= 0) {
        // Decimal numbers go up to 2147483648, so that -2147483648 can be typed;
        // hexadecimal ones are the 32 bits of a value, as the hexadecimal result
        // shows them (ffffffff is -1).
        const uint64_t largest = input_base == 16 ? UINT32_MAX : uint64_t(INT32_MAX) + 1;
        uint64_t v = 0;
        for (int digits = 1; digit_value(calc_char) >= 0; ++digits) {
            v = v * input_base + uint64_t(digit_value(calc_char));
            if (digits > most_digits || v > largest) return fail(calc_long_constant);
            next();
        }
        operand_expected = 0;
        return push(input_base == 16 ? int64_t(int32_t(uint32_t(v))) : int64_t(v)) && implied_products();
    }
    if ((calc_char == '+' || calc_char == '-') && operand_expected) {
        uint8_t sign = calc_char;
        next();
        if (operand_cannot_start()) return fail(calc_bad_expression);
        operand_expected = 0;
        if (!factor()) return false;
        if (calc_char == '^' && !raise()) return false;
        if (sign == '-' && !missing) values[pending - 1] = -values[pending - 1];
        return true;
    }
    missing = true;
    return true;
}

// factor [ "^" power ]: right-associative.
bool power()
{
    if (!factor()) return false;
    return calc_char != '^' || raise();
}

bool term()
{
    if (!power()) return false;
    while (calc_char == '*' || calc_char == '/') {
        uint8_t op = calc_char;
        if (operand_expected) return fail(calc_bad_expression);
        next();
        if (operand_cannot_start()) return fail(calc_bad_expression);
        if (!power() || !combine(op)) return false;
    }
    return true;
}

bool expression()
{
    operand_expected = 1;
    if (!term()) return false;
    while (calc_char == '+' || calc_char == '-') {
        uint8_t op = calc_char;
        next();
        if (operand_cannot_start()) return fail(calc_bad_expression);
        if (!term() || !combine(op)) return false;
    }
    return true;
}

// Adds the missing ")" at the end, or drops surplus ones from the end.
bool balance_parentheses()
{
    size_t length = std::strlen(calc_line);
    size_t opens = 0, closes = 0;
    for (size_t i = 0; i < length; ++i) {
        opens += calc_line[i] == '(';
        closes += calc_line[i] == ')';
    }
    if (opens > closes) {
        size_t wanted = length + (opens - closes);
        while (length < wanted && length < calc_completed_max) calc_line[length++] = ')';
        calc_line[calc_completed_max < length ? calc_completed_max : length] = 0;
        if (wanted > calc_completed_max) {
            calc_pos = calc_completed_max + 1;
            return fail(calc_too_long);
        }
    } else {
        for (size_t surplus = closes - opens; surplus && length && calc_line[length - 1] == ')'; --surplus)
            calc_line[--length] = 0;
    }
    return true;
}

}  // namespace

const char* calc_error_message(int n) { return messages[n]; }

int parse_line(int64_t* store, int32_t* value)
{
    values = store;
    pending = 0;
    failure = calc_ok;
    missing = false;
    calc_line[calc_line_size - 1] = 0;
    size_t first = std::strspn(calc_line, " ");
    if (!calc_line[first]) {
        calc_pos = uint16_t(first + 1);
        fail(calc_no_operand);
        return failure;
    }
    if (!balance_parentheses()) return failure;
    calc_pos = 0;
    calc_char = 0;
    next();
    if (!expression()) return failure;
    if (!at_end() || missing) {
        fail(calc_bad_statement);
        return failure;
    }
    if (!fits(values[0])) {
        fail(calc_too_large);
        return failure;
    }
    *value = int32_t(values[0]);
    return calc_ok;
}

}  // namespace kevo
