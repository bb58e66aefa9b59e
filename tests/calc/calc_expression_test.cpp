// The expression line: values and errors in, in both input bases.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tools/calc_expression.h"

namespace {

using namespace kevo;

struct Outcome {
    int result;      // calc_ok or the error number
    int32_t value;   // with calc_ok
    uint16_t cursor; // with an error
    std::string line;
};

Outcome run(const std::string& text, uint8_t base)
{
    std::snprintf(calc_line, sizeof calc_line, "%s", text.c_str());
    input_base = base;
    int32_t store[calc_store_entries];
    int32_t value = 0x5A5A5A5A;
    Outcome o{};
    o.result = parse_line(store, &value);
    o.value = o.result == calc_ok ? value : 0;
    o.cursor = o.result == calc_ok ? 0 : calc_pos;
    o.line = calc_line;
    input_base = 10;
    return o;
}

struct ValueCase {
    const char* text;
    uint8_t base;
    int32_t value;
};

TEST(CalcExpression, Values)
{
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
        {"2147483647+1", 10, INT32_MIN},
        {"-2147483647-1", 10, INT32_MIN},
        {"99999999999", 10, int32_t(uint32_t(99999999999ULL))},
        {"65536*65536", 10, 0},
        {"3^40", 10, int32_t(uint32_t(12157665459056928801ULL))},
        // The one quotient and the powers beyond 32 bits wrap instead of trapping.
        {"(-2147483647-1)/(-1)", 10, INT32_MIN},
        {"2^(-32)", 10, 0},
        {"3^(-1073741824)", 10, 0},   // 3^(2^30) wraps to 1 in 32 bits
        {"(-1)^(-4)", 10, 1},
        {"FF+1", 16, 256},
        {"ff*a", 16, 2550},
        {"ffffffff", 16, -1},
        {"10", 16, 16},
        {"((1+2", 10, 3},
        {"1+2))", 10, 3},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.text);
        Outcome o = run(c.text, c.base);
        EXPECT_EQ(o.result, calc_ok);
        EXPECT_EQ(o.value, c.value);
    }
}

struct ErrorCase {
    const char* text;
    uint8_t base;
    int error;
    uint16_t cursor;
};

TEST(CalcExpression, ErrorsAndTheCursorTheyLeave)
{
    const std::string twelve_digits = "123456789012";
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
        {"12345678901 2", 10, calc_long_constant, 12},
        {"5/(3-3)", 10, calc_zero_division, 6},
        {"5/0", 10, calc_zero_division, 2},
        {"0^(-2)", 10, calc_zero_division, 5},
        {"()", 10, calc_no_operand, 1},
        {"2*( )", 10, calc_no_operand, 4},
        {"", 10, calc_no_operand, 0},
        {"   ", 10, calc_no_operand, 3},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        Outcome o = run(c.text, c.base);
        EXPECT_EQ(o.result, c.error);
        EXPECT_EQ(o.cursor, c.cursor);
    }
    Outcome o = run(twelve_digits, 10);
    EXPECT_EQ(o.result, calc_long_constant);
    EXPECT_EQ(o.cursor, 11);
    EXPECT_EQ(run("12345678901", 10).result, calc_ok);
    EXPECT_EQ(run("fffffffffff", 16).result, calc_ok);
    EXPECT_EQ(run("ffffffffffff", 16).result, calc_long_constant);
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
