// The ^K letters typed through the keyboard and the dispatcher, and the block
// highlight they leave on the screen.
#include <algorithm>

#include "frontend/frontend.h"
#include "view_fixture.h"

namespace kevo {
namespace {

// ^K followed by a letter key typed as upper case, lower case or Ctrl form.
Keys ctrl_k(char letter, char form)
{
    uint16_t scan = 0, word = 0;
    uint8_t flags = 0;
    pc::key_from_char(char(letter | 0x20), &word, &flags);
    scan = uint16_t(word & 0xFF00);
    switch (form) {
    case 'U': return {{bios::ctrl_k}, {uint16_t(scan | uint8_t(letter)), bios::shift}};
    case 'l': return {{bios::ctrl_k}, {uint16_t(scan | uint8_t(letter | 0x20))}};
    default: return {{bios::ctrl_k}, {uint16_t(scan | uint8_t(letter & 0x1F))}};
    }
}

Keys times(uint16_t word, int n) { return Keys(size_t(n), ViewTest::Key{word}); }

TEST_F(ViewTest, BlockLettersInEveryFormRunTheirCommands)
{
    load("abcdef");
    // cd marked with ^K b and ^K ^K, copied to the end with ^K O (one window).
    type_keys(times(bios::right, 2) + ctrl_k('B', 'l') + times(bios::right, 2) + ctrl_k('K', 'c') + Keys{{bios::end}} +
              ctrl_k('O', 'U'));
    EXPECT_EQ(text(), "abcdefcd");
    EXPECT_EQ(cursor_offset(), 6u);
    // At the start of the copy, which is the block now, ^K c copies it again.
    type_keys(ctrl_k('C', 'l'));
    EXPECT_EQ(text(), "abcdefcdcd");
    // ^K V moves the block to the text start, ^K Y with the cursor behind deletes it.
    type_keys(Keys{{bios::home}} + ctrl_k('V', 'c'));
    EXPECT_EQ(text(), "cdabcdefcd");
    EXPECT_EQ(cursor_offset(), 0u);
    type_keys(times(bios::right, 3) + ctrl_k('Y', 'U'));
    EXPECT_EQ(text(), "abcdefcd");
    EXPECT_EQ(*edit.cursor, 'b');
    EXPECT_EQ(edit.block_len, 0);
    // Letters without a command leave everything as it was.
    type_keys(ctrl_k('Z', 'U') + ctrl_k('A', 'l'));
    EXPECT_EQ(text(), "abcdefcd");
    expect_invariants();
}

TEST_F(ViewTest, MarkedCellsAreShadedUntilTheBlockIsHidden)
{
    load("abcdef\r\nghij");
    redraw_flags = redraw_all;
    drain();
    const std::vector<uint8_t> plain = window_picture();
    // From column 2 of the first line to column 1 of the second: the first
    // line's c to f, its line end cell, and the g.
    type_keys(times(bios::right, 2) + ctrl_k('B', 'U') + Keys{{bios::down}, {bios::home}, {bios::right}} +
              ctrl_k('K', 'U'));
    const std::vector<uint8_t> marked = window_picture();
    std::vector<int> rows_cols;
    for (size_t i = 0; i < plain.size(); ++i)
        if (plain[i] != marked[i]) {
            int row = int(i / (80 * 16)), col = int(i % 80);
            if (rows_cols.empty() || rows_cols.back() != row * 100 + col) rows_cols.push_back(row * 100 + col);
        }
    std::sort(rows_cols.begin(), rows_cols.end());
    rows_cols.erase(std::unique(rows_cols.begin(), rows_cols.end()), rows_cols.end());
    EXPECT_EQ(rows_cols, (std::vector<int>{2, 3, 4, 5, 6, 100}));

    type_keys(ctrl_k('H', 'U'));
    EXPECT_EQ(window_picture(), plain);
    type_keys(ctrl_k('H', 'U'));
    EXPECT_EQ(window_picture(), marked);
}

}  // namespace
}  // namespace kevo
