// printfonts OUTDIR: writes english.prf, hanja.prf, but1han.prf, but2han.prf
// and handhan.prf. Exit status 3 when a source font is not installed.
#include <cstdio>
#include <string>
#include <vector>

#include "print_font_files.h"

namespace {

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close comes first so that the handle is released even after a short write; it also
    // flushes buffered bytes, so a full disk may show only here.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: printfonts OUTDIR\n");
        return 2;
    }
    printfonts::PrintSources sources;
    // Checked before any output is opened, so status 3 leaves existing files untouched.
    std::string missing = printfonts::missing_print_source(sources);
    if (!missing.empty()) {
        std::fprintf(stderr, "printfonts: source not installed: %s\n", missing.c_str());
        return 3;
    }
    // The directory must already exist, as fopen creates none.
    std::string dir = std::string(argv[1]) + "/", error;
    std::vector<uint8_t> bytes;
    // The first failure stops the chain, but files already written stay on disk.
    bool ok = printfonts::build_english_print_file(sources, &bytes, &error) && write_file(dir + "english.prf", bytes) &&
              printfonts::build_hanja_print_file(sources, &bytes, &error) && write_file(dir + "hanja.prf", bytes);
    for (int design = 0; ok && design < 3; ++design)
        ok = printfonts::build_hangul_print_file(sources, design, &bytes, &error) &&
             write_file(dir + printfonts::hangul_print_files[design], bytes);
    if (!ok) {
        // write_file sets no message, so an empty error is taken to mean a failed write.
        std::fprintf(stderr, "printfonts: %s\n", error.empty() ? "cannot write the files" : error.c_str());
        return 1;
    }
    return 0;
}
