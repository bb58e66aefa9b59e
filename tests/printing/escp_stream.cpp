/*
 * Reads an ESC/P stream into commands, lays those out as a grid of dots and writes such a grid as
 * a grayscale PNG. The parser checks lengths as it goes, so print_page can index a row's data by
 * its column count without checking again. write_png needs only the grid, whatever produced it.
 */
#include "escp_stream.h"

#include <png.h>

#include <algorithm>
#include <cstdio>

namespace printing_test {

// Commands are appended as they are read, so after a failure the ones before the bad byte remain
// in the list. `error` is written only on failure.
bool parse_escp(const std::string& bytes, std::vector<Command>* commands, std::string* error)
{
    const auto at = [&](size_t i) { return uint8_t(bytes[i]); };
    size_t i = 0;
    while (i < bytes.size()) {
        Command c{};
        c.at = i;
        const uint8_t b = at(i++);
        if (b == 0x1B) {
            if (i >= bytes.size()) return *error = "ESC at the end", false;
            const uint8_t op = at(i++);
            if (op == '@') {
                c.kind = Command::reset;
            } else if (op == '3' && i < bytes.size()) {
                c.kind = Command::spacing;
                c.value = at(i++);
            } else if (op == '*' && i + 3 <= bytes.size()) {
                // Needs the density byte and both count bytes; with fewer left, the command is
                // reported as unknown.
                c.kind = Command::bit_image;
                c.value = at(i);
                // Low byte first: 40 01 is 0x0140, or 320 columns.
                c.columns = uint16_t(at(i + 1) | at(i + 2) << 8);
                i += 3;
                const size_t per = c.value >= 32 ? 3 : 1;
                const size_t n = per * c.columns;
                if (i + n > bytes.size()) return *error = "bit-image row cut short", false;
                c.data.assign(bytes.begin() + long(i), bytes.begin() + long(i + n));
                i += n;
            } else {
                char text[64];
                // i is already past the opcode, so i - 1 is the opcode's own offset.
                std::snprintf(text, sizeof text, "unknown ESC %02X at %zu", op, i - 1);
                return *error = text, false;
            }
        } else if (b == 0x0D) {
            c.kind = Command::carriage_return;
        } else if (b == 0x0A) {
            c.kind = Command::line_feed;
        } else if (b == 0x0C) {
            c.kind = Command::form_feed;
        } else {
            c.kind = Command::text;
            c.value = b;
        }
        commands->push_back(std::move(c));
    }
    return true;
}

// Rows start at the left edge, so carriage returns need no handling. Dots are only ever set, so
// rows printed over each other merge.
std::vector<std::vector<bool>> print_page(const std::vector<Command>& commands, bool twenty_four_pin)
{
    std::vector<std::vector<bool>> page;
    size_t width = 1;
    for (const Command& c : commands)
        if (c.kind == Command::bit_image) width = std::max<size_t>(width, c.columns);
    // The page grows downwards on demand; x stays in range because width is that of the widest
    // bit-image row.
    const auto dot = [&](size_t y, size_t x) {
        if (page.size() <= y) page.resize(y + 1, std::vector<bool>(width, false));
        page[y][x] = true;
    };
    size_t y = 0, spacing = twenty_four_pin ? 30 : 36;
    for (const Command& c : commands) {
        switch (c.kind) {
        case Command::spacing: spacing = c.value; break;
        case Command::line_feed: y += spacing; break;
        case Command::form_feed:
            // A page break shows as a black rule across the sheet with space around it, and the
            // next page follows in the same image.
            y += 24;
            for (size_t x = 0; x < width; ++x) dot(y, x);
            y += 24;
            break;
        case Command::bit_image: {
            // The row's own density says how many bytes make a column (as the
            // reader took them): an 8-dot row, on either printer, prints its
            // dots three feed units apart.
            const bool row_24 = c.value >= 32;
            for (size_t x = 0; x < c.columns; ++x)
                for (int k = 0; k < (row_24 ? 24 : 8); ++k) {
                    const uint8_t byte = row_24 ? c.data[3 * x + k / 8] : c.data[x];
                    // The top dot is the high bit: in a 24-dot row k = 10 tests bit 0x20 of the
                    // column's second byte. In an 8-dot row k = 7 lands 21 rows down.
                    if (byte & (0x80 >> (k % 8))) dot(y + (row_24 ? k : 3 * k), x);
                }
            break;
        }
        default: break;
        }
    }
    // Feeds after the last dot still count towards the page height.
    if (page.size() < y) page.resize(y, std::vector<bool>(width, false));
    return page;
}

bool write_png(const std::vector<std::vector<bool>>& page, const std::string& path)
{
    // The width comes from the first line, so there must be one, and the other lines must be at
    // least as long.
    if (page.empty()) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so a failure in the calls below still frees its
    // structures and closes the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    const size_t width = page[0].size();
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(page.size()), 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(width);
    for (const auto& line : page) {
        for (size_t x = 0; x < width; ++x) row[x] = line[x] ? 0 : 255;
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return true;
}

}  // namespace printing_test
