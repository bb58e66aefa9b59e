// The calculator's expression line and its evaluation: signed 32-bit integers
// with + - * / ^, parentheses, signs and implied multiplication, in base 10 or
// 16, each operator applied as soon as both of its operands are known.
#pragma once

#include <cstdint>

namespace kevo {

constexpr uint16_t calc_line_size = 66;  // 65 typed bytes and the terminator
constexpr uint16_t calc_typed_max = 65;
constexpr uint16_t calc_completed_max = 64;  // the line with the missing ")" added
constexpr int calc_store_entries = 70;       // the pending-value store
constexpr int calc_pending_max = 69;

// The line and both bases keep their values for the whole run.
inline char calc_line[calc_line_size] = {};
inline uint8_t input_base = 10;
inline uint8_t output_base = 10;

// The parse: read position (one past calc_char), current character (a space
// stands for the end of the line), and whether an operand must come next.
inline uint16_t calc_pos = 0;
inline uint8_t calc_char = 0;
inline uint8_t operand_expected = 0;

// The messages of the errors 0 to 7: the parse errors, and a value beyond 32 bits.
constexpr int calc_error_count = 8;
constexpr int calc_bad_expression = 0, calc_no_close = 1, calc_bad_statement = 2, calc_too_long = 3;
constexpr int calc_long_constant = 4, calc_zero_division = 5, calc_no_operand = 6, calc_too_large = 7;
const char* calc_error_message(int n);

constexpr int calc_ok = -1;

// Completes and evaluates calc_line in input_base, with `store` (70 entries)
// holding the values not yet combined. Returns calc_ok with the value in
// *value, or an error number with calc_pos moved to the place to show, which
// always lies within the line. A number or a result beyond 32 bits is an error.
int parse_line(int64_t* store, int32_t* value);

}  // namespace kevo
