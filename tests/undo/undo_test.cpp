// Undo and redo through the keys: what each command changes comes back as
// it was, text, cursor and block marks, in each window on its own, within
// the log's bound, and a long run of random keys undoes to the first byte.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "buffer/edit_modes.h"
#include "buffer/far_buffers.h"
#include "buffer/text_buffer.h"
#include "buffer/undo_log.h"
#include "dialogs_fixture.h"
#include "display/document_view.h"
#include "display/status_line.h"
#include "dospc.h"
#include "editor/commands.h"
#include "far_block.h"
#include "files/document_commands.h"
#include "files/document_name.h"
#include "files/text_files.h"
#include "hangul/hangul_automaton.h"
#include "hangul/keyboard_layouts.h"
#include "input/key_reader.h"
#include "johab_literal.h"
#include "raster.h"
#include "ui/editing_loop.h"
#include "ui/screen_windows.h"
#include "widgets/menus.h"

namespace undo_test {
namespace {

using namespace kevo;

// Key codes of the document window.
constexpr uint16_t k_backspace = 8, k_tab = 9, k_ctrl_k = 11, k_enter = 13, k_ctrl_q = 17, k_ctrl_t = 20;
// The codes from 256 up are 256 plus the PC scan code: Alt-R is scan code 19, so 275, and F2 is
// 60, so 316. The codes below 32 are plain control characters, such as 25 for ^Y.
constexpr uint16_t k_ctrl_y = 25, k_alt_r = 275, k_alt_u = 278, k_alt_o = 280, k_alt_s = 287, k_alt_l = 294;
constexpr uint16_t k_alt_n = 305, k_f2 = 316, k_f8 = 322, k_home = 327, k_up = 328, k_left = 331;
constexpr uint16_t k_right = 333, k_end = 335, k_down = 336, k_ins = 338, k_del = 339, k_shift_tab = 271;
constexpr uint16_t k_ctrl_left = 371, k_ctrl_right = 372, k_ctrl_pgdn = 374;

// A key of the document window and what is typed ahead for the dialog or
// the prefix it opens: key names, or "=text" for typed text. Key 0 types
// the keys ahead through the keyboard layout instead.
struct Press {
    uint16_t key;
    std::vector<std::string> ahead = {};
};

// The cursor and the block marks, by offset.
struct Place {
    // Offsets count from edit.text_start, so two places compare equal by position in the text and
    // not by address.
    long cursor, begin, end;
    int shown;
    bool operator==(const Place&) const = default;
};

// GoogleTest prints a Place through this when a comparison fails; it has to stand in the namespace
// of Place to be found.
std::ostream& operator<<(std::ostream& o, const Place& p)
{
    return o << "cursor " << p.cursor << " block " << p.begin << ".." << p.end << " shown " << p.shown;
}

// Tests press keys through run(), then compare text(), place() and the undo and redo depths. The
// editor's state is global, so SetUp has to put back whatever an earlier test may have changed.
class UndoTest : public dialogs_test::DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        second_buffer = nullptr;  // each test boots a new machine
        parked_window = DocumentWindow{};
        // The value-initialized window has doc_clean 0, which would count as changed text, so the
        // flag is set by hand.
        parked_window.edit.doc_clean = 1;
        window_count = 1;
        window_left = 0;
        window_width = 80;
        insert_mode = 1;
        indent_mode = 1;
        pending_key = 0;
        deferred_command = 0;
        ASSERT_EQ(reserve_undo_log(), 1);
        begin_change(change_alone);
    }

    // "=PART" types the four letters, while "Enter" without the sign presses the key of that name.
    static void ahead(const std::vector<std::string>& items)
    {
        for (const std::string& a : items) {
            if (a[0] == '=')
                type(a.substr(1));
            else
                keys({a.c_str()});
        }
    }

