// A small ESC/P reader for captured printer streams: the commands one after
// another, and the page they would print, one image dot per printed dot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace printing_test {

struct Command {
    enum Kind { reset, carriage_return, spacing, line_feed, form_feed, bit_image, text } kind;
    uint8_t value = 0;          // spacing: n; bit_image: m; text: the byte
    uint16_t columns = 0;       // bit_image: nL + 256 nH
    std::vector<uint8_t> data;  // bit_image: the column bytes
    size_t at = 0;              // where the command starts in the stream
};

// Reads the stream; false (and `error`) at a command it does not know or a
// row cut short.
bool parse_escp(const std::string& bytes, std::vector<Command>* commands, std::string* error);

// Prints the commands on a page: a row of 24-dot density (ESC * m from 32) is
// 24 dots one feed unit apart, an 8-dot row 8 dots three units apart, whichever
// printer; the printer gives the line spacing before any ESC 3; a form feed starts a new page below a
// one-dot rule. page[y][x] is a printed dot.
std::vector<std::vector<bool>> print_page(const std::vector<Command>& commands, bool twenty_four_pin);

bool write_png(const std::vector<std::vector<bool>>& page, const std::string& path);

}  // namespace printing_test
