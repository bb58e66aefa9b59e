/*
 * Turns the renderer's row buffers into page rows, appended downwards. A text line goes through
 * render_print_line and a glyph line is copied straight into lower_row; both then share print_row
 * and print_gap. The pending flags are cleared once printed, so a later line does not repeat them.
 */
#include "printed_page.h"

#include <cstring>

#include "escp_stream.h"
#include "print/bit_image_row.h"
#include "print_fixture.h"

namespace printfonts_test {

namespace {

constexpr int line_gap = 4;  // the 28-dot line feed less the 24-dot row

// Dots past `width` are cut off and shorter lines padded with white, so the rows of one call are
// equally long.
void print_row(Page& page, bool upper, int columns, int width)
{
    for (int y = 0; y < 24; ++y) {
        std::vector<bool> row(width, false);
        for (int x = 0; x < columns && x < width; ++x)
            row[x] = (upper ? upper_column(x) : lower_column(x)) >> (23 - y) & 1;
        page.push_back(row);
    }
}

// A nonzero box_row byte inks its column through all four gap rows.
void print_gap(Page& page, int columns, int width)
{
    for (int y = 0; y < line_gap; ++y) {
        std::vector<bool> row(width, false);
        for (int x = 0; x < columns && x < width; ++x) row[x] = kevo::box_row_pending && kevo::box_row[x] != 0;
        page.push_back(row);
    }
    kevo::box_row_pending = false;
}

}  // namespace

void print_text_line(Page& page, const std::string& text, int width)
{
    // Three bytes make a column, so 84 bytes print 28 columns.
    const uint16_t bytes =
        kevo::render_print_line(reinterpret_cast<const uint8_t*>(text.data()), uint16_t(text.size()));
    if (kevo::upper_row_used) print_row(page, true, bytes / 3, width);
    kevo::upper_row_used = false;
    print_row(page, false, bytes / 3, width);
    print_gap(page, bytes / 3, width);
}

void print_glyph_line(Page& page, const std::vector<const uint8_t*>& glyphs, int pitch, int width)
{
    std::memset(kevo::lower_row, 0, kevo::print_row_size);
    int columns = 0;
    for (const uint8_t* g : glyphs) {
        // With a pitch of at least 24, the 72-byte copy stays inside the row.
        if (3 * (columns + pitch) > kevo::print_row_size) break;
        std::memcpy(kevo::lower_row + 3 * columns, g, 72);
        columns += pitch;
    }
    kevo::box_row_pending = false;
    print_row(page, false, columns, width);
    print_gap(page, columns, width);
}

bool write_page_png(const Page& page, const std::string& path, int scale)
{
    if (scale < 1) return false;
    Page scaled;
    for (const auto& line : page) {
        std::vector<bool> row;
        for (bool d : line) row.insert(row.end(), size_t(scale), d);
        scaled.insert(scaled.end(), size_t(scale), row);
    }
    return printing_test::write_png(scaled, path);
}

}  // namespace printfonts_test
