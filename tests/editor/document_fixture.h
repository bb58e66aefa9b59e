// A document buffer of the real size, with every piece of editor state reset.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "adapter.h"
#include "buffer/edit_modes.h"
#include "buffer/redraw_flags.h"
#include "buffer/text_buffer.h"
#include "editor/jamo_input.h"
#include "hangul/hangul_automaton.h"
#include "hangul/keyboard_layouts.h"
#include "widgets/errors.h"

namespace kevo {

struct UsKey {
    uint8_t scan;
    int shifted;
};

// The scan code and Shift state that type c on a US keyboard.
inline UsKey us_key(char c)
{
    static const char* rows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "\\zxcvbnm,./"};
    static const char* shifted_rows[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~", "|ZXCVBNM<>?"};
    static const uint8_t first_scan[] = {2, 16, 30, 43};
    for (int r = 0; r < 4; ++r) {
        if (const char* p = std::strchr(rows[r], c)) return {uint8_t(first_scan[r] + (p - rows[r])), 0};
        if (const char* p = std::strchr(shifted_rows[r], c)) return {uint8_t(first_scan[r] + (p - shifted_rows[r])), 1};
    }
    ADD_FAILURE() << "no key for " << c;
    return {0, 0};
}

class DocumentTest : public ::testing::Test {
protected:
    // What lies behind the text: 0xEE shows a missing terminator, 0 shows a
    // byte left unwritten (it would read as the end of the text).
    uint8_t poison = 0xEE;
    // Exactly the buffer's size, so that a write behind the terminator is caught.
    std::vector<uint8_t> buffer = std::vector<uint8_t>(document_buffer_size, poison);

    void SetUp() override
    {
        shared::text_rows = 22;
        window_left = 0;
        window_width = 80;
        redraw_flags = 0;
        position_stale = false;
        error_code = 0;
        insert_mode = 1;
        hangul_mode = 1;
        keyboard_layout = layout_two_set;
        end_composition();
        start_document(buffer.data());
    }

    // Replaces the document by text, cursor at its start, nothing to redraw;
    // the rest of the buffer holds the poison.
    void load(const std::string& text)
    {
        std::fill(buffer.begin(), buffer.end(), poison);
        reset_document();
        std::memcpy(edit.text_start, text.data(), text.size());
        edit.text_end = edit.text_start + text.size();
        *edit.text_end = 0;
        edit.line_count = count_breaks(edit.text_start, edit.text_end);
        redraw_flags = 0;
    }

    // A document of exactly size bytes: lines of 60 letters.
    void load_filled(size_t size)
    {
        std::string text;
        while (text.size() < size) text += text.size() % 62 == 60 ? "\r\n" : "x";
        text.resize(size);
        if (text.back() == '\r') text.back() = 'x';
        load(text);
    }

    // Types the jamo key that the US key c gives in the current layout.
    static void jamo(char c)
    {
        UsKey k = us_key(c);
        uint16_t code = layout_key_code(k.scan, uint8_t(c), k.shifted, keyboard_layout);
        ASSERT_TRUE(code & jamo_key_bit) << "not a jamo key: " << c;
        jamo_key(uint16_t(code & 0x7FFF));
    }

    std::string text() const { return std::string(edit.text_start, edit.text_end); }
    uint8_t* at(size_t offset) const { return edit.text_start + offset; }
    size_t cursor_offset() const { return size_t(edit.cursor - edit.text_start); }
    uint16_t column() const { return uint16_t(edit.horizontal_offset + edit.cursor_column); }
    uint16_t line() const { return uint16_t(edit.top_line + edit.cursor_row); }

    // The invariants every buffer and cursor operation keeps.
    void expect_invariants() const
    {
        ASSERT_LE(edit.text_start, edit.line_start);
        ASSERT_LE(edit.line_start, edit.cursor);
        ASSERT_LE(edit.cursor, edit.text_end);
        EXPECT_EQ(*edit.text_end, 0);
        EXPECT_EQ(edit.cursor - edit.line_start, edit.horizontal_offset + edit.cursor_column);
        EXPECT_EQ(lines_back(edit.cursor, 0), edit.line_start);
        EXPECT_EQ(count_breaks(edit.text_start, edit.line_start), line());
        EXPECT_EQ(count_breaks(edit.text_start, edit.text_end), edit.line_count);
        EXPECT_FALSE(splits_pair(edit.line_start, column()));
        if (edit.horizontal_offset) { EXPECT_FALSE(splits_pair(edit.line_start, edit.horizontal_offset)); }
        EXPECT_LE(edit.cursor_row, shared::text_rows);
        EXPECT_LE(edit.cursor_column, window_width - 2);
        if (edit.block_len) { EXPECT_EQ(edit.block_len, edit.block_end - edit.block_begin); }
        EXPECT_LE(edit.block_begin, edit.text_end);
        EXPECT_LE(edit.block_end, edit.text_end);
        // No mark stands on the second byte of a 2-byte code.
        for (uint8_t* mark : {edit.block_begin, edit.block_end}) {
            uint8_t* line = lines_back(mark, 0);
            EXPECT_FALSE(splits_pair(line, uint16_t(mark - line))) << "mark at " << mark - edit.text_start;
        }
    }
};

}  // namespace kevo
