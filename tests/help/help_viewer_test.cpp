// The help window on a machine booted in-process: which lines each key shows,
// the topic list, the settings it borrows, and its failures.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "buffer/text_buffer.h"
#include "config_record.h"
#include "display/document_view.h"
#include "dospc.h"
#include "far_block.h"
#include "help_fixture.h"
#include "johab_literal.h"
#include "raster.h"
#include "screen_fixture.h"
#include "tools/help_viewer.h"
#include "ui/editing_loop.h"
#include "ui/menu_bar.h"
#include "widgets/errors.h"
#include "widgets/hot_keys.h"
#include "widgets/menus.h"
#include "widgets/message_boxes.h"

namespace {

using help_test::HelpTest;
using help_test::Page;

// Helpers for typing keys at the help window and comparing what it showed. Every generated line
// carries its own number, so a captured page tells which part of the file it came from.
class HelpViewer : public HelpTest {
protected:
    // Lines "L000", "L001", ... joined by CR LF; the last one without when asked.
    static std::string numbered_lines(int count, bool last_ended = true)
    {
        std::string text;
        char line[8];
        for (int i = 0; i < count; ++i) {
            std::snprintf(line, sizeof line, "L%03d", i);
            text += line;
            if (i + 1 < count || last_ended) text += "\r\n";
        }
        return text;
    }
    void write_help(const std::string& bytes) { write_host(host("KEVO.HLP"), bytes); }

    // Shows the topic with these keys typed ahead; the last must close the window.
    static void run(int topic, const std::vector<const char*>& names, std::vector<std::string> pngs = {})
    {
        // The keys must be in the buffer before show_help() starts, because nothing types while it
        // runs. If it returns early, the unused keys show up in the count below.
        arm(names, std::move(pngs));
        kevo::show_help(topic);
        EXPECT_EQ(keys_left(), 0) << "the window closed before its last key";
    }

    // What a message or error box looks like when its own function shows it.
    static std::vector<uint8_t> screen_of(void (*show)())
    {
        arm({"Esc"});
        show();
        // Returns a copy, so the result outlives the next arm(). When nothing looked at the
        // keyboard it is empty, and the caller's comparison fails instead of reading a missing
        // entry.
        return screens().empty() ? std::vector<uint8_t>{} : screens()[0];
    }

    static Page lines_from(int first, int count)
    {
        // Rows from count on stay empty strings, as read_page() gives for blank rows. count must
        // not exceed help_page_rows.
        Page page(kevo::help_page_rows);
        char line[8];
        for (int i = 0; i < count; ++i) {
            std::snprintf(line, sizeof line, "L%03d", first + i);
            page[i] = line;
        }
        return page;
    }
    static Page page_at(int first) { return lines_from(first, kevo::help_page_rows); }
};

TEST_F(HelpViewer, EditorF1OpensTopicSevenAndPagesDownToItsLastPage)
{
    write_help(numbered_lines(180));
    // read_page() decodes glyph bytes back into characters, so tests that compare pages need these
    // fonts before the window is drawn.
    screen_test::load_synthetic_fonts();
    // The window draws with its own settings whatever the document had.
    kevo::window_width = 40;
    // The width and the marks differ from what SetUp() chose (80 and 0), so the checks at the end
    // would notice if the window left its own values behind.
    kevo::edit.horizontal_offset = 5;
    shared::show_marks = 1;
    arm({"Down", "Down", "Down", "PgDn", "Esc"});
    kevo::dispatch_key(kevo::key::f1);
    EXPECT_EQ(keys_left(), 0);
    ASSERT_EQ(pages().size(), 5u);
    EXPECT_EQ(pages()[0], page_at(96));
    EXPECT_EQ(pages()[1], page_at(108));
    EXPECT_EQ(pages()[2], page_at(120));
    EXPECT_EQ(pages()[3], page_at(132));
    EXPECT_EQ(pages()[4], page_at(132)) << "line 144 is the next topic";
    EXPECT_EQ(kevo::window_width, 40);
    EXPECT_EQ(kevo::edit.horizontal_offset, 5);
    EXPECT_EQ(shared::show_marks, 1);
}

TEST_F(HelpViewer, EachMenuOpensItsOwnTopic)
{
    write_help(numbered_lines(180));
    screen_test::load_synthetic_fonts();
    for (int m = 0; m < kevo::menu_count; ++m) {
        SCOPED_TRACE(m);
        kevo::menu_index = uint16_t(m);
        kevo::menu_mode = kevo::mode_open;
        // The first Esc closes the help window and the second the menu, so pages()[0] shows the
        // screen before F1 and pages()[1] the help page.
        arm({"F1", "Esc", "Esc"});
        EXPECT_EQ(kevo::run_menu(m), 1);
        EXPECT_EQ(keys_left(), 0);
        ASSERT_EQ(pages().size(), 3u);
        EXPECT_EQ(pages()[1], page_at(kevo::help_topic_lines[m]));
    }
    // The help item of the first menu.
    arm({"Esc"});
    EXPECT_EQ(kevo::run_menu_item(0, 2), 0);
    ASSERT_EQ(pages().size(), 1u);
    EXPECT_EQ(pages()[0], page_at(0));
}

// The tops follow from pages of twelve lines. In topic 7, End goes to 132, then Up to 120 and PgUp
// to 108. Topic 1 has a single page, so Down and End both leave it at 0.
TEST_F(HelpViewer, PagingKeysStayInsideTheTopic)
{
    write_help(numbered_lines(180));
    screen_test::load_synthetic_fonts();
    struct Case {
        int topic;
        std::vector<const char*> keys;  // before the closing Esc
        int top;                        // first line shown at the end
    };
    // clang-format off
    const Case cases[] = {
        {7, {"End"}, 132},
        {7, {"End", "Home"}, 96},
        {7, {"End", "Up", "PgUp"}, 108},
        {7, {"Up", "PgUp"}, 96},
        {7, {"Down", "x", "Enter", "Left", "Tab"}, 108},
        {2, {"End"}, 24},
        {2, {"Down", "Down"}, 24},
        {1, {"Down", "End"}, 0},
        {10, {"PgDn"}, 168},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "topic " << c.topic << ", " << c.keys.size() << " keys");
        std::vector<const char*> names = c.keys;
        names.push_back("Esc");
        run(c.topic, names);
        ASSERT_FALSE(pages().empty());
        // The last capture was taken just before the closing Esc, so it shows the effect of all
        // the keys in the case.
        EXPECT_EQ(pages().back(), page_at(c.top));
    }
}

