// Renders a few lines with the committed printer fonts and style codes and
// writes them as a PNG, one image dot per printed dot, to look at.
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "print/bit_image_row.h"
#include "print_fixture.h"


int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: print_page_image OUT.png\n");
        return 2;
    }
    // Johab bytes, written out: 한글 (D0 65 8B 69), 명조 (A0 F7 B9 A1), 가나 (88 61 8C 61), box ─│┼.
    const std::string hangul = "\xD0\x65\x8B\x69 \xA0\xF7\xB9\xA1 \x88\x61\x8C\x61";
    const std::string box = "\xD4\xDA\xD4\xC4\xD4\xC2\xD4\xC4\xD4\xBF";
    const char* files[3] = {"but1han.prf", "but2han.prf", "handhan.prf"};
    std::vector<std::vector<std::string>> pages = {
        {hangul + " Print 0", "~1Serif ~2Sans ~3Bold ~4Italic ~5Oblique~0 ~~tilde"},
        {hangul + " ~Bbold~b ~Uunder~u ~Rreverse~r ~Fshade~f", "~Houtline~h ~Sshadow~s ~Dwide~d ~J" + hangul + "~k"},
        {hangul + " " + box, "\xE0\x31\xE0\x32\xE0\x91 ~J~Dtall~*"},
    };
    const int width = 1600;
    std::vector<std::vector<bool>> image;
    for (int d = 0; d < 3; ++d) {
        printfonts_test::use_print_buffers(files[d]);
        for (const std::string& line : pages[d]) {
            uint16_t bytes = kevo::render_print_line(reinterpret_cast<const uint8_t*>(line.data()), uint16_t(line.size()));
            int columns = bytes / 3;
            auto draw = [&](bool upper) {
                for (int y = 0; y < 24; ++y) {
                    std::vector<bool> row(width, false);
                    for (int x = 0; x < columns && x < width; ++x)
                        row[x] = (upper ? printfonts_test::upper_column(x) : printfonts_test::lower_column(x)) >> (23 - y) & 1;
                    image.push_back(row);
                }
            };
            if (kevo::upper_row_used) draw(true);
            draw(false);
            kevo::upper_row_used = false;
            kevo::box_row_pending = false;
            for (int y = 0; y < 6; ++y) image.push_back(std::vector<bool>(width, false));
        }
    }
    FILE* f = std::fopen(argv[1], "wb");
    if (!f) return 1;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, width, int(image.size()), 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(width);
    for (const auto& r : image) {
        for (int x = 0; x < width; ++x) row[x] = r[x] ? 0 : 255;
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0 ? 0 : 1;
}
