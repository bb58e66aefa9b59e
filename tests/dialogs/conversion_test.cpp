// The load-time conversion: bytes 0 and 26 removed, TABs expanded, the 65000 stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "buffer/far_buffers.h"
#include "buffer/text_buffer.h"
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
    // clang-format off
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
    // clang-format on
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

// Where the first piece of a longer file may end: behind the last line end,
// or in a text without one, never inside a 2-byte code.
TEST(Conversion, APieceEndsAtALineEndOrAWholeCharacter)
{
    struct Case {
        std::string in;
        uint32_t length, consumed;
    };
    // clang-format off
    const Case cases[] = {
        {"ab\r\ncd", 4, 4},
        {"ab\r\ncd\r\n", 8, 8},
        {"ab\r\n\xB0\xA1\xB0", 4, 4},          // a line end wins over a whole character
        {"abc", 3, 3},
        {"a\xB0\xA1\xB0", 3, 3},                 // a lead byte whose second byte is not read
        {"\xB0\xA1\xB0\xA1", 4, 4},
        {"\tx\r\n\ty", 7, 4},                    // expanded bytes, input bytes
        {std::string("a\r\0\nb", 5), 3, 4},      // a removed byte between CR and LF
        {"\xB0\xA1\x1A\xB0", 2, 2},
    };
    // clang-format on
    for (const Case& c : cases) {
        Conversion r;
        convert(c.in, 4, &r);
        EXPECT_EQ(r.cut_length, c.length) << c.in;
        EXPECT_EQ(r.cut_consumed, c.consumed) << c.in;
    }

    // The text stops growing in the middle of a line: the piece ends before it.
    std::string line = "\tline\r\n";
    std::string input;
    while (input.size() < 64000) input += line;
    Conversion r;
    std::string out = convert(input, 8, &r);
    ASSERT_LT(r.consumed, input.size());
    ASSERT_NE(r.consumed % line.size(), 0u) << "the stop must fall inside a line for this test";
    EXPECT_EQ(r.cut_consumed, r.consumed - r.consumed % line.size());
    EXPECT_EQ(r.cut_length, r.cut_consumed / line.size() * 14);
    EXPECT_EQ(out.substr(r.cut_length - 2, 2), "\r\n");
}

}  // namespace
