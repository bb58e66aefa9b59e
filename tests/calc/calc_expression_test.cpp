// The expression line: values and errors in, in both input bases.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "johab_literal.h"
#include "tools/calc_expression.h"

namespace {

using namespace kevo;

struct Outcome {
    int result;       // calc_ok or the error number
    int32_t value;    // with calc_ok
    uint16_t cursor;  // with an error
    std::string line;
};

Outcome run(const std::string& text, uint8_t base)
{
    std::snprintf(calc_line, sizeof calc_line, "%s", text.c_str());
    input_base = base;
    int64_t store[calc_store_entries];
    int32_t value = 0x5A5A5A5A;
    Outcome o{};
    o.result = parse_line(store, &value);
    o.value = o.result == calc_ok ? value : 0;
    o.cursor = o.result == calc_ok ? 0 : calc_pos;
    o.line = calc_line;
    input_base = 10;
    return o;
}

// The outcome of a line: the result, the value (calc_ok) or the cursor (an error).
void expect_outcome(const char* text, uint8_t base, int result, int32_t value, uint16_t cursor)
{
    SCOPED_TRACE(text);
    Outcome o = run(text, base);
    EXPECT_EQ(o.result, result);
    EXPECT_EQ(o.value, value);
    EXPECT_EQ(o.cursor, cursor);
}

struct ValueCase {
    const char* text;
    uint8_t base;
    int32_t value;
};

TEST(CalcExpression, Values)
{
    // clang-format off
    const ValueCase cases[] = {
        {"7/2", 10, 3},
        {"-7/2", 10, -3},
        {"2^10", 10, 1024},
        {"2^(-1)", 10, 0},
        {"(-1)^(-3)", 10, -1},
        {"1^(-5)", 10, 1},
        {"0^0", 10, 1},
        {"5^0", 10, 1},
        {"2^3^2", 10, 512},
        {"-2^2", 10, -4},
        {"(-2)^2", 10, 4},
        {"-2^2^3", 10, -256},
        {"2(3+4)", 10, 14},
        {"(1+1)(4)", 10, 8},
        {"2(3)(4)", 10, 24},
        {"1 2 + 3", 10, 15},
        {"  8 - 3 - 2", 10, 3},
        {"2+3*4", 10, 14},
        {"20/3*3", 10, 18},
        {"2*(-3)", 10, -6},
        {"+5", 10, 5},
        {"-(2+3)*2", 10, -10},
        {"2^(-32)", 10, 0},
        {"3^(-1073741824)", 10, 0},   // 3^(2^30) is 1 in its lowest 32 bits, yet 1/3^(2^30) is 0
        {"(-1)^(-4)", 10, 1},
        {"(-1)^2147483647", 10, -1},
        {"FF+1", 16, 256},
        {"ff*a", 16, 2550},
        {"ffffffff", 16, -1},
        {"10", 16, 16},
        {"((1+2", 10, 3},
        {"1+2))", 10, 3},
    };
    // clang-format on
    for (const ValueCase& c : cases) expect_outcome(c.text, c.base, calc_ok, c.value, 0);
}

struct ErrorCase {
    const char* text;
    uint8_t base;
    int error;
    uint16_t cursor;
};

TEST(CalcExpression, ErrorsAndTheCursorTheyLeave)
{
    const ErrorCase cases[] = {
        {"3 + * 4", 10, calc_bad_expression, 4},
        {"*3", 10, calc_bad_expression, 0},
        {"^3", 10, calc_bad_expression, 0},
        {"3+", 10, calc_bad_expression, 2},
        {"3*", 10, calc_bad_expression, 2},
        {"2*-3", 10, calc_bad_expression, 2},
        {"7/-2", 10, calc_bad_expression, 2},
        {"(3-)", 10, calc_bad_expression, 3},
        {"--2", 10, calc_bad_expression, 1},
        {"(1x)", 10, calc_no_close, 1},
        {"3x", 10, calc_bad_statement, 1},
        {"3a", 10, calc_bad_statement, 1},
        {"3g", 16, calc_bad_statement, 1},
        {")1", 10, calc_bad_statement, 0},
        {"1+2) ", 10, calc_bad_statement, 3},
        // A missing operand never lets a divisor of 0 stand in for it.
        {"8/x", 10, calc_bad_statement, 2},
        {"12345678901 2", 10, calc_long_constant, 10},
        {"5/(3-3)", 10, calc_zero_division, 6},
        {"5/0", 10, calc_zero_division, 2},
        {"0^(-2)", 10, calc_zero_division, 5},
        {"()", 10, calc_no_operand, 1},
        {"2*( )", 10, calc_no_operand, 4},
        {"", 10, calc_no_operand, 0},
        {"   ", 10, calc_no_operand, 3},
    };
    for (const ErrorCase& c : cases) expect_outcome(c.text, c.base, c.error, 0, c.cursor);
    // Eleven digits are read, the twelfth is too many.
    expect_outcome("00000000001", 10, calc_ok, 1, 0);
    expect_outcome("000000000001", 10, calc_long_constant, 0, 11);
}

// A number or a value beyond 32 bits is reported, never wrapped; the values at
// the very ends still come out.
TEST(CalcExpression, ValuesBeyond32BitsAreErrors)
{
    struct OverflowCase {
        const char* text;
        uint8_t base;
        int result;       // calc_ok, calc_long_constant for a number, calc_too_large
        int32_t value;    // with calc_ok
        uint16_t cursor;  // with an error
    };
    const OverflowCase cases[] = {
        // Numbers: the digit that makes the number too large is shown.
        {"2147483647", 10, calc_ok, INT32_MAX, 0},
        {"-2147483648", 10, calc_ok, INT32_MIN, 0},
        {"12345678901", 10, calc_long_constant, 0, 10},
        {"21474836470", 10, calc_long_constant, 0, 10},
        {"2147483648", 10, calc_too_large, 0, 9},
        {"ffffffff", 16, calc_ok, -1, 0},
        {"80000000", 16, calc_ok, INT32_MIN, 0},
        {"7fffffff+0", 16, calc_ok, INT32_MAX, 0},
        {"100000000", 16, calc_long_constant, 0, 8},
        // + - *: the result is checked.
        {"2147483647+1", 10, calc_too_large, 0, 11},
        {"2147483646+1", 10, calc_ok, INT32_MAX, 0},
        {"-2147483647-1", 10, calc_ok, INT32_MIN, 0},
        {"-2147483647-2", 10, calc_too_large, 0, 12},
        {"7fffffff+1", 16, calc_too_large, 0, 9},
        {"65536*65536", 10, calc_too_large, 0, 10},
        {"65536*32768", 10, calc_too_large, 0, 10},
        {"-65536*32768", 10, calc_ok, INT32_MIN, 0},
        {"46341*46341", 10, calc_too_large, 0, 10},
        {"46340*46340", 10, calc_ok, 2147395600, 0},
        // ^: every power on the way, and the sign of its result.
        {"2^31", 10, calc_too_large, 0, 3},
        {"-2^31", 10, calc_ok, INT32_MIN, 0},
        {"2^30", 10, calc_ok, 1 << 30, 0},
        {"(-2)^31", 10, calc_ok, INT32_MIN, 0},
        {"(-2)^32", 10, calc_too_large, 0, 6},
        {"3^40", 10, calc_too_large, 0, 3},
        {"10^9+10^9", 10, calc_ok, 2000000000, 0},
        // The minus sign of the smallest value, and its quotient by -1.
        {"-(-2147483647-1)", 10, calc_too_large, 0, 15},
        {"(-2147483647-1)/(-1)", 10, calc_too_large, 0, 19},
        {"(-2147483647-1)/1", 10, calc_ok, INT32_MIN, 0},
        {"-(-(-2147483647-1))", 10, calc_ok, INT32_MIN, 0},
        // 2147483648 stands only where a minus sign takes it.
        {"2147483648-1", 10, calc_too_large, 0, 11},
        {"2147483648(1)", 10, calc_too_large, 0, 12},
        {"-2147483648*1", 10, calc_ok, INT32_MIN, 0},
    };
    for (const OverflowCase& c : cases) expect_outcome(c.text, c.base, c.result, c.value, c.cursor);
    EXPECT_STREQ(calc_error_message(calc_too_large), JOHAB("수가 너무 큽니다."));
}

TEST(CalcExpression, ParenthesesAreCompletedOrTrimmedInTheLine)
{
    EXPECT_EQ(run("((1+2", 10).line, "((1+2))");
    EXPECT_EQ(run("1+2))", 10).line, "1+2");
    // Only the surplus goes, and only from the end.
    EXPECT_EQ(run("(1+2)))", 10).line, "(1+2)");
    Outcome inner = run("1)+2)", 10);
    EXPECT_EQ(inner.line, "1)+2");
    EXPECT_EQ(inner.result, calc_bad_statement);

    // Completed to exactly 64 characters the line is evaluated; one more is too long,
    // and the line keeps its first 64 characters.
    std::string body;
    for (int i = 0; i < 28; ++i) body += "1+";
    Outcome fits = run("(((" + body + "11", 10);
    EXPECT_EQ(fits.result, calc_ok);
    EXPECT_EQ(fits.value, 39);
    EXPECT_EQ(fits.line, "(((" + body + "11)))");
    Outcome over = run("(((" + body + "111", 10);
    EXPECT_EQ(over.result, calc_too_long);
    EXPECT_EQ(over.line, "(((" + body + "111))");
    EXPECT_EQ(over.cursor, 63);
    // A full line of 65 balanced characters is evaluated as it stands.
    std::string sum;
    for (int i = 0; i < 32; ++i) sum += "1+";
    sum += "1";
    ASSERT_EQ(sum.size(), 65u);
    Outcome full = run(sum, 10);
    EXPECT_EQ(full.result, calc_ok);
    EXPECT_EQ(full.value, 33);
}

}  // namespace
