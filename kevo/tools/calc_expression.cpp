#include "tools/calc_expression.h"

#include <cstring>

#include "johab_literal.h"

namespace kevo {

namespace {

constexpr const char* messages[calc_error_count] = {
    JOHAB("잘못된 표현식 입니다"),  JOHAB("')' 가 없읍니다."),       JOHAB("잘못된 문장입니다."),
    JOHAB("수식이 너무 깁니다."),   JOHAB("상수가 너무 깁니다."),    JOHAB("'0' 으로 나누었습니다."),
    JOHAB("수식에 인수가 없읍니다."),
};
// How far before the read position each error puts the cursor.
constexpr uint8_t cursor_back[calc_error_count] = {1, 2, 1, 2, 1, 2, 1};
constexpr int most_digits = 11;

// The parse in progress: the store, its fill, the error met, and whether an
// operand was missing (the parse then cannot succeed; its values are void).
int32_t* values = nullptr;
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
bool operand_cannot_start()
{
    return at_end() || std::strchr(")^+-*/", calc_char) != nullptr;
}

int digit_value(uint8_t c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (input_base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (input_base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool push(int32_t v)
{
    if (pending == calc_pending_max) return fail(calc_too_long);
    values[pending++] = v;
    return true;
}

// Product of |b| factors a modulo 2^32, by repeated squaring.
uint32_t power_of(uint32_t a, uint32_t count)
{
    uint32_t r = 1;
    for (; count; count >>= 1, a *= a)
        if (count & 1) r *= a;
    return r;
}

// Replaces the two top values by a op b.
bool combine(uint8_t op)
{
    if (missing) return true;
    int32_t b = values[--pending];
    int32_t& a = values[pending - 1];
    uint32_t ua = uint32_t(a), ub = uint32_t(b);
    switch (op) {
    case '+': a = int32_t(ua + ub); break;
    case '-': a = int32_t(ua - ub); break;
    case '*': a = int32_t(ua * ub); break;
    case '/':
        if (b == 0) return fail(calc_zero_division);
        // The one quotient beyond 32 bits wraps like every other result.
        a = b == -1 ? int32_t(0u - ua) : a / b;
        break;
    default:
        if (b >= 0) {
            a = int32_t(power_of(ua, ub));
        } else if (a == 0) {
            return fail(calc_zero_division);
        } else if (a != 1 && a != -1) {
            // 1 / a^|b| in integer division: the true power exceeds 1 even where
            // its 32 bits wrapped to 0, 1 or -1.
            a = 0;
        } else if (a == -1 && (ub & 1) == 0) {
            a = 1;   // -1 to an even power; 1 and -1 to an odd one stay as they are
        }
    }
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
        uint32_t v = 0;
        for (int digits = 1; digit_value(calc_char) >= 0; ++digits) {
            if (digits > most_digits) return fail(calc_long_constant);
            v = v * input_base + uint32_t(digit_value(calc_char));
            next();
        }
        operand_expected = 0;
        return push(int32_t(v)) && implied_products();
    }
    if ((calc_char == '+' || calc_char == '-') && operand_expected) {
        uint8_t sign = calc_char;
        next();
        if (operand_cannot_start()) return fail(calc_bad_expression);
        operand_expected = 0;
        if (!factor()) return false;
        if (calc_char == '^' && !raise()) return false;
        if (sign == '-' && !missing) values[pending - 1] = int32_t(0u - uint32_t(values[pending - 1]));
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

int parse_line(int32_t* store, int32_t* value)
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
    *value = values[0];
    return calc_ok;
}

}  // namespace kevo
