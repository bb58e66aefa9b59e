// The printer fonts of one print command: the Hangul jamo tables and symbol
// page of the chosen Hangul file, the six English fonts, and the Hanja file
// kept open and read one glyph at a time.
#pragma once

#include <cstdint>

namespace kevo {

constexpr uint16_t print_glyph_bytes = 72;    // 24 columns of 3 bytes
constexpr uint16_t english_glyph_bytes = 42;  // 14 columns of 3 bytes
constexpr uint16_t print_initials_size = 11592;
constexpr uint16_t print_medials_size = 3312;
constexpr uint16_t print_finals_size = 6696;
constexpr uint16_t print_symbols_size = 9144;
constexpr uint16_t english_print_fonts_size = 24192;

inline uint8_t* print_initials = nullptr;
inline uint8_t* print_medials = nullptr;
inline uint8_t* print_finals = nullptr;
inline uint8_t* print_symbols = nullptr;
inline uint8_t* english_print_fonts = nullptr;
inline int hanja_print_file = -1;  // -1 when hanja.prf is absent

// Takes the five font tables from the far heap; on failure none is held.
int obtain_print_font_tables();
void release_print_font_tables();

// Reads printer_font_file and english.prf into the tables and opens
// hanja.prf; 0 after the message when a font file is missing. A file shorter
// than its tables leaves the rest of them blank.
int load_print_fonts();
void close_hanja_print_file();

// The 72 bytes of Hanja lead/trail into `glyph`; blank without the file or
// beyond its end.
void read_hanja_print_glyph(uint8_t lead, uint8_t trail, uint8_t* glyph);

}  // namespace kevo
