// KEVO.CNF: the 39-byte configuration record, how it is read, and the
// running settings of KEVO that apply_config copies out of it.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace shared {

static_assert(std::endian::native == std::endian::little, "the record's words are little-endian");

// The fields back to back, 16-bit values little-endian, as the file holds them.
#pragma pack(push, 1)
struct ConfigRecord {
    uint16_t adapter_type;  // 1-11, the display adapter
    char default_ext[4];    // document extension without the dot, zero-terminated
    uint16_t tab_size;
    char frame_program[13];        // picture-frame program, zero-terminated
    uint16_t printer_type;         // 0 8-pin, 1 24-pin, 2 module printer
    uint16_t print_font;           // 0-2
    uint16_t char_spacing;         // 0-2
    uint16_t screen_hangul_font;   // 0-2
    uint16_t screen_english_font;  // 0-5
    uint16_t keyboard_layout;      // 0 two-set, 1 three-set
    uint16_t show_marks;
    uint16_t show_clock;
    uint16_t background;  // 0 black, 1 white
};
#pragma pack(pop)
static_assert(sizeof(ConfigRecord) == 39);
static_assert(offsetof(ConfigRecord, frame_program) == 8);
static_assert(offsetof(ConfigRecord, background) == 37);

constexpr char config_file_name[] = "KEVO.CNF";
// The header TEPU writes and accepts; KEVO's own reads "Ver 2.2" and is used
// only for its length, so both versions load alike.
constexpr char tepu_config_header[] = "[KEVO] Configuration file.  Ver 2.1 ";
constexpr char kevo_config_header[] = "[KEVO] Configuration file.  Ver 2.2 ";
constexpr int config_header_length = sizeof(kevo_config_header) - 1;
static_assert(config_header_length == 36);
constexpr uint8_t config_header_end = 0x1A;  // DOS end-of-text after the header
constexpr int config_record_offset = config_header_length + 1;
constexpr int config_file_length = config_record_offset + int(sizeof(ConfigRecord));

// The record as read at start (zero until then).
inline ConfigRecord config = {};

// The largest tab size the load-time TAB expansion and the editor honour.
constexpr uint16_t max_tab_size = 64;

// Brings every field into the range the programs can honour: a number to the
// nearer end of its range, a text ended within its field. The adapter type is
// left alone: KEVO stops with its own message on an unknown adapter.
void clamp_config_record(ConfigRecord* record);

// Reads the record from an open KEVO.CNF at byte 37 and clamps it. A short
// file fills only the bytes it has; the others keep their values. Returns the
// bytes read.
uint32_t read_config_record(int handle, ConfigRecord* record);

// ---- the running settings that come from the record ---------------------------

inline char default_extension[5] = "";  // "." and default_ext, e.g. ".HAN"
inline uint16_t tab_size = 0;
inline uint16_t printer_kind = 0;  // index of the printer list
inline bool printer_24_pin = false;
inline uint8_t module_printer = 0;
inline uint16_t print_font = 0;
inline char printer_font_file[13] = "but1han.prf";
inline uint16_t english_pitch = 14;  // print columns per character
inline uint16_t hangul_pitch = 28;
inline uint8_t screen_hangul_font = 0;
inline uint8_t screen_english_font = 0;
inline uint8_t keyboard_layout = 0;
inline uint16_t show_marks = 0;
inline uint8_t show_clock = 0;

// The Hangul printer font files, by print_font.
constexpr char hangul_print_font_files[3][13] = {"but1han.prf", "but2han.prf", "handhan.prf"};

// Copies `config` into the running settings (the adapter selector and
// invert_mask of the screen code among them).
void apply_config();

}  // namespace shared
