// A machine booted in this process, with font areas and the screen state reset.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace screen_test {

class BootedScreen : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Enters graphics for an adapter type with the given background.
    void enter(int adapter, uint8_t mask = 0x00);
    // The byte at a column of a line, through the line addressing under test elsewhere.
    uint8_t at(int column, int line) const;
    // The whole screen, line by line, 80 bytes each.
    std::vector<uint8_t> screen_lines() const;
    int lit_dots() const;
};

// Loads the three blocks the font container delivers into far blocks and
// points the font areas at them; false when the block files are missing.
bool load_real_fonts();
// Font areas whose glyphs name themselves: a jamo glyph holds its set + 1 and
// index at bytes 2 x part and 2 x part + 1, the English glyph at offset 16g is
// all g & 0xFF (so font 0 glyph c is all c), symbol k all k.
void load_synthetic_fonts();
// A directory holding a made-up Hanja font of `glyphs` glyphs: glyph n is the
// two bytes 0xA0 | n >> 8, n & 0xFF, 16 times.
std::string synthetic_hanja_dir(int glyphs = 4888);
// Mounts `dir` as the PC's C: and opens C:\KEVOHJ.FNT (-1 when it cannot).
int open_hanja_font(const std::string& dir);

// Boots a machine with drive C: on a fresh temporary directory (its path in
// *root) and the real fonts, and enters VGA graphics on the black background.
void boot_vga_with_drive_c(const char* name, std::string* root);

// Reads a PNG as 0xRRGGBB dots; false when it cannot be read.
bool read_png(const std::string& path, std::vector<uint32_t>* pixels, int* width, int* height);
// Expects the saved snapshot to equal, dot for dot, its golden picture (one
// that has been looked at); KEVO_UPDATE_GOLDEN=1 makes the snapshot the golden
// one, unless `may_update` is false (a snapshot held against another's golden).
void expect_like_golden(const std::string& snapshot, const std::string& golden, bool may_update = true);

}  // namespace screen_test
