// Renders a few lines with the committed printer fonts and style codes and
// writes them as a PNG, one image dot per printed dot, to look at.
#include <cstdio>
#include <string>
#include <vector>

#include "print_fixture.h"
#include "printed_page.h"

using printfonts_test::Page;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: print_page_image OUT.png\n");
        return 2;
    }
    // Johab bytes, written out: 한글 (D0 65 8B 69), 명조 (A0 F7 B9 A1), 가나 (88 61 8C 61), box ─│┼.
    const std::string hangul = "\xD0\x65\x8B\x69 \xA0\xF7\xB9\xA1 \x88\x61\x8C\x61";
    const std::string box = "\xD4\xDA\xD4\xC4\xD4\xC2\xD4\xC4\xD4\xBF";
    const char* files[3] = {"but1han.prf", "but2han.prf", "handhan.prf"};
    std::vector<std::vector<std::string>> pages = {
        {hangul + " Print 0", "~1Serif ~2Sans ~3Bold ~4Italic ~5Oblique~0 ~~tilde"},
        {hangul + " ~Bbold~b ~Uunder~u ~Rreverse~r ~Fshade~f", "~Houtline~h ~Sshadow~s ~Dwide~d ~J" + hangul + "~k"},
        {hangul + " " + box, "\xE0\x31\xE0\x32\xE0\x91 ~J~Dtall~*"},
    };
    Page image;
    for (int d = 0; d < 3; ++d) {
        printfonts_test::use_print_buffers(files[d]);
        for (const std::string& line : pages[d]) printfonts_test::print_text_line(image, line, 1600);
    }
    return printfonts_test::write_page_png(image, argv[1], 1) ? 0 : 1;
}