TEST_F(HelpViewer, AShortFileGivesShortAndEmptyTopics)
{
    // 100 lines, the last without CR LF: topic 7 holds lines 96 to 99 only.
    write_help(numbered_lines(100, false));
    screen_test::load_synthetic_fonts();
    run(7, {"Down", "PgDn", "End", "Esc"});
    ASSERT_EQ(pages().size(), 4u);
    for (const Page& page : pages()) EXPECT_EQ(page, lines_from(96, 4));

    run(9, {"End", "Esc"});
    ASSERT_EQ(pages().size(), 2u);
    EXPECT_EQ(pages()[1], Page(kevo::help_page_rows)) << "lines 156 to 167 are past the end";
}

// The five captures are the page at 96, the page at 132, the list on topic 7, the list on topic 8,
// and the page at 144 that Enter opened.
TEST_F(HelpViewer, TheTopicListChoosesATopicOrClosesTheWindow)
{
    write_help(numbered_lines(180));
    screen_test::load_synthetic_fonts();
    std::vector<uint8_t> before = whole_screen();
    // From the last page of topic 7, the list starts on 7: Right picks 8.
    run(7, {"End", "F1", "Right", "Enter", "Esc"});
    ASSERT_EQ(pages().size(), 5u);
    EXPECT_EQ(pages()[4], page_at(144));
    EXPECT_EQ(whole_screen(), before);

    // Only one Esc is typed after F1. The run ends with no key left, so that single key closed
    // both the list and the window.
    run(3, {"F1", "Esc"});
    ASSERT_EQ(pages().size(), 2u);
    EXPECT_NE(pages()[1], page_at(36)) << "the list was drawn over the page";
    EXPECT_EQ(whole_screen(), before) << "ESC in the list closed the whole window";
}

TEST_F(HelpViewer, TheFileIsFoundAlongThePathWhenNotInTheProgramDirectory)
{
    std::string d = mount('D');
    // The help file is written to D: alone, so the page can only appear if the search follows
    // PATH.
    write_host(d + "/KEVO.HLP", numbered_lines(180));
    ASSERT_EQ(dos::set_env("PATH", "D:\\"), 0);
    screen_test::load_synthetic_fonts();
    run(4, {"Esc"});
    ASSERT_EQ(pages().size(), 1u);
    EXPECT_EQ(pages()[0], page_at(48));
}

