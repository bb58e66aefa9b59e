// Printer rows and font tables in plain memory for rendering tests: either
// the committed printer fonts or blank tables a test fills with its own glyphs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace printfonts_test {

// Points the font tables and rows at fresh buffers; `hangul_file` empty
// leaves every table blank. Styles reset, flags clear, no Hanja file.
void use_print_buffers(const std::string& hangul_file);

// The file's bytes ("" when absent).
std::string read_data_file(const std::string& name);

// Row column j of lower_row / upper_row as 0xTTMMBB.
uint32_t lower_column(int j);
uint32_t upper_column(int j);

}  // namespace printfonts_test
