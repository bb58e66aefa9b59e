// Keys in, key codes out: the three read modes, the layouts through the BIOS
// word, the macros underneath, and the mode switches with their tones.
#include "config_record.h"
#include "display/status_line.h"
#include "input/key_macros.h"
#include "input/key_reader.h"
#include "raster.h"
#include "view_fixture.h"

namespace kevo {
namespace {

struct ReadCase {
    const char* what;
    uint16_t word;
    uint8_t shift;
    int mode;
    uint8_t hangul;
    uint16_t layout;
    uint8_t prompt;  // prompt_hangul
    uint16_t code;
};

TEST_F(ViewTest, ReadKeyTranslatesByModeAndLayout)
{
    constexpr uint16_t two = layout_two_set, three = layout_three_set;
    const ReadCase cases[] = {
        {"Shift+Space toggles in a plain read", bios::space, bios::shift, read_plain, 0, two, 0, 0x8888},
        {"Shift+Space toggles in a document read", bios::space, bios::shift, read_document, 1, three, 0, 0x8888},
        {"Space alone is a space", bios::space, 0, read_document, 1, two, 0, 0x20},
        {"an extended key", 0x3B00, 0, read_document, 1, two, 0, 256 + 0x3B},
        {"Ctrl+A", 0x1E01, 0, read_document, 1, two, 0, 1},
        {"Enter", bios::enter, 0, read_document, 1, three, 0, 13},
        {"two-set R is ㄱ", 0x1372, 0, read_document, 1, two, 0, 0x8000 + 2},
        {"two-set Shift+Q is ㅃ", 0x1051, bios::shift, read_document, 1, two, 0, 0x8000 + 10},
        {"two-set Shift+S is still ㄴ", 0x1F53, bios::shift, read_document, 1, two, 0, 0x8000 + 4},
        {"two-set: a key without a jamo", 0x0231, 0, read_document, 1, two, 0, '1'},
        {"three-set Y is the initial ㄹ", 0x1579, 0, read_document, 1, three, 0, 0x8000 + 7},
        {"three-set Shift+Y is an apostrophe", 0x1559, bios::shift, read_document, 1, three, 0, '\''},
        {"three-set keypad 1 with NumLock is a digit", 0x4F31, 0, read_document, 1, three, 0, '1'},
        {"three-set keypad 1 with Shift too", 0x4F31, bios::shift, read_document, 1, three, 0, '1'},
        {"Hangul off gives the character", 0x1372, 0, read_document, 0, two, 0, 'r'},
        {"a plain read is never Hangul", 0x1372, 0, read_plain, 1, two, 0, 'r'},
        {"a prompt without Hangul", 0x1372, 0, read_prompt, 1, two, 0, 'r'},
        {"a prompt with Hangul", 0x1372, 0, read_prompt, 1, two, 1, 0x8000 + 2},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        hangul_mode = c.hangul;
        keyboard_layout = c.layout;
        prompt_hangul = c.prompt;
        push({{c.word, c.shift}});
        EXPECT_EQ(read_key(c.mode), c.code);
    }
}

TEST_F(ViewTest, DocumentReadPutsOffRedrawWhileKeysWait)
{
    load("abc\r\ndef");
    redraw_flags = redraw_cursor_row;
    push({{'x'}});
    EXPECT_EQ(read_key(read_document), 'x');
    EXPECT_EQ(redraw_flags, redraw_all);  // collected into one full redraw
    fill_screen(0xFF);
    // With no key waiting the redraw runs before the wait.
    std::thread typist = type_when_waiting('y');
    EXPECT_EQ(read_key(read_document), 'y');
    typist.join();
    EXPECT_EQ(redraw_flags, 0);
    EXPECT_EQ(screen_at(0, 16 + 5), 'd');
    EXPECT_EQ(screen_at(0, 5), 'a');  // the cursor cell blinked back to its picture
}

class MacroTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        hangul_mode = 0;
    }
    // Reads every key that can be read, as the document window does.
    std::vector<uint16_t> read_all()
    {
        std::vector<uint16_t> codes;
        while (key_available()) codes.push_back(read_key(read_document));
        return codes;
    }
    uint8_t status_glyph(int column) const { return screen_at(column, status_y() + 5); }
};

TEST_F(MacroTest, RecordsThreeKeysAsSixEntriesAndPlaysThemBack)
{
    // Alt-B opens the slot picker, which takes Alt-1 raw; then three keys and Alt-B.
    push({{bios::alt_b}, {bios::alt_1}, {0x1E61}, {0x3042}, {0x2E63, bios::shift}, {bios::alt_b}});
    std::vector<uint16_t> codes = read_all();
    EXPECT_EQ(codes, (std::vector<uint16_t>{256 + 0x30, 'a', 'B', 'c', 256 + 0x30}));
    EXPECT_FALSE(macro_recording);
    ASSERT_EQ(macro_len[0], 6);
    EXPECT_EQ(macro_keys[0][0], 0x1E61);
    EXPECT_EQ(macro_keys[0][3] & 3, 0);
    EXPECT_NE(macro_keys[0][5] & 3, 0);  // the shift state recorded with c
    EXPECT_EQ(status_glyph(0), ' ');     // the recording mark is gone

    // Played back in Hangul mode, the same keys are jamo now.
    hangul_mode = 1;
    push({{bios::alt_1}});
    EXPECT_EQ(read_key(read_document), 256 + 0x78);
    EXPECT_TRUE(macro_playing);
    EXPECT_EQ(status_glyph(1), 27);  // the playing mark
    push({{'z'}});                   // typed during playback: thrown away
    codes = read_all();
    EXPECT_EQ(codes, (std::vector<uint16_t>{0x8000 + 8, 0x8000 + 58, 0x8000 + 16}));
    EXPECT_FALSE(macro_playing);
    EXPECT_EQ(status_glyph(1), ' ');
}

