// The committed font data files, read whole.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace fonts_test {

// Reads a whole file in binary mode for the tests to check. A file that can't be opened gives an
// empty vector and no error of its own, so it surfaces as a size or content mismatch in the test.
inline std::vector<uint8_t> read_file(const std::string& path)
{
    std::vector<uint8_t> out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        uint8_t buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
        std::fclose(f);
    }
    return out;
}

inline std::vector<uint8_t> font_block(const char* name) { return read_file(std::string(FONT_DATA_DIR) + "/" + name); }

inline std::vector<uint8_t> hanja_file(const char* name) { return read_file(std::string(HANJA_DATA_DIR) + "/" + name); }

}  // namespace fonts_test
