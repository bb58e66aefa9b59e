// The 4888 Hanja of the Johab code (KS X 1001 order): number n, its 2-byte
// code, and its Unicode character through the C library's JOHAB converter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fontgen {

constexpr int hanja_count = 4888;

inline uint16_t hanja_code(int n)
{
    int r = n % 188;
    return uint16_t((0xE0 + n / 188) << 8 | (r < 78 ? r + 0x31 : r + 0x31 + 0x12));
}

// Code points of Hanja 0..4887; false with a message when the converter is missing.
bool hanja_code_points(std::vector<uint32_t>* cps, std::string* error);

}  // namespace fontgen
