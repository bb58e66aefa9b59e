// KEVO.DIC: for each Hangul syllable the Hanja read that way. Every Hanja is
// listed under its reading in the Johab code order; further common readings
// fill the room that is left.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sources.h"

namespace fontgen {

constexpr int dict_records = 475;  // 474 syllables and the closing record
constexpr int dict_entries = 5027;
constexpr int dict_per_syllable = 199;
constexpr uint16_t dict_closing_key = 0xFFFF;

// The Johab code of a modern syllable U+AC00-U+D7A3.
uint16_t johab_of_syllable(uint32_t cp);

bool build_hanja_dict(const Sources& sources, std::vector<uint8_t>* file, std::string* error);

}  // namespace fontgen