TEST_F(HelpViewer, WithoutAHelpFileOnlyTheMessageIsShown)
{
    ASSERT_EQ(dos::set_env("PATH", ""), 0);
    // This test compares whole screens and decodes no text, so it does not need the synthetic
    // fonts.
    std::vector<uint8_t> before = whole_screen();
    run(1, {"Esc"});
    ASSERT_EQ(screens().size(), 1u);
    EXPECT_EQ(screens()[0], screen_of([] { kevo::message_box(JOHAB("도움말 파일을 찾을 수가 없습니다")); }));
    EXPECT_EQ(whole_screen(), before);
    // The missing file is reported by the message alone and leaves no error code set.
    EXPECT_EQ(kevo::error_code, 0);
}

TEST_F(HelpViewer, ShortMemoryShowsMessageFortyAndGivesEverythingBack)
{
    std::string text = read_host(KEVO_HELP_FILE);
    // The loop below may leave up to 4000 bytes free in its first pass, so the text must be larger
    // than that for its own allocation to be the one that fails.
    ASSERT_GT(text.size(), 4000u);
    write_help(text);
    // Captured while memory is still free, and kept as a copy because each run() below starts a
    // new record.
    const std::vector<uint8_t> expected = screen_of([] { kevo::show_error(kevo::error_no_memory); });
    // Room for the error box only; room for the text and the error box but not the window.
    for (uint32_t left : {3000u, uint32_t(text.size()) + 3000}) {
        SCOPED_TRACE(left);
        std::vector<uint8_t*> taken;
        // Cuts every large free block down to about `left` bytes: a block of 500000 with 3000 to
        // leave loses 497000. The loop repeats because there may be several blocks, and the margin
        // of 1000 lets it end when a remainder is slightly above the target.
        while (dos::mem_largest_free() > left + 1000)
            taken.push_back(shared::far_alloc(dos::mem_largest_free() - left));
        uint32_t free_before = dos::mem_largest_free();
        // Differs from the usual 80, so the check after the run shows that the width is put back
        // on the failure path too.
        kevo::window_width = 40;
        run(7, {"Esc"});
        ASSERT_EQ(screens().size(), 1u);
        EXPECT_EQ(screens()[0], expected);
        EXPECT_EQ(kevo::window_width, 40);
        EXPECT_EQ(dos::mem_largest_free(), free_before) << "the text was not given back";
        // The second pass needs this memory again to leave its own, larger amount free.
        for (uint8_t* p : taken) shared::far_free(p);
    }
}

// The help page as the user sees it, in the real fonts, over a document.
TEST_F(HelpViewer, SnapshotsOfAPageAndOfTheTopicList)
{
    write_help(read_host(KEVO_HELP_FILE));
    const char* text = JOHAB("한글 문서의 첫 줄입니다.\r\nSecond line of the document.\r\n");
    kevo::reset_document();
    // The text is copied straight into the buffer, so the end pointer, the closing zero and the
    // line count have to be set by hand before the redraw.
    std::memcpy(kevo::edit.text_start, text, std::strlen(text));
    kevo::edit.text_end = kevo::edit.text_start + std::strlen(text);
    *kevo::edit.text_end = 0;
    kevo::edit.line_count = kevo::count_breaks(kevo::edit.text_start, kevo::edit.text_end);
    kevo::redraw_window(0);
    // Snapshot names pair with keys by position: the first is taken before End, the second before
    // F1, the third before Esc with the list open.
    run(7, {"End", "F1", "Esc"}, {"help_editor_topic", "help_editor_topic_end", "help_topic_list"});
    // With the real fonts the decoded rows are not readable text, so only the number of captures
    // is checked.
    EXPECT_EQ(pages().size(), 3u);
    shared::invert_mask = 0xFF;
    kevo::clear_screen();
    run(8, {"Esc"}, {"help_search_topic_white"});
}

// ---- the help text itself ---------------------------------------------------

struct HelpText {
    std::vector<std::string> lines;  // without CR LF
    bool all_ended = true;           // every line ends in CR LF
};

// Splits the file at CR LF. "A\r\nB" gives the lines "A" and "B" with all_ended false; a file that
// ends in CR LF gives no extra empty line, because p then equals the size. A lone CR or LF stays
// in its line, where the control byte check finds it.
HelpText help_text()
{
    std::string bytes = HelpTest::read_host(KEVO_HELP_FILE);
    HelpText t;
    size_t p = 0;
    while (p < bytes.size()) {
        size_t e = bytes.find("\r\n", p);
        if (e == std::string::npos) {
            t.lines.push_back(bytes.substr(p));
            t.all_ended = false;
            break;
        }
        t.lines.push_back(bytes.substr(p, e - p));
        p = e + 2;
    }
    return t;
}

