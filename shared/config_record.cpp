#include "config_record.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "adapter.h"
#include "dospc.h"
#include "raster.h"

namespace shared {

namespace {

struct FieldRange {
    size_t offset;  // of the 16-bit field in the record
    uint16_t low, high;
};

// The tab size is divided by and expanded into spaces; the others index
// lists of choices, and the spacing widens the print pitch.
constexpr FieldRange field_ranges[] = {
    {offsetof(ConfigRecord, tab_size), 1, max_tab_size}, {offsetof(ConfigRecord, printer_type), 0, 2},
    {offsetof(ConfigRecord, print_font), 0, 2},          {offsetof(ConfigRecord, char_spacing), 0, 2},
    {offsetof(ConfigRecord, screen_hangul_font), 0, 2},  {offsetof(ConfigRecord, screen_english_font), 0, 5},
    {offsetof(ConfigRecord, keyboard_layout), 0, 1},     {offsetof(ConfigRecord, show_marks), 0, 1},
    {offsetof(ConfigRecord, show_clock), 0, 1},          {offsetof(ConfigRecord, background), 0, 1},
};

}  // namespace

void clamp_config_record(ConfigRecord* record)
{
    // The words lie at odd offsets too: they are read and written bytewise.
    uint8_t* bytes = reinterpret_cast<uint8_t*>(record);
    for (const FieldRange& r : field_ranges) {
        uint16_t value;
        std::memcpy(&value, bytes + r.offset, 2);
        value = value < r.low ? r.low : value > r.high ? r.high : value;
        std::memcpy(bytes + r.offset, &value, 2);
    }
    record->default_ext[sizeof record->default_ext - 1] = 0;
    record->frame_program[sizeof record->frame_program - 1] = 0;
}

uint32_t read_config_record(int handle, ConfigRecord* record)
{
    uint32_t position = 0, done = 0;
    if (dos::file_seek(handle, config_record_offset, dos::seek_set, &position) != 0 ||
        dos::file_read(handle, record, sizeof(ConfigRecord), &done) != 0)
        done = 0;
    clamp_config_record(record);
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
    if (config.print_font < 3) std::memcpy(printer_font_file, hangul_print_font_files[config.print_font], 13);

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