    // The keys ahead are queued before the dispatch because a dialog or prefix reads them before
    // dispatch_key returns. Afterwards the queue must be empty, so a command that takes fewer keys
    // than given fails here instead of leaking them into the next press.
    void run(const std::vector<Press>& presses)
    {
        for (const Press& p : presses) {
            ahead(p.ahead);
            if (p.key) {
                dispatch_key(p.key);
            } else {
                while (!all_keys_used()) dispatch_key(read_key(read_document));
            }
            // ASSERT leaves only run(), not the test that called it: the remaining presses of this
            // call are skipped and the test goes on.
            ASSERT_TRUE(all_keys_used()) << "key " << p.key;
        }
    }

    static Place place()
    {
        const uint8_t* s = edit.text_start;
        return {edit.cursor - s, edit.block_begin - s, edit.block_end - s, edit.block_shown};
    }

    // The document as the tests start it: clean, cursor at offset, no block.
    static void start(const std::string& bytes, long cursor)
    {
        set_text(bytes);
        // The offset becomes a pointer only after set_text, against the text start in force by
        // then.
        move_to(edit.text_start + cursor);
        begin_change(change_alone);
    }

    // Checks the values the editor keeps beside the bytes and which undo must restore with them:
    // line_count counts line breaks, not lines, a zero byte follows the text, and the cursor's
    // distance from its line start equals the horizontal scroll plus the screen column.
    static void expect_consistent()
    {
        EXPECT_EQ(edit.line_count, count_breaks(edit.text_start, edit.text_end));
        EXPECT_EQ(*edit.text_end, 0);
        EXPECT_LE(edit.cursor, edit.text_end);
        EXPECT_EQ(edit.cursor - edit.line_start, edit.horizontal_offset + edit.cursor_column);
        EXPECT_EQ(edit.line_start, lines_back(edit.cursor, 0));
    }

    // The name cell of the status line, as the next key wait draws it.
    static std::vector<uint8_t> status_name()
    {
        // The view has to be brought up to date first, or the picture would be of an earlier
        // state. The copy is 16 rows of 80 bytes, 1280 in all, so a difference anywhere in that
        // strip counts.
        catch_up_view();
        std::vector<uint8_t> bytes;
        for (uint16_t y = status_y(); y < status_y() + 16; ++y)
            for (int x = 0; x < 80; ++x) bytes.push_back(shared::frame_buffer()[shared::line_offset(y) + x]);
        return bytes;
    }
};

