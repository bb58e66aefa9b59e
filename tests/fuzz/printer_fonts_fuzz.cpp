// The printer-font reader and the line renderer on font files of any content
// and length, on a machine booted in-process: the input's first four bytes cut
// the rest into but1han.prf, english.prf and hanja.prf, its next 80 bytes are
// a line of text (print codes included). A Hanja glyph is the file's 72 bytes
// at its place, or blank beyond the end; the line fits its rows.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bios/boot.h"
#include "config_record.h"
#include "dos/mount_drive.h"
#include "dospc.h"
#include "print/bit_image_row.h"
#include "print/printer_fonts.h"

namespace {

std::string g_dir;
constexpr size_t line_bytes = 80;

void write_file(const char* name, const uint8_t* data, size_t size)
{
    FILE* f = fopen((g_dir + "/" + name).c_str(), "wb");
    fwrite(data, 1, size, f);
    fclose(f);
}

void fail(const char* what, int value)
{
    fprintf(stderr, "printer_fonts: %s (%d)\n", what, value);
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    pc::boot_in_process(pc::BootOptions{});
    char dir[] = "/tmp/kevo-fuzz-prf-XXXXXX";
    if (!mkdtemp(dir)) abort();
    g_dir = dir;
    char error[300];
    if (pc::mount_drive('C', dir, pc::drive_mounted, error, sizeof error) != 0) abort();
    std::strcpy(shared::printer_font_file, "but1han.prf");
    if (!kevo::obtain_print_font_tables() || !kevo::obtain_print_rows()) abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4 + line_bytes) return 0;
    const uint8_t* line = data + 4;
    const uint8_t* files = line + line_bytes;
    size_t n = size - 4 - line_bytes;
    size_t a = n ? (data[0] | data[1] << 8) % (n + 1) : 0;
    size_t b = a + (n - a ? (data[2] | data[3] << 8) % (n - a + 1) : 0);
    write_file("but1han.prf", files, a);
    write_file("english.prf", files + a, b - a);
    write_file("hanja.prf", files + b, n - b);
    if (!kevo::load_print_fonts()) fail("font files not read", 0);
    if (kevo::hanja_print_file < 0) fail("hanja.prf not open", 0);

    uint8_t text[line_bytes];
    memcpy(text, line, line_bytes);
    for (uint8_t& c : text)
        if (c == '\r' || c == '\n' || c == 0) c = ' ';
    for (size_t i = 0; i + 1 < line_bytes; i++) {
        if (text[i] < 0xE0 || text[i + 1] <= 0x20) continue;
        uint8_t glyph[kevo::print_glyph_bytes];
        kevo::read_hanja_print_glyph(text[i], text[i + 1], glyph);
        uint8_t lead = text[i], trail = text[i + 1];
        long at = ((lead & 0x1F) * 188 + (trail >= 0x80 ? 110 : 0) + (trail & 0x7F) - 49) * 72L;
        size_t hanja_size = n - b;
        bool inside = at >= 0 && size_t(at) + kevo::print_glyph_bytes <= hanja_size;
        for (int k = 0; k < kevo::print_glyph_bytes; k++)
            if (glyph[k] != (inside ? files[b + at + k] : 0)) fail("Hanja glyph bytes", k);
    }
    kevo::reset_print_style();
    uint16_t used = kevo::render_print_line(text, uint16_t(line_bytes));
    if (used > kevo::print_row_size) fail("row overrun", used);
    kevo::close_hanja_print_file();
    return 0;
}
