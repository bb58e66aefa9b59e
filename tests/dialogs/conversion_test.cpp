// The load-time conversion: bytes 0 and 26 removed, TABs expanded, the 65000 stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/text_buffer.h"
#include "files/text_files.h"

namespace {

using kevo::Conversion;

std::string convert(const std::string& input, uint16_t tab, Conversion* result = nullptr)
{
    std::vector<uint8_t> buffer(kevo::work_buffer_size, 0xEE);
    std::copy(input.begin(), input.end(), buffer.begin());
    Conversion c = kevo::convert_loaded_text(buffer.data(), uint32_t(input.size()), kevo::work_buffer_size, tab);
    if (result) *result = c;
    EXPECT_EQ(buffer[c.length], 0);
    return std::string(buffer.begin(), buffer.begin() + c.length);
}

TEST(Conversion, RemovesAndExpands)
{
    struct Case {
        std::string in;
        uint16_t tab;
        std::string out;
    };
    const Case cases[] = {
        {"A\tB", 4, "A   B"},
        {"\r\n\tX", 4, "\r\n    X"},
        {"AB\x1A\tC", 4, "AB    C"},             // a removed byte restarts the column
        {std::string("x\0\tY", 4), 8, "x        Y"},
        {"\xB0\xA1\t.", 4, "\xB0\xA1  ."},       // a 2-byte code counts two columns
        {"abc\tdef\tg", 8, "abc     def     g"},
        {"\t\t", 1, "  "},
        {"a\tb", 0, "a b"},                       // tab size 0 is taken as 1
        {"line\nx\ty", 4, "line\nx   y"},         // a lone LF restarts the column too
    };
    for (const Case& c : cases) EXPECT_EQ(convert(c.in, c.tab), c.out) << c.in;
}

TEST(Conversion, StopsWhenTheTextGrowsPast65000)
{
    // 63000 bytes of text and then TABs that each add seven bytes.
    std::string input(63000, 'a');
    input += std::string(1000, '\t');
    Conversion c;
    std::string out = convert(input, 8, &c);
    EXPECT_LE(out.size(), kevo::conversion_limit + 8);
    EXPECT_LT(c.consumed, input.size());
    // Converted plus unconverted first passed the limit with the last TAB taken.
    uint32_t tabs = c.consumed - 63000;
    EXPECT_EQ(out.size(), 63000 + 8 * tabs);
    EXPECT_GT(out.size() + (input.size() - c.consumed), kevo::conversion_limit);
    EXPECT_LE(out.size() - 8 + (input.size() - c.consumed + 1), kevo::conversion_limit);

    std::string plain(64000, 'b');
    EXPECT_EQ(convert(plain, 8, &c).size(), 64000u);
    EXPECT_EQ(c.consumed, 64000u);
}

// Whatever the tab size, the spaces of a TAB never go past the buffer: a TAB
// that does not fit is left unread, and what was taken is converted exactly.
TEST(Conversion, ATabThatDoesNotFitIsLeftForTheRest)
{
    // A full read whose last line starts with TABs.
    std::string input(kevo::read_limit - 10, 'a');
    input += "\r\n\t\t\t\t";
    constexpr uint32_t guard = 70000;
    for (uint32_t capacity : {kevo::work_buffer_size, kevo::document_buffer_size}) {
        for (uint16_t tab : {uint16_t(537), uint16_t(4096), uint16_t(65535)}) {
            SCOPED_TRACE("capacity " + std::to_string(capacity) + ", tab " + std::to_string(tab));
            std::vector<uint8_t> buffer(capacity + guard, 0xEE);
            std::copy(input.begin(), input.end(), buffer.begin());
            Conversion c = kevo::convert_loaded_text(buffer.data(), uint32_t(input.size()), capacity, tab);
            EXPECT_EQ(std::count(buffer.begin() + capacity, buffer.end(), 0xEE), guard) << "wrote past the buffer";
            ASSERT_LT(c.length, capacity);
            EXPECT_EQ(buffer[c.length], 0);
            EXPECT_LT(c.consumed, input.size());
            EXPECT_EQ(input[c.consumed], '\t');
            // The bytes taken, expanded one by one.
            std::string expected;
            uint32_t column = 0;
            for (uint32_t i = 0; i < c.consumed; ++i) {
                char b = input[i];
                uint32_t w = b == '\t' ? tab - column % tab : 1;
                expected.append(w, b == '\t' ? ' ' : b);
                column = b == '\n' ? 0 : column + w;
            }
            EXPECT_TRUE(std::string(buffer.begin(), buffer.begin() + c.length) == expected);
        }
    }
}

}  // namespace
