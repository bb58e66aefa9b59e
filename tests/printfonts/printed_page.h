// A page as the 24-pin printer prints rendered lines, one image dot per
// printed dot, and its PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace printfonts_test {

using Page = std::vector<std::vector<bool>>;  // page[y][x]: a printed dot

// Renders `text` (Johab bytes with print codes) and prints it on `page`, `width`
// dots wide: the upper row of double-height characters, the line, and the
// 4-dot gap below it with the bars that carry vertical box lines on.
void print_text_line(Page& page, const std::string& text, int width);

// Prints 72-byte glyphs side by side, `pitch` columns apart, as a line of
// Hanja prints (a Hanja is copied into the row as it stands).
void print_glyph_line(Page& page, const std::vector<const uint8_t*>& glyphs, int pitch, int width);

// Each dot `scale` pixels square, black on white.
bool write_page_png(const Page& page, const std::string& path, int scale);

}  // namespace printfonts_test
