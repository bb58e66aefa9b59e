// Keys in, Johab text out: key sequences typed on a US keyboard through the
// layout tables, the automaton and the document text.
#include "document_fixture.h"
#include "editor/commands.h"
#include "johab_literal.h"

namespace kevo {
namespace {

std::string code(uint16_t c) { return {char(c >> 8), char(c & 0xFF)}; }

// Codes the literals cannot spell: a lone final, a lone vowel with a final.
const std::string lone_final_g = code(0x8000 | 1 << 10 | 0x40 | 2);
const std::string vowel_a_final_n = code(0x8000 | 1 << 10 | 3 << 5 | 5);

// A combination typed, then taken back by Backspace, then followed by a vowel.
struct CombinationCase {
    const char* keys;
    std::string whole, backspaced, vowel_after;
};

class HangulTyping : public DocumentTest {
protected:
    // Types keys: a character is the US key that types it; ' ' is the Right
    // key, '#' is Backspace while composing (the dispatcher's way with both).
    void type(const std::string& keys)
    {
        for (char c : keys) {
            if (c == ' ') {
                cursor_right();
                end_composition();
                continue;
            }
            if (c == '#') {
                composing_backspace();
                continue;
            }
            jamo(c);
        }
    }

    // Each case typed alone, then with one Backspace, then with the vowel key after it.
    void expect_combinations(const std::vector<CombinationCase>& cases, const std::string& vowel)
    {
        for (const CombinationCase& c : cases) {
            const std::pair<std::string, std::string> runs[] = {
                {c.keys, c.whole}, {c.keys + std::string("#"), c.backspaced}, {c.keys + vowel, c.vowel_after}};
            for (const auto& [keys, expected] : runs) {
                load("");
                type(keys);
                EXPECT_EQ(text(), expected) << keys;
            }
        }
    }
};

struct TypingCase {
    const char* keys;
    std::string text;
};

TEST_F(HangulTyping, TwoSetSequences)
{
    // clang-format off
    const TypingCase cases[] = {
        {"rksk", JOHAB("가나")},            // the final ㄴ moves on
        {"rkfrk", JOHAB("갈가")},           // only the second final moves
        {"rkfr", JOHAB("갉")},
        {"Rk", JOHAB("까")},
        {"rr", JOHAB("ㄲ")},                 // ㄱ ㄱ doubles
        {"ss", JOHAB("ㄴㄴ")},               // ㄴ does not
        {"rkE", JOHAB("가ㄸ")},             // ㄸ cannot be a final
        {"rkEk", JOHAB("가따")},
        {"dhk", JOHAB("와")},
        {"dho", JOHAB("왜")},
        {"dhl", JOHAB("외")},
        {"dnj", JOHAB("워")},
        {"dnp", JOHAB("웨")},
        {"dnl", JOHAB("위")},
        {"dml", JOHAB("의")},
        {"dkh", JOHAB("아ㅗ")},             // ㅏ ㅗ does not combine
        {"rkt", JOHAB("갓")},
        {"rkrt", JOHAB("갃")},
        {"dkswk", JOHAB("안자")},           // ㄵ splits again before a vowel
        {"dksg", JOHAB("않")},
        {"rkqt", JOHAB("값")},
        {"rkqtdj", JOHAB("값어")},
        {"dlqtrk", JOHAB("잆가")},
        {"fkaqkq", JOHAB("람밥")},
        {"k", JOHAB("ㅏ")},
        {"ks", vowel_a_final_n},            // a final after a lone vowel
        {"dkd dkd", JOHAB("앙앙")},
        {"rkQ", JOHAB("가ㅃ")},
        {"gksrmf", JOHAB("한글")},
    };
    // clang-format on
    for (const TypingCase& c : cases) {
        load("");
        type(c.keys);
        EXPECT_EQ(text(), c.text) << c.keys;
        expect_invariants();
    }
}

TEST_F(HangulTyping, TwoSetExtendedFieldValues)
{
    struct Case {
        const char* keys;
        uint16_t code;
    } cases[] = {
        {"aka", 0x8000 | 8 << 10 | 3 << 5 | 17},
        {"akar", 0x8000 | 8 << 10 | 3 << 5 | 18},  // ㅁ ㄱ combine into final 18
        {"A", 0x8000 | 21 << 10 | 0x40 | 1},
        {"V", 0x8000 | 0x40 | 1},  // extended consonant 1: initial field 0
        {"dkD", 0x8000 | 13 << 10 | 3 << 5 | 30},
        {"dkG", 0x8000 | 13 << 10 | 3 << 5 | 31},
        {"dkfG", 0x8000 | 13 << 10 | 3 << 5 | 0},  // ㄹ + consonant 23: final field 0
        {"dK", 0x8000 | 13 << 10 | 30 << 5 | 1},
        {"dKl", 0x8000 | 13 << 10 | 31 << 5 | 1},
    };
    for (const auto& c : cases) {
        load("");
        type(c.keys);
        EXPECT_EQ(text(), code(c.code)) << c.keys;
    }
}

TEST_F(HangulTyping, ThreeSetSequences)
{
    keyboard_layout = layout_three_set;
    // Initials: k ㄱ, h ㄴ, j ㅇ, u ㄷ, ; ㅂ, n ㅅ, l ㅈ, m ㅎ. Vowels: f ㅏ, / ㅗ, 9 ㅜ, d ㅣ, g ㅡ.
    // Finals: x ㄱ, s ㄴ, w ㄹ, z ㅁ, q ㅅ, a ㅇ, ! ㅎ.
    // clang-format off
    const TypingCase cases[] = {
        {"kfx", JOHAB("각")},
        {"kfxx", JOHAB("갂")},              // final ㄱ ㄱ gives ㄲ
        {"kfxxk", JOHAB("갂ㄱ")},
        {"kfxxx", JOHAB("갂") + lone_final_g},  // a third final starts a final-only syllable
        {"kk", JOHAB("ㄲ")},
        {"hh", JOHAB("ㄴㄴ")},
        {"j/f", JOHAB("와")},
        {"jf/", JOHAB("아ㅗ")},
        {"j9d", JOHAB("위")},
        {"jgd", JOHAB("의")},
        {"kfs!", JOHAB("갆")},
        {"kfwx", JOHAB("갉")},
        {"kfwz", JOHAB("갊")},
        {"kfqq", JOHAB("갔")},
        {"kfaf", JOHAB("강ㅏ")},             // finals never move in this layout
        {"fk", JOHAB("ㅏㄱ")},
        {"mfskgw", JOHAB("한글")},
        {"x", lone_final_g},
        {"xf", lone_final_g + JOHAB("ㅏ")},
    };
    // clang-format on
    for (const TypingCase& c : cases) {
        load("");
        type(c.keys);
        EXPECT_EQ(text(), c.text) << c.keys;
    }
}

TEST_F(HangulTyping, TwoSetCombinationsComposeAndComeApart)
{
    const auto extended = [](unsigned initial, unsigned medial, unsigned final) {
        return code(uint16_t(0x8000 | initial << 10 | medial << 5 | final));
    };
    // The combinations follow ㅇ (d) or 가 (rk); ㅏ (k) comes after them.
    const std::vector<CombinationCase> cases = {
        {"dhk", JOHAB("와"), JOHAB("오"), JOHAB("와ㅏ")},
        {"dho", JOHAB("왜"), JOHAB("오"), JOHAB("왜ㅏ")},
        {"dhl", JOHAB("외"), JOHAB("오"), JOHAB("외ㅏ")},
        {"dnj", JOHAB("워"), JOHAB("우"), JOHAB("워ㅏ")},
        {"dnp", JOHAB("웨"), JOHAB("우"), JOHAB("웨ㅏ")},
        {"dnl", JOHAB("위"), JOHAB("우"), JOHAB("위ㅏ")},
        {"dml", JOHAB("의"), JOHAB("으"), JOHAB("의ㅏ")},
        {"dKl", extended(13, 31, 1), extended(13, 30, 1), extended(13, 31, 1) + JOHAB("ㅏ")},
        {"rr", JOHAB("ㄲ"), "", JOHAB("까")},
        {"ee", JOHAB("ㄸ"), "", JOHAB("따")},
        {"qq", JOHAB("ㅃ"), "", JOHAB("빠")},
        {"tt", JOHAB("ㅆ"), "", JOHAB("싸")},
        {"ww", JOHAB("ㅉ"), "", JOHAB("짜")},
        {"rkrt", JOHAB("갃"), JOHAB("각"), JOHAB("각사")},
        {"rksw", JOHAB("갅"), JOHAB("간"), JOHAB("간자")},
        {"rksg", JOHAB("갆"), JOHAB("간"), JOHAB("간하")},
        {"rkfr", JOHAB("갉"), JOHAB("갈"), JOHAB("갈가")},
        {"rkfa", JOHAB("갊"), JOHAB("갈"), JOHAB("갈마")},
        {"rkfq", JOHAB("갋"), JOHAB("갈"), JOHAB("갈바")},
        {"rkft", JOHAB("갌"), JOHAB("갈"), JOHAB("갈사")},
        {"rkfx", JOHAB("갍"), JOHAB("갈"), JOHAB("갈타")},
        {"rkfv", JOHAB("갎"), JOHAB("갈"), JOHAB("갈파")},
        {"rkfg", JOHAB("갏"), JOHAB("갈"), JOHAB("갈하")},
        {"rkqt", JOHAB("값"), JOHAB("갑"), JOHAB("갑사")},
        {"akar", extended(8, 3, 18), JOHAB("맘"), JOHAB("맘가")},
        {"dkfG", extended(13, 3, 0), JOHAB("알"), JOHAB("알") + extended(23, 3, 1)},
    };
    expect_combinations(cases, "k");
}

TEST_F(HangulTyping, ThreeSetCombinationsComposeAndComeApart)
{
    keyboard_layout = layout_three_set;
    // Initials: j ㅇ, k ㄱ, u ㄷ, ; ㅂ, n ㅅ, l ㅈ. Vowels: f ㅏ, r ㅐ, t ㅓ, c ㅔ, v ㅗ, b ㅜ,
    // g ㅡ, d ㅣ. Finals: x ㄱ, s ㄴ, w ㄹ, z ㅁ, 1 ㅂ, q ㅅ, @ ㅈ, W ㅌ, Q ㅍ, ! ㅎ.
    // Finals stay in their syllable when a vowel follows.
    const std::vector<CombinationCase> cases = {
        {"jvf", JOHAB("와"), JOHAB("오"), JOHAB("와ㅏ")},
        {"jvr", JOHAB("왜"), JOHAB("오"), JOHAB("왜ㅏ")},
        {"jvd", JOHAB("외"), JOHAB("오"), JOHAB("외ㅏ")},
        {"jbt", JOHAB("워"), JOHAB("우"), JOHAB("워ㅏ")},
        {"jbc", JOHAB("웨"), JOHAB("우"), JOHAB("웨ㅏ")},
        {"jbd", JOHAB("위"), JOHAB("우"), JOHAB("위ㅏ")},
        {"jgd", JOHAB("의"), JOHAB("으"), JOHAB("의ㅏ")},
        {"kk", JOHAB("ㄲ"), "", JOHAB("까")},
        {"uu", JOHAB("ㄸ"), "", JOHAB("따")},
        {";;", JOHAB("ㅃ"), "", JOHAB("빠")},
        {"nn", JOHAB("ㅆ"), "", JOHAB("싸")},
        {"ll", JOHAB("ㅉ"), "", JOHAB("짜")},
        {"kfxx", JOHAB("갂"), JOHAB("각"), JOHAB("갂ㅏ")},
        {"kfxq", JOHAB("갃"), JOHAB("각"), JOHAB("갃ㅏ")},
        {"kfs@", JOHAB("갅"), JOHAB("간"), JOHAB("갅ㅏ")},
        {"kfs!", JOHAB("갆"), JOHAB("간"), JOHAB("갆ㅏ")},
        {"kfwx", JOHAB("갉"), JOHAB("갈"), JOHAB("갉ㅏ")},
        {"kfwz", JOHAB("갊"), JOHAB("갈"), JOHAB("갊ㅏ")},
        {"kfw1", JOHAB("갋"), JOHAB("갈"), JOHAB("갋ㅏ")},
        {"kfwq", JOHAB("갌"), JOHAB("갈"), JOHAB("갌ㅏ")},
        {"kfwW", JOHAB("갍"), JOHAB("갈"), JOHAB("갍ㅏ")},
        {"kfwQ", JOHAB("갎"), JOHAB("갈"), JOHAB("갎ㅏ")},
        {"kfw!", JOHAB("갏"), JOHAB("갈"), JOHAB("갏ㅏ")},
        {"kf1q", JOHAB("값"), JOHAB("갑"), JOHAB("값ㅏ")},
        {"kfqq", JOHAB("갔"), JOHAB("갓"), JOHAB("갔ㅏ")},
    };
    expect_combinations(cases, "f");
}

TEST_F(HangulTyping, BackspaceTakesOnePartAtATime)
{
    load("xy");
    type("rhos");  // 괜
    ASSERT_EQ(text(), JOHAB("괜") + std::string("xy"));
    const std::string steps[] = {JOHAB("괘"), JOHAB("고"), JOHAB("ㄱ"), ""};
    for (const std::string& s : steps) {
        redraw_flags = 0;
        type("#");
        EXPECT_EQ(text(), s + "xy");
        EXPECT_EQ(redraw_flags, s.empty() ? redraw_cursor_row : redraw_cursor_cell);
    }
    EXPECT_FALSE(composing);
    EXPECT_EQ(cursor_offset(), 0u);
    type("rk");  // a new syllable starts cleanly
    EXPECT_EQ(text(), JOHAB("가") + std::string("xy"));
}

TEST_F(HangulTyping, BackspaceInOverwriteModeLeavesSpaces)
{
    insert_mode = 0;
    load("ab\r\ncdef");
    move_to(at(6));
    type("r#");
    EXPECT_EQ(text(), "ab\r\ncd  ");
    EXPECT_EQ(cursor_offset(), 5u);
    EXPECT_FALSE(composing);

    // At a line's start the cursor leaves for the line above; the blanked line is redrawn too.
    move_to(at(4));
    redraw_flags = 0;
    type("r#");
    EXPECT_EQ(text(), "ab\r\n    ");
    EXPECT_EQ(cursor_offset(), 2u);
    EXPECT_EQ(redraw_flags & (redraw_cursor_row | redraw_next_row), redraw_cursor_row | redraw_next_row);
}

TEST_F(HangulTyping, RedrawRequestsWhileTyping)
{
    load("");
    type("r");
    EXPECT_EQ(redraw_flags, redraw_cursor_row);  // a new syllable
    redraw_flags = 0;
    type("k");
    EXPECT_EQ(redraw_flags, redraw_cursor_cell);  // the syllable grows in place
    redraw_flags = 0;
    type("r");
    EXPECT_EQ(redraw_flags, redraw_cursor_cell);
    redraw_flags = 0;
    type("k");  // 각 becomes 가 + 가: written, and a new one begins
    EXPECT_EQ(redraw_flags, redraw_cursor_row);
    EXPECT_EQ(column(), 2);
    EXPECT_EQ(edit.doc_clean, 0);
}

TEST_F(HangulTyping, OverwriteMode)
{
    insert_mode = 0;
    const struct {
        const char* before;
        size_t cursor;
        const char* keys;
        std::string after;
    } cases[] = {
        {"ab\r\nc", 0, "rk", JOHAB("가") + std::string("\r\nc")},  // over two letters, the line end stays
        {"a\r\nc", 0, "rk", JOHAB("가") + std::string("\r\nc")},   // one letter before the line end
        {"ab", 2, "rk", "ab" + std::string(JOHAB("가"))},          // at the end of the text
        {"ab\r\nc", 2, "rksk", "ab" + std::string(JOHAB("가나")) + "\r\nc"},
        {"abcdef", 1, "rksk", "a" + std::string(JOHAB("가나")) + "f"},
    };
    for (const auto& c : cases) {
        load(c.before);
        move_to(at(c.cursor));
        type(c.keys);
        EXPECT_EQ(text(), c.after) << c.before << " / " << c.keys;
        expect_invariants();
    }

    // Over Hangul: a letter before a syllable cuts it, leaving a space.
    std::string hangul = JOHAB("한글");
    load("a" + hangul);
    type("rk");
    EXPECT_EQ(text(), JOHAB("가") + std::string(" ") + hangul.substr(2));
    load(hangul);
    type("rk");
    EXPECT_EQ(text(), JOHAB("가") + hangul.substr(2));
}

// Keys in, bytes out in overwrite mode, on a buffer whose unused bytes are 0
// (an unwritten byte would read as the end of the text) and on poison.
TEST_F(HangulTyping, OverwriteModeWritesWholeCodesAndNoZeroBytes)
{
    const std::string han = JOHAB("한"), geul = JOHAB("글");
    const struct {
        int layout;
        std::string before;
        size_t cursor;
        const char* keys;
        std::string after;
    } cases[] = {
        {layout_two_set, "", 0, "f", JOHAB("ㄹ")},
        {layout_two_set, "", 0, "rkrk", JOHAB("가가")},
        {layout_two_set, "ab", 2, "rkrk", "ab" + std::string(JOHAB("가가"))},
        {layout_two_set, "abcd", 1, "rk", "a" + std::string(JOHAB("가")) + "d"},      // over two letters
        {layout_two_set, "abc", 1, "rkrk", "a" + std::string(JOHAB("가가"))},         // and on past the end
        {layout_two_set, "a" + han + "b", 0, "rk", JOHAB("가") + std::string(" b")},  // cuts the syllable
        {layout_two_set, han + "b", 0, "rkrk", JOHAB("가가")},                        // a syllable, a letter, the end
        {layout_three_set, "", 0, "u", JOHAB("ㄷ")},
        {layout_three_set, "", 0, "kfkf", JOHAB("가가")},
        {layout_three_set, "x" + han + geul, 1, "kfx", "x" + std::string(JOHAB("각")) + geul},
        {layout_three_set, "ab\r\n", 1, "kf", "a" + std::string(JOHAB("가")) + "\r\n"},
    };
    insert_mode = 0;
    for (uint8_t fill : {uint8_t(0), uint8_t(0xEE)}) {
        poison = fill;
        for (const auto& c : cases) {
            keyboard_layout = c.layout;
            load(c.before);
            move_to(at(c.cursor));
            type(c.keys);
            EXPECT_EQ(text(), c.after) << c.keys << " at " << c.cursor << ", poison " << int(fill);
            expect_invariants();
        }
    }
}

// A letter typed in overwrite mode over a syllable leaves it and a space.
TEST_F(HangulTyping, OverwriteModeLetterOverASyllable)
{
    const std::string han = JOHAB("한");
    const struct {
        std::string before;
        size_t cursor;
        std::string after;
    } cases[] = {
        {han, 0, "x "},
        {"a" + han + "b", 1, "ax b"},
        {"a", 1, "ax"},
    };
    insert_mode = 0;
    for (uint8_t fill : {uint8_t(0), uint8_t(0xEE)}) {
        poison = fill;
        for (const auto& c : cases) {
            load(c.before);
            move_to(at(c.cursor));
            type_char('x');
            EXPECT_EQ(text(), c.after) << c.cursor << ", poison " << int(fill);
        }
    }
}

TEST_F(HangulTyping, FullBufferStopsTheKeyAndEndsTheSyllable)
{
    // Room for exactly one syllable more.
    load_filled(text_limit - 2);
    move_to(at(30));
    std::string tail = text().substr(30);
    type("rk");
    ASSERT_EQ(error_code, 0);
    error_code = 0;
    type("r");
    type("k");  // 가 is finished and written; the next syllable has no room
    EXPECT_EQ(error_code, error_no_memory);
    EXPECT_EQ(text().substr(30, 2), JOHAB("가"));
    EXPECT_EQ(text().substr(32), tail);
    EXPECT_FALSE(composing);
    EXPECT_EQ(cursor_offset(), 32u);
    type("rkrk");  // further jamo fail the same way and write nothing
    EXPECT_EQ(text().substr(32), tail);
    EXPECT_EQ(size_t(edit.text_end - edit.text_start), text_limit);
    expect_invariants();

    // The first jamo of a syllable with no room at all writes nothing.
    load_filled(text_limit - 1);
    std::string before = text();
    error_code = 0;
    type("r");
    EXPECT_EQ(error_code, error_no_memory);
    EXPECT_EQ(text(), before);
    EXPECT_FALSE(composing);
    EXPECT_EQ(edit.doc_clean, 1);

    // Overwrite mode needs room only at a line end: one byte before it, two at it.
    insert_mode = 0;
    load_filled(text_limit);
    move_to(at(10));
    type("rk");
    EXPECT_EQ(text().substr(10, 2), JOHAB("가"));
    EXPECT_EQ(size_t(edit.text_end - edit.text_start), text_limit);
    error_code = 0;
    move_to(at(59));  // the line's last letter; a move ends the syllable
    end_composition();
    before = text();
    type("rk");
    EXPECT_EQ(error_code, error_no_memory);
    EXPECT_EQ(text(), before);
    move_to(edit.text_end);
    end_composition();
    type("r");
    EXPECT_EQ(text(), before);
    EXPECT_FALSE(composing);
    expect_invariants();
}

TEST_F(HangulTyping, TypingPastTheWindowEdgeScrolls)
{
    window_width = 10;
    load("");
    type("rkrkrkrkrk");
    EXPECT_EQ(column(), 8);
    type("rk");
    EXPECT_GT(edit.horizontal_offset, 0);
    EXPECT_EQ(redraw_flags & redraw_all, redraw_all);
    type(" ");
    EXPECT_EQ(column(), 12);
    expect_invariants();
}

}  // namespace
}  // namespace kevo
