// Screen snapshots as 8-bit RGB PNG files.
#include <cstdio>
#include <png.h>

#include "frontend/frontend.h"

namespace pc {

// Writes the screen row by row through libpng and returns 1 only if the whole file got out. The
// row buffer is static, so calls must not overlap, and a screen may be at most 640 dots plus both
// borders wide.
int save_png(const Screen& screen, const char* path)
{
    FILE* f = std::fopen(path, "wb");
    if (!f) return 0;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(f);
        return 0;
    }
    static uint8_t row[(640 + 2 * border_dots) * 3];
    // libpng reports errors by jumping back here, so both structures must exist before this point
    // to be freed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return 0;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, screen.width, screen.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < screen.height; ++y) {
        const uint32_t* p = screen.pixels + screen.width * y;
        for (int x = 0; x < screen.width; ++x) {
            row[3 * x] = uint8_t(p[x] >> 16);
            row[3 * x + 1] = uint8_t(p[x] >> 8);
            row[3 * x + 2] = uint8_t(p[x]);
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the last buffered bytes, so a full disk may show only now.
    return std::fclose(f) == 0;
}

}  // namespace pc
