/*
 * Boots a machine inside the test process, gives it fonts, and reads its screen back as bytes for
 * tests to check. Mask, adapter, fonts and Hanja handle are shared globals, so order matters: boot
 * first, then load fonts, then enter graphics, then draw and read. Screen checks go through one
 * byte reader, while picture checks work on saved PNG files and need no machine.
 */
#include "screen_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include "adapter.h"
#include "bios/boot.h"
#include "dos/mount_drive.h"
#include "dospc.h"
#include "far_block.h"
#include "hanja_glyphs.h"
#include "johab_glyphs.h"
#include "raster.h"

namespace screen_test {

void BootedScreen::SetUp()
{
    pc::BootOptions options;
    options.headless = false;  // empty-keyboard polls must not count as a stalled script
    ASSERT_NE(pc::boot_in_process(options), nullptr);
    // These globals outlive a test in the same process, so an earlier test's mask, cache pointer
    // or handle would carry over. Pointer and handle are cleared before the cache reset runs.
    shared::invert_mask = 0x00;
    shared::hanja_cache = nullptr;
    shared::hanja_font_handle = -1;
    shared::reset_hanja_cache();
}

void BootedScreen::TearDown()
{
    // A test that opens a Hanja font stores its handle in the global and leaves the closing to
    // this line; -1 means none is open.
    if (shared::hanja_font_handle != -1) dos::file_close(shared::hanja_font_handle);
    shared::hanja_font_handle = -1;
}

void BootedScreen::enter(int adapter, uint8_t mask)
{
    // select_adapter takes no arguments, so mask and adapter type must be in place before the
    // call.
    shared::invert_mask = mask;
    shared::adapter_type = uint16_t(adapter);
    shared::select_adapter();
}

uint8_t BootedScreen::at(int column, int line) const
{
    // A column is a byte of eight dots: dot x 320 is in column 40.
    return shared::frame_buffer()[shared::line_offset(uint16_t(line)) + column];
}

std::vector<uint8_t> BootedScreen::screen_lines() const
{
    std::vector<uint8_t> lines;
    for (int y = 0; y < shared::screen_units() * 4; ++y)
        for (int x = 0; x < 80; ++x) lines.push_back(at(x, y));
    return lines;
}

int BootedScreen::lit_dots() const
{
    // Counts raw set bits without taking the mask off, so on the 0xFF background it is the blank
    // dots that count.
    int n = 0;
    for (uint8_t b : screen_lines()) n += __builtin_popcount(b);
    return n;
}

static bool read_block(const char* name, uint8_t* into, size_t size)
{
    std::string path = std::string(KEVO_FONT_DATA_DIR) + "/" + name;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    size_t got = std::fread(into, 1, size, f);
    std::fclose(f);
    // A short file fails, though its bytes are already in the area; anything beyond the wanted
    // size is ignored.
    return got == size;
}

static void allocate_font_areas()
{
    shared::hangul_font_area = shared::far_alloc(shared::hangul_block_size);
    shared::english_font_area = shared::far_alloc(shared::english_block_size);
    shared::symbol_font_area = shared::far_alloc(shared::symbol_block_size);
    shared::set_font_part_table();
}

bool load_real_fonts()
{
    allocate_font_areas();
    // The first failure ends the chain, leaving the later areas allocated but not filled.
    return read_block("hangul.bin", shared::hangul_font_area, shared::hangul_block_size) &&
           read_block("english.bin", shared::english_font_area, shared::english_block_size) &&
           read_block("symbol.bin", shared::symbol_font_area, shared::symbol_block_size);
}

void load_synthetic_fonts()
{
    allocate_font_areas();
    constexpr int slots[3] = {shared::initial_slots, shared::medial_slots, shared::final_slots};
    uint8_t* p = shared::hangul_font_area;
    // The pointer moves on one glyph per pass, so this nesting of font, part, set and slot fixes
    // the order of glyphs in the block. Each part has its own byte pair: slot 3 of the second
    // medial set gets 2 in byte 2 and 3 in byte 3.
    for (int f = 0; f < shared::hangul_font_count; ++f)
        for (int part = 0; part < 3; ++part)
            for (int s = 0; s < shared::set_counts[f][part]; ++s)
                for (int k = 1; k <= slots[part]; ++k, p += shared::glyph16_size) {
                    std::fill(p, p + shared::glyph16_size, 0);
                    p[2 * part] = uint8_t(s + 1);
                    p[2 * part + 1] = uint8_t(k);
                }
    // Sixteen bytes per glyph: offsets 0x410 to 0x41F all hold 0x41. The cast wraps the number
    // after 256 glyphs.
    for (uint32_t c = 0; c < shared::english_block_size; ++c) shared::english_font_area[c] = uint8_t(c / 16);
    for (uint32_t c = 0; c < shared::symbol_block_size; ++c) shared::symbol_font_area[c] = uint8_t(c / 32);
}

std::string synthetic_hanja_dir(int glyphs)
{
    // The glyph count is in the name, so fonts of different sizes do not replace each other.
    std::string dir = std::string(KEVO_SNAPSHOT_DIR) + "/../hanja_" + std::to_string(glyphs);
    mkdir(dir.c_str(), 0755);
    // Written aside and renamed, so that tests running in parallel never see half a file.
    std::string part = dir + "/part" + std::to_string(getpid());
    FILE* f = std::fopen(part.c_str(), "wb");
    for (int n = 0; n < glyphs; ++n)
        for (int i = 0; i < 16; ++i) {
            // The shift binds before the OR. Glyph 4887 is 0x1317 and gives 0xB3, 0x17; the high
            // part stays distinct up to glyph 8191.
            std::fputc(0xA0 | n >> 8, f);
            std::fputc(n & 0xFF, f);
        }
    std::fclose(f);
    std::rename(part.c_str(), (dir + "/KEVOHJ.FNT").c_str());
    return dir;
}

int open_hanja_font(const std::string& dir)
{
    char error[200];
    // Checking on the host first means a missing font returns -1 before C: is mounted.
    if (access((dir + "/KEVOHJ.FNT").c_str(), R_OK) != 0) return -1;
    if (pc::mount_drive('C', dir.c_str(), 0, error, sizeof error) != 0) return -1;
    int handle = -1;
    if (dos::file_open("C:\\KEVOHJ.FNT", dos::open_read, &handle) != 0) return -1;
    return handle;
}

void boot_vga_with_drive_c(const char* name, std::string* root)
{
    // A failed ASSERT returns from this helper only; the calling test goes on unless it checks for
    // a fatal failure.
    ASSERT_NE(pc::boot_in_process(pc::BootOptions{}), nullptr);
    std::string pattern = std::string("/tmp/") + name + "-XXXXXX";
    // mkdtemp writes the final name over the X's in place, so the pattern must be a writable
    // string.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    *root = pattern + "/c";
    std::filesystem::create_directory(*root);
    char error[300];
    ASSERT_EQ(pc::mount_drive('C', root->c_str(), pc::drive_mounted, error, sizeof error), 0) << error;
    ASSERT_TRUE(load_real_fonts());
    shared::invert_mask = 0;
    shared::adapter_type = 2;
    shared::select_adapter();
}

bool read_png(const std::string& path, std::vector<uint32_t>* pixels, int* width, int* height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_BGRA;
    // The size is known only after the header is read. Row stride 0 below means tightly packed
    // rows, which is what this size allows for.
    pixels->resize(size_t(image.width) * image.height);
    *width = int(image.width), *height = int(image.height);
    bool ok = png_image_finish_read(&image, nullptr, pixels->data(), 0, nullptr);
    // On a little-endian host BGRA bytes read as 0xAARRGGBB, so this drops the alpha.
    for (uint32_t& p : *pixels) p &= 0xFFFFFF;
    return ok;
}

void expect_like_golden(const std::string& snapshot, const std::string& golden, bool may_update)
{
    const char* update = std::getenv("KEVO_UPDATE_GOLDEN");
    // The copy comes before the reads, so an updating run compares the snapshot with itself.
    if (may_update && update && *update == '1')
        std::filesystem::copy_file(snapshot, golden, std::filesystem::copy_options::overwrite_existing);
    std::vector<uint32_t> shown, expected;
    int w = 0, h = 0, gw = 0, gh = 0;
    ASSERT_TRUE(read_png(snapshot, &shown, &w, &h)) << "no snapshot " << snapshot;
    ASSERT_TRUE(read_png(golden, &expected, &gw, &gh)) << "no golden picture " << golden << "; look at " << snapshot;
    // Equal sizes are a precondition of the loop below, which indexes both pictures by the length
    // of the first.
    ASSERT_EQ(w, gw);
    ASSERT_EQ(h, gh);
    int differ = 0;
    for (size_t i = 0; i < shown.size(); ++i) differ += shown[i] != expected[i];
    EXPECT_EQ(differ, 0) << snapshot << " differs from " << golden << " in " << differ
                         << " dots; look at it and, if it is right, run again with KEVO_UPDATE_GOLDEN=1";
}

}  // namespace screen_test
