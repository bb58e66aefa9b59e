/*
 * Supplies the glyphs that the line renderer draws with. The five tables have to be obtained
 * before load_print_fonts fills them, while Hanja glyphs are read one by one from a file that
 * stays open during printing. At the end close_hanja_print_file and release_print_font_tables give
 * back the file and the memory.
 */
#include "printer_fonts.h"

#include "byte_buffers.h"
#include "config_record.h"
#include "dospc.h"
#include "far_block.h"
#include "files/file_names.h"
#include "johab_literal.h"
#include "widgets/message_boxes.h"

namespace kevo {

namespace {

struct Table {
    uint8_t** block;
    uint16_t size;
};
// The order matters: the first four tables are read one after another from the Hangul file, and
// the fifth comes from english.prf.
constexpr Table tables[5] = {{&print_initials, print_initials_size},
                             {&print_medials, print_medials_size},
                             {&print_finals, print_finals_size},
                             {&print_symbols, print_symbols_size},
                             {&english_print_fonts, english_print_fonts_size}};

// Opens `name` from the program directory, else through the program search path.
bool open_print_font(const char* name, int* handle)
{
    char path[80];
    return find_resource_file(name, path) && dos::file_open(path, dos::open_read, handle) == 0;
}

// Fills `block` from the file; what a short file does not give stays blank.
void read_table(int handle, uint8_t* block, uint16_t size)
{
    uint32_t done = 0;
    shared::fill_bytes(block, 0, size);
    dos::file_read(handle, block, size, &done);
}

}  // namespace

int obtain_print_font_tables()
{
    for (const Table& t : tables) {
        *t.block = shared::far_alloc(t.size);
        if (!*t.block) {
            release_print_font_tables();
            return 0;
        }
    }
    return 1;
}

void release_print_font_tables()
{
    for (const Table& t : tables) {
        shared::far_free(*t.block);
        *t.block = nullptr;
    }
}

int load_print_fonts()
{
    int handle = -1;
    if (!open_print_font(shared::printer_font_file, &handle)) {
        message_box(JOHAB("한글 프린트용 폰트가 없습니다"));
        return 0;
    }
    for (int i = 0; i < 4; ++i) read_table(handle, *tables[i].block, tables[i].size);
    dos::file_close(handle);
    if (!open_print_font("english.prf", &handle)) {
        message_box(JOHAB("영문 프린트용 폰트가 없습니다"));
        return 0;
    }
    read_table(handle, english_print_fonts, english_print_fonts_size);
    dos::file_close(handle);
    // Closes a file still open from before, whose handle the next line would overwrite. A missing
    // Hanja file is no failure.
    close_hanja_print_file();
    if (!open_print_font("hanja.prf", &hanja_print_file)) hanja_print_file = -1;
    return 1;
}

void close_hanja_print_file()
{
    if (hanja_print_file >= 0) dos::file_close(hanja_print_file);
    hanja_print_file = -1;
}

void read_hanja_print_glyph(uint8_t lead, uint8_t trail, uint8_t* glyph)
{
    shared::fill_bytes(glyph, 0, print_glyph_bytes);
    if (hanja_print_file < 0) return;
    // Each lead byte has 188 glyphs, 78 for trails 0x31 to 0x7E and 110 for 0x91 to 0xFE. With
    // lead 0xE0, trail 0x7E gives 77, 0x91 gives 110 + 17 - 49 = 78, and 0xFE gives 187.
    int32_t n = (lead & 0x1F) * 188 + (trail >= 0x80 ? 110 : 0) + (trail & 0x7F) - 49;
    uint32_t position = 0, done = 0;
    // Trail bytes below the Hanja area give no glyph rather than a wrong one.
    if (n < 0 || dos::file_seek(hanja_print_file, n * int32_t(print_glyph_bytes), dos::seek_set, &position) != 0)
        return;
    dos::file_read(hanja_print_file, glyph, print_glyph_bytes, &done);
    // A read cut short by the end of the file would leave part of a glyph.
    if (done != print_glyph_bytes) shared::fill_bytes(glyph, 0, print_glyph_bytes);
}

}  // namespace kevo
