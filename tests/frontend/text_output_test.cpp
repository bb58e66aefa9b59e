// Snapshots and text dumps: what the tests of every program read back.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "frontend/frontend.h"

namespace {

using pc::Machine;
using pc::Screen;

// Unique per test process, as CTest runs the tests side by side.
std::string temp_path(const char* name)
{
    return testing::TempDir() + "/frontend_" + std::to_string(getpid()) + "_" + name;
}

// Binary mode brings line ends and UTF-8 bytes back unchanged. A file that cannot be opened gives
// an empty string, so the comparison in the test fails.
std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SavePng, WritesTheScreenDotForDot)
{
    auto screen = std::make_unique<Screen>();
    screen->width = 640;
    screen->height = 350;
    // The product wraps at 32 bits and keeps its low 24 as 0xRRGGBB: dot 1 is 0x3779B1. The
    // multiplier is odd, so no two dots share a colour and a shifted or swapped dot shows.
    for (int i = 0; i < 640 * 350; ++i) screen->pixels[i] = uint32_t(i * 2654435761u) & 0xFFFFFF;
    std::string path = temp_path("shot.png");
    ASSERT_EQ(pc::save_png(*screen, path.c_str()), 1);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    // Set after the header is read, since that call fills in the file's own format; PNG_IMAGE_SIZE
    // and the read below then count 3 bytes per dot.
    image.format = PNG_FORMAT_RGB;
    ASSERT_EQ(image.width, 640u);
    ASSERT_EQ(image.height, 350u);
    std::unique_ptr<uint8_t[]> rgb(new uint8_t[PNG_IMAGE_SIZE(image)]);
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.get(), 0, nullptr));
    for (int i = 0; i < 640 * 350; ++i) {
        uint32_t got = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
        ASSERT_EQ(got, screen->pixels[i]) << "dot " << i;
    }
}

TEST(SavePng, ReportsAPathThatCannotBeWritten)
{
    auto screen = std::make_unique<Screen>();
    screen->width = 640;
    screen->height = 400;
    EXPECT_EQ(pc::save_png(*screen, "/nonexistent-dir/shot.png"), 0);
}

// Memory from calloc has to go back through free, not delete.
struct FreeMachine {
    void operator()(Machine* m) const { std::free(m); }
};

TEST(DumpText, DecodesCodePage437AndTrimsRows)
{
    std::unique_ptr<Machine, FreeMachine> m(static_cast<Machine*>(std::calloc(1, sizeof(Machine))));
    m->video.mode = 3;
    // Each cell is a character byte followed by an attribute byte; 2000 cells make 80 columns by
    // 25 rows.
    uint8_t* screen = m->mem + 0xB8000;
    for (int i = 0; i < 2000; ++i) {
        screen[2 * i] = ' ';
        screen[2 * i + 1] = 0x07;
    }
    // The last three cells (0xFF, NUL, space) all count as blank at the end of a row, so the
    // expected line stops at the face.
    const uint8_t row0[] = {0xC9, 0xCD, 0xBB, ' ', 'C', 'a', 'f', 0x82, ' ', 0x01, 0xFF, 0x00, ' '};
    for (size_t i = 0; i < sizeof row0; ++i) screen[2 * i] = row0[i];
    screen[2 * (24 * 80 + 79)] = 'z';  // the very last cell
    screen[2 * (2 * 80 + 3)] = 0x00;   // a NUL inside a row shows as a space
    screen[2 * (2 * 80 + 4)] = 'x';
    std::string path = temp_path("screen.txt");
    ASSERT_EQ(pc::dump_text(*m, path.c_str()), 1);
    std::string expected = "╔═╗ Café ☺\n\n    x\n";
    // Rows 3 to 23 are blank but still give a line each, 25 in all.
    for (int row = 3; row < 24; ++row) expected += "\n";
    expected += std::string(79, ' ') + "z\n";
    EXPECT_EQ(read_file(path), expected);

    // Mode 7 keeps its text at B000.
    m->video.mode = 7;
    // Four cells of character and attribute. The earlier screen is still at B8000, so a dump from
    // there would not begin with MONO.
    std::memcpy(m->mem + 0xB0000, "M\x07O\x07N\x07O\x07", 8);
    ASSERT_EQ(pc::dump_text(*m, path.c_str()), 1);
    EXPECT_EQ(read_file(path).substr(0, 5), "MONO\n");
    EXPECT_EQ(pc::dump_text(*m, "/nonexistent-dir/screen.txt"), 0);
}

}  // namespace
