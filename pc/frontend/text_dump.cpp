// The 80x25 text screen as UTF-8 text, one line per row.
#include <cstdio>

#include "frontend/frontend.h"
#include "text/cp437.h"

namespace pc {

namespace {

bool blank(uint8_t c) { return c == 0x20 || c == 0x00 || c == 0xFF; }

}  // namespace

int dump_text(const Machine& m, const char* path)
{
    FILE* f = std::fopen(path, "w");
    if (!f) return 0;
    // The text memory of the current mode; in graphics modes, what it holds meanwhile.
    const uint8_t* cells = m.mem + (m.video.mode == 7 ? 0xB0000 : 0xB8000);
    char line[80 * 3 + 1];
    for (int row = 0; row < 25; ++row) {
        const uint8_t* r = cells + row * 160;
        int used = 80;
        while (used > 0 && blank(r[(used - 1) * 2])) --used;
        size_t n = 0;
        for (int col = 0; col < used; ++col) n += cp437_to_utf8(r[col * 2], line + n);
        line[n++] = '\n';
        std::fwrite(line, 1, n, f);
    }
    return std::fclose(f) == 0;
}

}  // namespace pc
