// Alt-Q: the unknown words of Korean sentences are found in turn and shown
// with the dictionary's suggestions; a chosen one replaces the word as a
// change undo takes back; skipped and ignored words; the end of the text
// and a machine without the dictionary say so.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "buffer/far_buffers.h"
#include "buffer/text_buffer.h"
#include "buffer/undo_log.h"
#include "dialogs_fixture.h"
#include "display/document_view.h"
#include "editor/spelling.h"
#include "input/key_reader.h"
#include "ui/editing_loop.h"
#include "ui/screen_windows.h"

namespace spelling_test {
namespace {

using namespace kevo;
using dialogs_test::johab;

constexpr uint16_t key_alt_q = 272, key_alt_u = 278;

class Spelling : public dialogs_test::DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        second_buffer = nullptr;
        parked_window = DocumentWindow{};
        window_count = 1;
        ASSERT_EQ(reserve_undo_log(), 1);
        forget_ignored_words();
        unsetenv("DOSPC_SPELL_DICTIONARY");
    }
    void TearDown() override
    {
        unsetenv("DOSPC_SPELL_DICTIONARY");
        DialogTest::TearDown();
    }
    void start(const std::string& utf8)
    {
        set_text(johab(utf8));
        move_to(edit.text_start);
        begin_change(change_alone);
    }
    long cursor_offset() const { return edit.cursor - edit.text_start; }
};

TEST_F(Spelling, ChosenSuggestionsReplaceTheWordsAndUndoTakesThemBack)
{
    const std::string original = "오늘은 날씨가 좋습니다. 안녕하세여 여러분, 설겆이 합시다.";
    start(original);
    // Skip and ignore come first: two steps right reach the best suggestion.
    keys({"Right", "Right", "Enter", "Right", "Right", "Enter", "Esc"});
    snapshot_at_next_key("spelling_picker");
    dispatch_key(key_alt_q);
    EXPECT_TRUE(all_keys_used());
    EXPECT_EQ(text(), johab("오늘은 날씨가 좋습니다. 안녕하세요 여러분, 설거지 합시다."));
    dispatch_key(key_alt_u);
    EXPECT_EQ(text(), johab("오늘은 날씨가 좋습니다. 안녕하세요 여러분, 설겆이 합시다."));
    dispatch_key(key_alt_u);
    EXPECT_EQ(text(), johab(original));
    EXPECT_EQ(edit.doc_clean, 1);
}

TEST_F(Spelling, SkippedWordsComeAgainIgnoredOnesDoNot)
{
    start("됬다 몇일, 됬다 몇일");
    const long last = long(johab("됬다 몇일, 됬다 ").size());
    // Ignore the first word, skip the second; the third is ignored, the
    // fourth is asked about and ESC ends there.
    keys({"Right", "Enter", "Enter", "Esc"});
    dispatch_key(key_alt_q);
    EXPECT_TRUE(all_keys_used());
    EXPECT_EQ(text(), johab("됬다 몇일, 됬다 몇일"));
    EXPECT_EQ(cursor_offset(), last);
    EXPECT_EQ(edit.block_len, 0) << "the highlight is not left as a block";
    // From the cursor on, inside the ignored session, only 몇일 is unknown.
    uint16_t n = 0;
    EXPECT_EQ(next_unknown_word(edit.text_start, &n), edit.text_start + johab("됬다 ").size());
    EXPECT_EQ(n, johab("몇일").size());
}

TEST_F(Spelling, ATextWithoutMisspellingsEndsWithTheMessage)
{
    start("우리는 학교에서 공부를 열심히 합니다.");
    keys({"Esc"});
    dispatch_key(key_alt_q);
    EXPECT_TRUE(all_keys_used()) << "the message box took the ESC";
    EXPECT_EQ(text(), johab("우리는 학교에서 공부를 열심히 합니다."));
    uint16_t n = 0;
    EXPECT_EQ(next_unknown_word(edit.text_start, &n), nullptr);
}

TEST_F(Spelling, WithoutTheDictionaryAltQSaysSoAndChangesNothing)
{
    setenv("DOSPC_SPELL_DICTIONARY", (root + "/none").c_str(), 1);
    start("됬다");
    keys({"Esc"});
    dispatch_key(key_alt_q);
    EXPECT_TRUE(all_keys_used());
    EXPECT_EQ(text(), johab("됬다"));
    EXPECT_EQ(cursor_offset(), 0);
    EXPECT_EQ(undo_depth(), 0);
}

TEST_F(Spelling, SuggestionsJohabCannotHoldAreNotOffered)
{
    // A small dictionary: its suggestions hold a Thai letter, which has no
    // Johab code, or are longer than a cell of the picker.
    const std::string base = root + "/tiny";
    std::ofstream(base + ".aff") << "SET UTF-8\nTRY 라ก\n";
    std::ofstream(base + ".dic") << "4\n가나ก\n가나라\n가나다라마바사\n가나다라마라\n";
    setenv("DOSPC_SPELL_DICTIONARY", base.c_str(), 1);
    struct Case {
        const char* word;
        std::vector<std::string> offered;
    };
    const Case cases[] = {
        {"가나다", {johab("가나라"), johab("가나다라마라")}},
        {"가나다라마바", {johab("가나다라마라")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const std::string word = johab(c.word);
        char slots[spelling_choices_max][grid_slot];
        int n = spelling_choices(reinterpret_cast<const uint8_t*>(word.data()), uint16_t(word.size()), slots,
                                 spelling_choices_max);
        ASSERT_GE(n, 2);
        EXPECT_EQ(std::vector<std::string>(slots + 2, slots + n), c.offered);
    }
}

}  // namespace
}  // namespace spelling_test