// A Johab syllable (or a lone jamo) the screen composes: every field in range.
bool is_hangul_code(uint8_t hi, uint8_t lo)
{
    // Below the top bit the code holds three fields of five bits. 0x8861 splits into initial 2,
    // medial 3 and final 1 and passes; the box character 0xD4B3 has initial 21 and fails.
    unsigned code = unsigned(hi) << 8 | lo;
    unsigned initial = code >> 10 & 31, medial = code >> 5 & 31, final = code & 31;
    // The medial values skip two codes between groups (8 and 9, 16 and 17, 24 and 25), so a single
    // range check would accept codes that stand for no vowel.
    bool medial_ok = (medial >= 2 && medial <= 7) || (medial >= 10 && medial <= 15) || (medial >= 18 && medial <= 23) ||
                     (medial >= 26 && medial <= 29);
    bool final_ok = final >= 1 && final <= 29 && final != 18;
    return (code & 0x8000) && initial >= 1 && initial <= 20 && medial_ok && final_ok;
}

TEST(HelpText, HasOneHundredEightyShortLinesOfDrawableText)
{
    HelpText t = help_text();
    // The table has one entry past the last topic's start, which marks the end of that topic and
    // so the total number of lines.
    ASSERT_EQ(t.lines.size(), size_t(kevo::help_topic_lines[kevo::help_topic_count]));
    EXPECT_TRUE(t.all_ended);
    for (size_t i = 0; i < t.lines.size(); ++i) {
        const std::string& line = t.lines[i];
        SCOPED_TRACE(i);
        // Size is counted in bytes, which are also columns: a two-byte syllable takes two of them.
        EXPECT_LE(line.size(), kevo::help_text_width);
        for (size_t j = 0; j < line.size(); ++j) {
            auto b = uint8_t(line[j]);
            ASSERT_TRUE(b >= 0x20 || b == 0) << "control byte at " << j;
            ASSERT_NE(b, 0) << "zero byte at " << j;
            if (b < 0x80) continue;
            // Stops before the next line would read a second byte that a cut syllable does not
            // have.
            ASSERT_LT(j + 1, line.size());
            EXPECT_TRUE(is_hangul_code(b, uint8_t(line[j + 1]))) << "byte " << j;
            // Steps over the second byte, which may be anything from ASCII to a high value and
            // must not be judged as the start of a character.
            ++j;
        }
    }
}

TEST(HelpText, EachTopicStartsWithItsTitleAtItsLine)
{
    HelpText t = help_text();
    ASSERT_EQ(t.lines.size(), 180u);
    const char* titles[] = {JOHAB("[보조 기능]"), JOHAB("[서류 철]"), JOHAB("[특수 기능]"), JOHAB("[화 면]"),
                            JOHAB("[인 쇄]"),     JOHAB("[전 환]"),   JOHAB("[글틀 명령]"), JOHAB("[찾기 선택]"),
                            JOHAB("[선 그리기]"), JOHAB("[계 산 기]")};
    int topic = -1;
    for (size_t i = 0; i < t.lines.size(); ++i) {
        // topic is the index of the topic being read, -1 before the first, so topic + 1 gives the
        // next start to wait for. With 180 lines the index never reaches the table's closing
        // entry, 180, and so stays within the titles.
        if (i == kevo::help_topic_lines[topic + 1]) {
            ++topic;
            // rfind() with position 0 can match only at the start of the line, so a result of 0
            // means "starts with".
            EXPECT_EQ(t.lines[i].rfind(titles[topic], 0), 0u) << "line " << i;
        } else {
            EXPECT_NE(t.lines[i].rfind("[", 0), 0u) << "a title inside a topic at line " << i;
        }
    }
}

TEST(HelpText, NamesEveryMenuItemWithItsKey)
{
    HelpText t = help_text();
    for (int m = 0; m < kevo::menu_count; ++m)
        for (int i = 0; i < kevo::menus[m].count; ++i) {
            // The label's words in order on one line (the menus draw a state word between some).
            std::string label = kevo::menus[m].items + i * shared::item_slot;
            // Labels lie in slots of equal size, each read up to its zero byte, and are split at
            // white space.
            std::vector<std::string> words;
            std::istringstream in(label);
            for (std::string w; in >> w;) words.push_back(w);
            bool found = false;
            for (const std::string& line : t.lines) {
                size_t p = 0;
                bool all = true;
                for (const std::string& w : words) {
                    // Each search starts behind the word found before, so the order counts: the
                    // label "A B" matches a line "A x B" but not "B A". Words match as substrings,
                    // so one may sit inside a longer word.
                    p = line.find(w, p);
                    if (p == std::string::npos) {
                        all = false;
                        break;
                    }
                    p += w.size();
                }
                found = found || all;
            }
            EXPECT_TRUE(found) << "menu " << m << " item " << i + 1;
        }
}

}  // namespace
