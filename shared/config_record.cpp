#include "config_record.h"

#include <cstdio>
#include <cstring>

#include "adapter.h"
#include "dospc.h"
#include "raster.h"

namespace shared {

uint32_t read_config_record(int handle, ConfigRecord* record)
{
    uint32_t position = 0, done = 0;
    if (dos::file_seek(handle, config_record_offset, dos::seek_set, &position) != 0) return 0;
    if (dos::file_read(handle, record, sizeof(ConfigRecord), &done) != 0) return 0;
    return done;
}

void apply_config()
{
    adapter_type = config.adapter_type;
    tab_size = config.tab_size;

    // At most the 3 characters the field holds, even when its zero byte is missing.
    char ext[4] = {};
    std::memcpy(ext, config.default_ext, 3);
    std::snprintf(default_extension, sizeof default_extension, ".%s", ext);

    printer_kind = config.printer_type;
    if (config.printer_type <= 2) {
        printer_24_pin = config.printer_type == 1;
        module_printer = config.printer_type == 2;
    }

    print_font = config.print_font;
    // A font number outside the table keeps the file already chosen.
    if (config.print_font < 3)
        std::memcpy(printer_font_file, hangul_print_font_files[config.print_font], 13);

    english_pitch = uint16_t(14 + config.char_spacing);
    hangul_pitch = uint16_t(2 * english_pitch);

    screen_hangul_font = uint8_t(config.screen_hangul_font);
    screen_english_font = uint8_t(config.screen_english_font);
    keyboard_layout = uint8_t(config.keyboard_layout);
    show_clock = uint8_t(config.show_clock);
    show_marks = config.show_marks;
    invert_mask = uint8_t(config.background) != 0 ? 0xFF : 0x00;
}

}  // namespace shared
