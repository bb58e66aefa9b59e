// fontgen FONT_DIR HANJA_DIR: writes hangul.bin, english.bin and symbol.bin
// into FONT_DIR and KEVOHJ.FNT and KEVO.DIC into HANJA_DIR.
// Exit status: 0 written, 1 failed, 3 a source font or table is not installed.
#include <cstdio>
#include <string>
#include <vector>

#include "english_block.h"
#include "hangul_block.h"
#include "hanja_dict.h"
#include "hanja_font.h"
#include "symbol_block.h"

using namespace fontgen;

// Replaces an existing file. Buffered bytes may reach the disk only in fclose, so its result
// counts too; it is called first in the condition so that the file is closed even after a short
// write.
static bool write_file(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fontgen FONT_DIR HANJA_DIR\n");
        return 1;
    }
    Sources sources;
    // Checked before anything is built, so status 3 means that no output file was touched.
    std::string missing = missing_source(sources);
    if (!missing.empty()) {
        std::fprintf(stderr, "fontgen: %s is not installed\n", missing.c_str());
        return 3;
    }
    // The builders share one signature, so a new output needs only a row in the table below.
    struct Output {
        bool (*build)(const Sources&, std::vector<uint8_t>*, std::string*);
        std::string path;
    };
    const Output outputs[] = {
        {build_hangul_block, std::string(argv[1]) + "/hangul.bin"},
        {build_english_block, std::string(argv[1]) + "/english.bin"},
        {build_symbol_block, std::string(argv[1]) + "/symbol.bin"},
        {build_hanja_font, std::string(argv[2]) + "/KEVOHJ.FNT"},
        {build_hanja_dict, std::string(argv[2]) + "/KEVO.DIC"},
    };
    // Each file is written before the next is built. The first failure ends the run, and files
    // written earlier in it stay in place.
    for (const Output& o : outputs) {
        std::vector<uint8_t> bytes;
        std::string error;
        if (!o.build(sources, &bytes, &error)) {
            std::fprintf(stderr, "fontgen: %s: %s\n", o.path.c_str(), error.c_str());
            return 1;
        }
        if (!write_file(o.path, bytes)) {
            std::fprintf(stderr, "fontgen: cannot write %s\n", o.path.c_str());
            return 1;
        }
    }
    return 0;
}