TEST_F(MacroTest, NinetyKeystrokesFillASlot)
{
    push({{bios::alt_b}, {bios::alt_2}});
    read_all();
    ASSERT_TRUE(macro_recording);
    EXPECT_EQ(macro_rec_slot, 1);
    EXPECT_EQ(status_glyph(0), 26);  // the recording mark
    for (int i = 0; i < 91; ++i) {
        push({{0x1E61}});
        read_key(read_document);
        EXPECT_EQ(bool(macro_recording), i < 90) << i;
    }
    EXPECT_EQ(macro_len[1], macro_entries);
    EXPECT_EQ(status_glyph(0), ' ');
}

TEST_F(MacroTest, PickerKeysOtherThanAltDigitsStartNothing)
{
    push({{bios::alt_b}, {bios::esc}, {0x1E61}});
    std::vector<uint16_t> codes = read_all();
    EXPECT_EQ(codes, (std::vector<uint16_t>{256 + 0x30, 'a'}));  // ESC went to the picker
    EXPECT_FALSE(macro_recording);
    // An empty slot plays nothing.
    push({{bios::alt_1}, {0x1E61}});
    codes = read_all();
    EXPECT_EQ(codes, (std::vector<uint16_t>{256 + 0x78, 'a'}));
    EXPECT_FALSE(macro_playing);

    // A playing macro that calls an empty slot ends there, its mark erased.
    const uint16_t played[] = {bios::alt_2, 0, 0x1E61, 0};
    std::copy(std::begin(played), std::end(played), macro_keys[0]);
    macro_len[0] = 4;
    push({{bios::alt_1}});
    read_key(read_document);
    ASSERT_TRUE(macro_playing);
    EXPECT_EQ(read_key(read_document), 256 + 0x79);
    EXPECT_FALSE(macro_playing);
    EXPECT_EQ(status_glyph(1), ' ');
    EXPECT_FALSE(key_available());  // the a after it is not played
}

TEST_F(MacroTest, RecordingTheSlotBeingPlayedStopsItsPlayback)
{
    // Slot 0 plays Alt-B and then a; the picker takes Alt-1 from the keyboard.
    const uint16_t played[] = {bios::alt_b, 0, 0x1E61, 0};
    std::copy(std::begin(played), std::end(played), macro_keys[0]);
    macro_len[0] = 4;
    push({{bios::alt_1}});
    read_key(read_document);
    ASSERT_TRUE(macro_playing);
    // Playback discards keys typed meanwhile; Alt-1 comes when the picker waits.
    std::thread typist = type_when_waiting(bios::alt_1);
    EXPECT_EQ(read_key(read_document), 256 + 0x30);
    typist.join();
    EXPECT_FALSE(macro_playing);
    EXPECT_TRUE(macro_recording);
    EXPECT_EQ(macro_rec_slot, 0);
    EXPECT_EQ(macro_len[0], 0);
}

TEST_F(ViewTest, TogglesSoundTheirTonesAndRedrawTheirText)
{
    auto tones = [this](uint32_t from) {
        std::vector<std::pair<uint32_t, uint64_t>> list;
        const auto& s = machine->speaker;
        for (uint32_t i = from + 1; i < s.log_count; ++i)
            list.push_back({s.log_hz[i % pc::tone_log_size],
                            s.log_at_us[i % pc::tone_log_size] - s.log_at_us[(i - 1) % pc::tone_log_size]});
        list.insert(list.begin(), {s.log_hz[from % pc::tone_log_size], 0});
        return list;
    };
    auto glyph = [this](int column) { return screen_at(column, status_y() + 5); };
    uint32_t start = machine->speaker.log_count;
    toggle_hangul_mode();
    EXPECT_EQ(hangul_mode, 0);
    EXPECT_EQ(glyph(8), ' ');  // "<영문  미국>"
    using Tone = std::pair<uint32_t, uint64_t>;
    EXPECT_EQ(tones(start), (std::vector<Tone>{{540, 0}, {1880, 7500}, {0, 5000}}));

    start = machine->speaker.log_count;
    toggle_layout();
    EXPECT_EQ(keyboard_layout, layout_three_set);
    EXPECT_EQ(glyph(8), ' ');  // Hangul off: the indicator is left alone
    EXPECT_EQ(tones(start), (std::vector<Tone>{{370, 0}, {1340, 12500}, {0, 2500}}));
    toggle_hangul_mode();
    EXPECT_EQ(glyph(8), '3');

    toggle_clock();
    EXPECT_TRUE(shared::show_clock);
    EXPECT_EQ(glyph(74), ':');  // " 8:00:00"
    toggle_clock();
    EXPECT_FALSE(shared::show_clock);
    EXPECT_EQ(glyph(74), ' ');
}

}  // namespace
}  // namespace kevo
