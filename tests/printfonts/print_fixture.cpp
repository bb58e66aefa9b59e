/*
 * Backs the renderer's global font and row pointers with two vectors that outlive each call. A
 * later use_print_buffers may reallocate them, so font or row pointers a test saved earlier go
 * stale. The column readers see whatever the last render left in the rows.
 */
#include "print_fixture.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "config_record.h"
#include "print/bit_image_row.h"
#include "print/printer_fonts.h"

namespace printfonts_test {

namespace {

std::vector<uint8_t> fonts, rows;

// Bit 23 is the top dot and bit 0 the bottom one: bytes 80 00 01 give 0x800001, the two outermost
// dots.
uint32_t column(const uint8_t* row, int j) { return uint32_t(row[3 * j]) << 16 | row[3 * j + 1] << 8 | row[3 * j + 2]; }

}  // namespace

std::string read_data_file(const std::string& name)
{
    std::ifstream in(std::string(PRINT_DATA_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void use_print_buffers(const std::string& hangul_file)
{
    using namespace kevo;
    // Zeros first, so a short or absent file leaves blank glyphs.
    fonts.assign(30744 + english_print_fonts_size, 0);
    rows.assign(2 * print_row_size + box_row_size, 0xAA);  // stale bytes a render must overwrite
    if (!hangul_file.empty()) {
        std::string h = read_data_file(hangul_file), e = read_data_file("english.prf");
        std::memcpy(fonts.data(), h.data(), std::min<size_t>(h.size(), 30744));
        std::memcpy(fonts.data() + 30744, e.data(), std::min<size_t>(e.size(), english_print_fonts_size));
    }
    // The tables lie back to back in file order, so each start depends on the sizes before it.
    print_initials = fonts.data();
    print_medials = print_initials + print_initials_size;
    print_finals = print_medials + print_medials_size;
    print_symbols = print_finals + print_finals_size;
    english_print_fonts = fonts.data() + 30744;
    lower_row = rows.data();
    upper_row = lower_row + print_row_size;
    box_row = upper_row + print_row_size;
    hanja_print_file = -1;
    reset_print_style();
    upper_row_used = box_row_pending = false;
    shared::english_pitch = 14;
    shared::hangul_pitch = 28;
}

uint32_t lower_column(int j) { return column(kevo::lower_row, j); }
uint32_t upper_column(int j) { return column(kevo::upper_row, j); }

}  // namespace printfonts_test
