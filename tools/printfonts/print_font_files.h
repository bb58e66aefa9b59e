// The printer font files: english.prf, hanja.prf and the three Hangul files
// (jamo tables followed by the symbol page).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace printfonts {

struct PrintSources {
    std::string hangul[3] = {"/usr/share/fonts/truetype/unfonts-core/UnBatang.ttf",   // but1han
                             "/usr/share/fonts/truetype/unfonts-core/UnGungseo.ttf",  // but2han
                             "/usr/share/fonts/truetype/unfonts-extra/UnPen.ttf"};    // handhan
    std::string hanja = "/usr/share/fonts/truetype/unfonts-core/UnBatang.ttf";
    // The symbol page from the first of these that has the character.
    std::string symbols[3] = {"/usr/share/fonts/truetype/unfonts-core/UnBatang.ttf",
                              "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                              "/usr/share/fonts/truetype/nanum/NanumGothic.ttf"};
    std::string english[6] = {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
                              "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
                              "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                              "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
                              "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Italic.ttf",
                              "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Oblique.ttf"};
};

constexpr const char* hangul_print_files[3] = {"but1han.prf", "but2han.prf", "handhan.prf"};
constexpr uint32_t hangul_print_file_size = 30744;
constexpr uint32_t english_print_file_size = 24192;
constexpr uint32_t hanja_print_file_size = 4888 * 72;

// The first source font that is not installed, or "".
std::string missing_print_source(const PrintSources& s);

bool build_hangul_print_file(const PrintSources& s, int design, std::vector<uint8_t>* file, std::string* error);
bool build_english_print_file(const PrintSources& s, std::vector<uint8_t>* file, std::string* error);
bool build_hanja_print_file(const PrintSources& s, std::vector<uint8_t>* file, std::string* error);

}  // namespace printfonts
