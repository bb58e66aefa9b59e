// print_font_sheets OUTDIR: contact sheets (PNG) of the committed printer
// fonts as they print: for each Hangul font every jamo glyph of its tables,
// the syllables of every initial and vowel without and with a final, every
// final under every vowel, the archaic letters in syllables, and a page of
// text; the six English fonts; the symbol page with boxes drawn over several
// lines; and all Hanja.
#include <cstdio>
#include <string>
#include <vector>

#include "jamo_contexts.h"
#include "johab_literal.h"
#include "print/printer_fonts.h"
#include "print_fixture.h"
#include "printed_page.h"

using namespace printfonts_test;

namespace {

constexpr int sheet_width = 28 * 32;  // a line of 32 two-byte characters

std::string syllable(int l, int v, int t)
{
    const uint16_t code = fontgen::syllable_code(l, v, t);
    return {char(code >> 8), char(code & 0xFF)};
}

// A syllable from raw Johab field codes, which reach the archaic letters.
std::string fields(unsigned initial, unsigned medial, unsigned final)
{
    const uint16_t code = shared::johab_detail::make_code(initial, medial, final);
    return {char(code >> 8), char(code & 0xFF)};
}

// Each archaic letter beside the modern letter it is shaped like, in
// syllables of every shape: initials before vertical, horizontal and mixed
// vowels without and with a final, ㆍ and ㆎ after several initials, finals
// under several vowels.
Page archaic_page()
{
    Page page;
    const unsigned vowels[] = {3, 13, 20, 14, 21, 29};                      // ㅏ ㅗ ㅜ ㅘ ㅝ ㅣ
    const unsigned initials[][2] = {{11, 0}, {13, 21}, {20, 22}, {9, 23}};  // ㅅ ㅿ, ㅇ ㆁ, ㅎ ㆆ, ㅂ ㅸ
    for (const auto& pair : initials) {
        std::string line;
        for (unsigned l : pair)
            for (unsigned t : {1u, 5u})  // none, ㄴ
                for (unsigned v : vowels) line += fields(l, v, t);
        print_text_line(page, line, sheet_width);
    }
    const unsigned medials[][2] = {{13, 30}, {18, 31}};  // ㅗ ㆍ, ㅚ ㆎ
    for (const auto& pair : medials) {
        std::string line;
        for (unsigned v : pair)
            for (unsigned t : {1u, 9u})                                                  // none, ㄹ
                for (unsigned l : {2u, 4u, 11u, 17u, 20u, 0u}) line += fields(l, v, t);  // ㄱ ㄴ ㅅ ㅋ ㅎ ㅿ
        print_text_line(page, line, sheet_width);
    }
    const unsigned finals[][2] = {{21, 0}, {23, 18}, {29, 31}, {19, 30}};  // ㅅ ㅿ, ㅇ ㆁ, ㅎ ㆆ, ㅂ ㅸ
    for (const auto& pair : finals) {
        std::string line;
        for (unsigned t : pair)
            for (unsigned v : {3u, 13u, 20u, 14u, 27u, 29u, 30u})  // ㅏ ㅗ ㅜ ㅘ ㅡ ㅣ ㆍ
                line += fields(13, v, t);
        print_text_line(page, line, sheet_width);
    }
    return page;
}

bool save(const Page& page, const std::string& dir, const std::string& name, int scale)
{
    if (write_page_png(page, dir + "/" + name + ".png", scale)) return true;
    std::fprintf(stderr, "print_font_sheets: cannot write %s\n", name.c_str());
    return false;
}

bool hangul_sheets(const std::string& dir, const std::string& file)
{
    use_print_buffers(file);
    const std::string name = file.substr(0, file.find('.'));
    Page jamo;
    const struct {
        const uint8_t* table;
        int sets, slots;
    } parts[3] = {{kevo::print_initials, 7, 23}, {kevo::print_medials, 2, 23}, {kevo::print_finals, 3, 31}};
    for (const auto& part : parts)
        for (int s = 0; s < part.sets; ++s) {
            std::vector<const uint8_t*> glyphs;
            for (int i = 0; i < part.slots; ++i) glyphs.push_back(part.table + (s * part.slots + i) * 72);
            print_glyph_line(jamo, glyphs, 28, 28 * 31);
        }
    Page plain, with_final, finals;
    for (int v = 0; v < fontgen::modern_medials; ++v) {
        std::string a, b, c;
        for (int l = 0; l < fontgen::modern_initials; ++l) a += syllable(l, v, 0), b += syllable(l, v, 4);
        for (int t = 1; t <= fontgen::modern_finals; ++t) c += syllable(11, v, t);
        print_text_line(plain, a, 28 * fontgen::modern_initials);
        print_text_line(with_final, b, 28 * fontgen::modern_initials);
        print_text_line(finals, c, 28 * fontgen::modern_finals);
    }
    Page text;
    const char* lines[] = {
        JOHAB("가 기 과 괴 궈 귀 구 고 화 훠 회 휘 의 와 워 위"),
        JOHAB("한글 인쇄 시험: 다람쥐 헌 쳇바퀴에 타고파."),
        JOHAB("닭 값 읽다 밟고 넋 앉다 많다 흙 삶 없다 꽃 볶음"),
        JOHAB("Printer 0 ~1Serif ~2Sans ~3Bold ~4Italic ~5Oblique~0"),
        JOHAB("~B굵게~b ~U밑줄~u ~R반전~r ~F음영~f ~H외곽~h ~S그림자~s"),
        JOHAB("~D넓게~d ~J높이~k 보통"),
    };
    for (const char* line : lines) print_text_line(text, line, sheet_width);
    return save(jamo, dir, name + "-jamo", 2) && save(plain, dir, name + "-plain", 2) &&
           save(with_final, dir, name + "-final", 2) && save(finals, dir, name + "-finals", 2) &&
           save(text, dir, name + "-text", 2) && save(archaic_page(), dir, name + "-archaic", 3);
}

bool english_sheet(const std::string& dir)
{
    use_print_buffers("but1han.prf");
    Page page;
    for (int f = 0; f < 6; ++f)
        for (int from = 0x20; from < 0x80; from += 48) {
            std::string line = "~" + std::string(1, char('0' + f));
            for (int c = from; c < from + 48 && c < 0x7F; ++c)
                line += c == '~' ? std::string("~~") : std::string(1, char(c));
            print_text_line(page, line, 14 * 50);
        }
    return save(page, dir, "english", 2);
}

bool symbol_sheet(const std::string& dir)
{
    use_print_buffers("but1han.prf");
    Page page;
    for (int from = 0x80; from < 0xFF; from += 32) {
        std::string line;
        for (int t = from; t < from + 32 && t < 0xFF; ++t) line += std::string("\xD4") + char(t);
        print_text_line(page, line, sheet_width);
    }
    // Boxes over several lines, in code page 437's box codes: single, double,
    // and the mixed junctions.
    const char* boxes[] = {
        "\xDA\xC4\xC2\xC4\xBF \xC9\xCD\xCB\xCD\xBB \xD5\xCD\xD1\xCD\xB8 \xD6\xC4\xD2\xC4\xB7",
        // clang-format off
        "\xB3" "A" "\xB3" "B" "\xB3 \xBA" "A" "\xBA" "B" "\xBA \xB3" "A" "\xB3" "B" "\xB3 \xBA" "A" "\xBA" "B" "\xBA",
        // clang-format on
        "\xC3\xC4\xC5\xC4\xB4 \xCC\xCD\xCE\xCD\xB9 \xC6\xCD\xD8\xCD\xB5 \xC7\xC4\xD7\xC4\xB6",
        "\xC0\xC4\xC1\xC4\xD9 \xC8\xCD\xCA\xCD\xBC \xD4\xCD\xCF\xCD\xBE \xD3\xC4\xD0\xC4\xBD",
        "\xB0\xB1\xB2\xDB\xDC\xDD\xDE\xDF",
    };
    for (const char* b : boxes) {
        std::string line;
        for (const char* p = b; *p; ++p) {
            const uint8_t c = uint8_t(*p);
            if (c >= 0xB0)
                line += std::string("\xD4") + char(c);
            else
                line += std::string(2, *p);  // a letter or space as wide as a box cell
        }
        print_text_line(page, line, sheet_width);
    }
    return save(page, dir, "symbols", 3);
}

bool hanja_sheets(const std::string& dir)
{
    const std::string hanja = read_data_file("hanja.prf");
    use_print_buffers("");
    constexpr int per_line = 40, per_page = 1000;
    const int count = int(hanja.size() / 72);
    for (int first = 0, n = 1; first < count; first += per_page, ++n) {
        Page page;
        for (int k = first; k < first + per_page && k < count; k += per_line) {
            std::vector<const uint8_t*> glyphs;
            for (int j = k; j < k + per_line && j < count; ++j)
                glyphs.push_back(reinterpret_cast<const uint8_t*>(hanja.data()) + 72 * j);
            print_glyph_line(page, glyphs, 28, 28 * per_line);
        }
        if (!save(page, dir, "hanja-" + std::to_string(n), 1)) return false;
    }
    return count > 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: print_font_sheets OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = english_sheet(dir) && symbol_sheet(dir) && hanja_sheets(dir);
    for (const char* f : {"but1han.prf", "but2han.prf", "handhan.prf"}) ok = ok && hangul_sheets(dir, f);
    return ok ? 0 : 1;
}