TEST_F(UndoTest, EachKindOfChangeComesBackAndGoesAgain)
{
    write_host(host("PART.HAN"), "XYZ");
    // On "abcdef" this marks offsets 1 to 3, "bc", and leaves the cursor at 6. Copy therefore
    // gives "abcdefbc", move "adefbc" and delete "adef".
    const Press mark_bc[] = {{k_right}, {k_ctrl_k, {"b"}}, {k_right}, {k_right}, {k_ctrl_k, {"k"}}, {k_end}};
    const std::vector<Press> marked(std::begin(mark_bc), std::end(mark_bc));
    struct Case {
        const char* name;
        std::string text;
        long cursor;
        std::vector<Press> setup;  // moves and marks: no change of the text
        std::vector<Press> change;
        std::string after;
        // Counts changes, not keys: three Backspaces in a row are 1, but a Backspace followed by a
        // Del is 2.
        int changes;  // Alt-U presses back to the start
    };
    // clang-format off
    const Case cases[] = {
        {"typed letters", "ab", 2, {}, {{'x'}, {'y'}, {'z'}}, "abxyz", 1},
        {"a move ends a run of typing", "ab", 0, {}, {{'x'}, {k_right}, {'y'}}, "xayb", 2},
        {"typed syllables", "", 0, {}, {{0, {"=rksk"}}}, JOHAB("가나"), 1},
        {"letters over a syllable", JOHAB("가나"), 0, {{k_ins}}, {{'x'}, {'y'}, {'z'}}, "xyz ", 1},
        {"tabs and letters", "a", 1, {}, {{k_tab}, {'b'}}, "a       b", 1},
        {"Enter run", "ab", 1, {}, {{k_enter}, {k_enter}}, "a\r\n\r\nb", 1},
        {"Backspace run", "abcd\r\nef", 8, {}, {{k_backspace}, {k_backspace}, {k_backspace}}, "abcd", 1},
        {"Del run", "ab\r\ncd", 1, {}, {{k_del}, {k_del}, {k_del}}, "ad", 1},
        {"Backspace then Del", "abcd", 2, {}, {{k_backspace}, {k_del}}, "ad", 2},
        {"^T", "one two", 0, {}, {{k_ctrl_t}}, " two", 1},
        {"^Y", "ab\r\ncd\r\nef", 4, {}, {{k_ctrl_y}}, "ab\r\nef", 1},
        {"^Q Y", "abc\r\nd", 1, {}, {{k_ctrl_q, {"y"}}}, "a\r\nd", 1},
        {"block copy", "abcdef", 0, marked, {{k_ctrl_k, {"c"}}}, "abcdefbc", 1},
        {"block move", "abcdef", 0, marked, {{k_ctrl_k, {"v"}}}, "adefbc", 1},
        {"block delete", "abcdef", 0, marked, {{k_ctrl_k, {"y"}}}, "adef", 1},
        {"block read", "ab", 1, {}, {{k_ctrl_k, {"r", "=PART", "Enter"}}}, "aXYZb", 1},
        {"replace all", "a b\r\na", 0, {}, {{k_ctrl_q, {"a", "=a", "Enter", "=xy", "Enter", "=GN2", "Enter"}}},
         "xy b\r\nxy", 1},
        {"symbol", "ab", 1, {}, {{k_f8, {"Enter"}}}, "a\xD4\x80" "b", 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case "letters over a syllable" presses Ins, so the mode is set again for each case.
        // There x, y and z overwrite two syllables of two bytes each, and the half left over
        // becomes a blank: "xyz ".
        insert_mode = 1;
        hangul_mode = 0;
        start(c.text, c.cursor);
        if (c.name == std::string("typed syllables")) hangul_mode = 1;
        run(c.setup);
        // Taken after the setup, so that undo is held to the moved cursor and the block marks and
        // not to the state start() left.
        const Place before = place();
        run(c.change);
        EXPECT_EQ(text(), c.after);
        Place after = place();
        // Undo first steps past a syllable in progress; redo comes back there.
        if (composing) after.cursor += 2;
        // Checked before the undo loop, so a run split into too many changes, or joined into too
        // few, shows up here and not only as wrong text.
        EXPECT_EQ(undo_depth(), c.changes);
        for (int i = 0; i < c.changes; ++i) run({{k_alt_u}});
        EXPECT_EQ(text(), c.text);
        EXPECT_EQ(place(), before);
        EXPECT_EQ(edit.doc_clean, 1) << "back at the loaded text";
        expect_consistent();
        // Once more does nothing: the log starts with the document.
        run({{k_alt_u}});
        EXPECT_EQ(text(), c.text);
        for (int i = 0; i < c.changes; ++i) run({{k_alt_r}});
        EXPECT_EQ(text(), c.after);
        EXPECT_EQ(place(), after);
        EXPECT_EQ(edit.doc_clean, 0);
        expect_consistent();
    }
}

TEST_F(UndoTest, APasteIsOneChange)
{
    const std::string utf8 = "가을 하늘\n공활한데";
    ASSERT_EQ(dos::clipboard_set(0, utf8.data(), uint32_t(utf8.size())), 0);
    // Offset 4 is just past "ab" and its two-byte line break, so the paste lands before "cd".
    start("ab\r\ncd", 4);
    const Place before = place();
    run({{key_shift_ins}});
    const std::string pasted = text();
    // The clipboard holds UTF-8 with a bare line feed; the document gets Johab with a carriage
    // return and line feed.
    ASSERT_EQ(pasted, "ab\r\n" + dialogs_test::johab("가을 하늘\r\n공활한데") + "cd");
    run({{k_alt_u}});
    EXPECT_EQ(text(), "ab\r\ncd");
    EXPECT_EQ(place(), before);
    expect_consistent();
    run({{k_alt_r}});
    EXPECT_EQ(text(), pasted);
    // Redo brings back the block marks too: they enclose exactly the pasted text.
    EXPECT_EQ(std::string(edit.block_begin, edit.block_end), dialogs_test::johab("가을 하늘\r\n공활한데"));
}

TEST_F(UndoTest, EachLineDrawingStrokeIsAChange)
{
    start("", 0);
    // Two strokes right and one down make the three changes expected below; Esc ends the drawing
    // and adds none.
    run({{k_alt_l, {"Right", "Right", "Down", "Esc"}}});
    const std::string drawn = text();
    ASSERT_NE(drawn, "");
    EXPECT_EQ(undo_depth(), 3);
    std::vector<std::string> seen{drawn};
    for (int i = 0; i < 3; ++i) {
        run({{k_alt_u}});
        // Compares with the text just before this undo, so a recorded stroke that changed nothing
        // would fail.
        EXPECT_NE(text(), seen.back()) << "undo " << i;
        seen.push_back(text());
    }
    EXPECT_EQ(text(), "");
    for (int i = 0; i < 3; ++i) run({{k_alt_r}});
    EXPECT_EQ(text(), drawn);
}

TEST_F(UndoTest, APauseInTypingStartsANewChange)
{
    start("", 0);
    run({{'a'}, {'b'}});
    // The pause is in hundredths of a second, so times 10 gives milliseconds; 100 more put the
    // wait clearly past the limit.
    dos::wait_ms(typing_pause_cs * 10 + 100);
    run({{'c'}, {'d'}});
    EXPECT_EQ(undo_depth(), 2);
    run({{k_alt_u}});
    EXPECT_EQ(text(), "ab");
}

TEST_F(UndoTest, TheNameGreysAndUngreysWithTheSavedText)
{
    start("memo", 4);
    // The document gets a name and stops being untitled so that F2 further down can save without
    // any keys typed ahead for it.
    std::snprintf(document_name, sizeof document_name, "C:\\MEMO.HAN");
    doc_untitled = 0;
    draw_status_line();
    const std::vector<uint8_t> clean = status_name();
    run({{'!'}});
    const std::vector<uint8_t> changed = status_name();
    ASSERT_NE(changed, clean);
    run({{k_alt_u}});
    EXPECT_EQ(edit.doc_clean, 1);
    EXPECT_EQ(status_name(), clean);
    run({{k_alt_r}});
    EXPECT_EQ(edit.doc_clean, 0);
    EXPECT_EQ(status_name(), changed);

    // Saved with the "!", then taken back: the saved text is the one with it.
    run({{k_f2}});
    EXPECT_EQ(read_host(host("MEMO.HAN")), "memo!");
    const std::vector<uint8_t> saved = status_name();
    EXPECT_EQ(edit.doc_clean, 1);
    run({{k_alt_u}});
    EXPECT_EQ(text(), "memo");
    // Clean means equal to the last saved text, not an empty undo log: after the save, undo leaves
    // the clean state and redo returns to it.
    EXPECT_EQ(edit.doc_clean, 0);
    EXPECT_NE(status_name(), saved);
    run({{k_alt_r}});
    EXPECT_EQ(edit.doc_clean, 1);
    EXPECT_EQ(status_name(), saved);
}

TEST_F(UndoTest, ANewChangeAfterUndoDropsTheRedo)
{
    start("", 0);
    // The moves split the letters into three changes: "a", then b at the front for "ba", then c at
    // the end for "bac".
    run({{'a'}, {k_left}, {'b'}, {k_right}, {'c'}});
    ASSERT_EQ(text(), "bac");
    run({{k_alt_u}, {k_alt_u}});
    EXPECT_EQ(text(), "a");
    EXPECT_EQ(redo_depth(), 2);
    run({{'x'}});
    EXPECT_EQ(redo_depth(), 0);
    run({{k_alt_r}});
    // The x stands before the a because undoing b also put the cursor back at offset 0. Alt-R adds
    // nothing, since typing x dropped the two changes waiting for redo.
    EXPECT_EQ(text(), "xa");
    run({{k_alt_u}, {k_alt_u}});
    EXPECT_EQ(text(), "");
}

TEST_F(UndoTest, TheLogKeepsTheNewestChangesWithinItsBound)
{
    start("", 0);
    // Each letter is a change of its own: a move comes between them.
    std::string typed;
    for (int i = 0; i < 3000; ++i) {
        char c = char('a' + i % 26);
        typed += c;
        run({{uint16_t(c)}, {k_home}, {k_end}});
    }
    ASSERT_EQ(text(), typed);
    // The limits are loose on purpose: they show that many changes are kept and some are dropped,
    // without fixing the exact size of the log.
    EXPECT_GT(undo_depth(), 500);
    EXPECT_LT(undo_depth(), 3000) << "the oldest changes are dropped";
    // Walking back, still older changes give way to what redoes the undone.
    size_t undone = 0;
    while (undo_change()) ++undone;
    EXPECT_GT(undone, 500u);
    // Each undo takes one letter off the end, so the text left must be the typed text less as many
    // letters as were undone.
    EXPECT_EQ(text(), typed.substr(0, typed.size() - undone));
    expect_consistent();
    for (size_t i = 0; i < undone; ++i) ASSERT_EQ(redo_change(), 1) << i;
    EXPECT_EQ(text(), typed);
    expect_consistent();

    // A change larger than the whole log cannot be taken back, and none
    // before it; editing goes on, and later changes are undone again.
    std::string big(40000, 'q');
    start(big, 0);
    // Marks from the start to the end of the text and deletes it as one block, a single change of
    // 40000 bytes.
    run({{k_ctrl_k, {"b"}}, {k_ctrl_pgdn}, {k_ctrl_k, {"k"}}, {k_ctrl_k, {"y"}}});
    EXPECT_EQ(text(), "");
    run({{k_alt_u}});
    EXPECT_EQ(text(), "");
    run({{'z'}, {k_alt_u}});
    EXPECT_EQ(text(), "");
    run({{k_alt_r}});
    EXPECT_EQ(text(), "z");
}

TEST_F(UndoTest, EachWindowUndoesItsOwnChanges)
{
    start("", 0);
    run({{'a'}, {'b'}});
    run({{k_alt_o}});
    ASSERT_EQ(window_count, 2);
    ASSERT_EQ(text(), "");
    run({{'c'}});
    run({{k_alt_s}});
    ASSERT_EQ(text(), "ab");
    // The d is undone first, leaving "ab"; the next undo takes both letters, which were typed as
    // one run. The c in the other window must stay through all of this.
    run({{k_home}, {'d'}, {k_alt_u}});
    EXPECT_EQ(text(), "ab");
    run({{k_alt_u}});
    EXPECT_EQ(text(), "");
    run({{k_alt_u}});
    EXPECT_EQ(text(), "");
    run({{k_alt_s}});
    EXPECT_EQ(text(), "c");
    run({{k_alt_u}});
    EXPECT_EQ(text(), "");
    // One redo brings back "ab" and not "dab", since the d is a later change, still waiting.
    run({{k_alt_s}, {k_alt_r}});
    EXPECT_EQ(text(), "ab");
}

TEST_F(UndoTest, AFileFlowingIntoTheSecondWindowIsUndoneThere)
{
    std::string file;
    // The lines come to 82,890 bytes, enough for the load to fill the first window and run on into
    // the second.
    for (int i = 0; i < 3000; ++i) file += "line " + std::to_string(i) + " of the long file\r\n";
    write_host(host("LONG.HAN"), file);
    start("", 0);
    // Opens the second window, then returns to the first, so the load starts there with the other
    // one ready for the overflow.
    run({{k_alt_o}, {k_alt_s}});
    ASSERT_GT(read_text_file("C:\\LONG.HAN", read_as_document), 0u);
    const std::string first = text();
    EXPECT_EQ(undo_depth(), 0) << "a load starts the log anew";
    run({{k_alt_s}});
    const std::string rest = text();
    ASSERT_EQ(first + rest, file);
    // Here the overflow counts as a change and can be undone, while in the first window, tested
    // last, the loaded text is where the log starts and Alt-U leaves it alone.
    run({{k_alt_u}});
    EXPECT_EQ(text(), "");
    run({{k_alt_r}});
    EXPECT_EQ(text(), rest);
    run({{k_alt_s}, {k_alt_u}});
    EXPECT_EQ(text(), first);
}

TEST_F(UndoTest, NewDocumentAndLoadEmptyTheLog)
{
    write_host(host("OTHER.HAN"), "other");
    start("", 0);
    run({{'a'}, {k_alt_n, {"Right", "Enter"}}});
    EXPECT_EQ(text(), "");
    EXPECT_EQ(undo_depth(), 0);
    run({{k_alt_u}});
    EXPECT_EQ(text(), "");
    // Typing b leaves the document changed again, so the load has a question to ask after the file
    // name; Right and Enter are queued for it. All the keys must be waiting before load_document
    // is called, since it reads them itself.
    run({{'b'}});
    type("OTHER");
    keys({"Enter", "Right", "Enter"});
    ASSERT_EQ(load_document(), 1);
    EXPECT_EQ(text(), "other");
    EXPECT_EQ(undo_depth(), 0);
    run({{k_alt_u}});
    EXPECT_EQ(text(), "other");
}

TEST_F(UndoTest, WithoutMemoryForTheLogEditingGoesOnAndItIsSaidOnce)
{
    // SetUp reserves the log again, so its absence does not carry over to the next test.
    release_undo_logs();
    start("", 0);
    run({{'a'}});
    // The message box waits for ESC the first time only.
    run({{k_alt_u, {"Esc"}}});
    EXPECT_EQ(text(), "a");
    keys({"Esc"});
    // Called directly because run() would fail on the Esc that must stay unread. Reading it
    // afterwards gives 27 and empties the queue for the b.
    dispatch_key(k_alt_u);
    EXPECT_FALSE(all_keys_used()) << "said a second time";
    EXPECT_EQ(read_key(read_plain), 27);
    run({{'b'}});
    EXPECT_EQ(text(), "ab");
}

TEST_F(UndoTest, RandomKeysUndoBackToTheFirstByte)
{
    const std::string original = "first line\r\n" + std::string(JOHAB("한글 문서")) + "\r\n\r\nlast";
    // The fixed seed gives the same keys on each run, so a failing round and key number can be
    // repeated. The generator runs on through the four rounds, which therefore differ.
    std::mt19937 random(20261221);
    const uint16_t commands[] = {k_backspace, k_tab,        k_enter, k_ctrl_t, k_ctrl_y,         k_del, k_home,
                                 k_end,       k_up,         k_down,  k_left,   k_right,          k_ins, k_shift_tab,
                                 k_ctrl_left, k_ctrl_right, k_alt_u, k_alt_r,  key_toggle_hangul};
    const char* block_letters[] = {"b", "k", "c", "v", "y", "h"};
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        start(original, 0);
        hangul_mode = 0;
        insert_mode = 1;
        for (int i = 0; i < 400; ++i) {
            // Of ten draws, four type a character, one is a block command, one is ^Q Y and four
            // pick from the command list, where undo and redo are mixed in with the edits.
            uint32_t r = random() % 10;
            if (r < 4) {
                // Goes through read_key and not straight to dispatch_key, so that letters can form
                // syllables while Hangul mode is on.
                ahead({"=" + std::string(1, "rkskdhjf xyz"[random() % 12])});
                dispatch_key(read_key(read_document));
            } else if (r < 5) {
                run({{k_ctrl_k, {block_letters[random() % 6]}}});
            } else if (r < 6) {
                run({{k_ctrl_q, {"y"}}});
            } else {
                run({{commands[random() % std::size(commands)]}});
            }
            ASSERT_TRUE(all_keys_used()) << "key " << i;
        }
        const std::string last = text();
        // A plain move ends any syllable in progress before undo_change is called directly,
        // without a key. It changes no text, so last still holds.
        run({{k_left}});
        int undone = 0;
        while (undo_change()) ++undone;
        // Reaching the first byte needs every change of the 400 keys to fit in the log; many more
        // keys, or much larger blocks, could push out the oldest changes.
        EXPECT_EQ(text(), original);
        expect_consistent();
        // Redoes exactly as many as were undone and not until nothing is left: the random keys may
        // end on an Alt-U, and redoing further would go past last.
        for (int i = 0; i < undone; ++i) redo_change();
        EXPECT_EQ(text(), last);
        expect_consistent();
    }
}

}  // namespace
}  // namespace undo_test
