// Hanja conversion: the dictionary lookup on made-up and real dictionaries,
// F9 in the document and in a prompt, driven by typed-ahead keys.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "buffer/edit_modes.h"
#include "buffer/redraw_flags.h"
#include "buffer/text_buffer.h"
#include "buffer/undo_log.h"
#include "dialogs_fixture.h"
#include "display/status_line.h"
#include "dospc.h"
#include "draw_text.h"
#include "editor/hanja_conversion.h"
#include "far_block.h"
#include "files/document_commands.h"
#include "files/document_name.h"
#include "hangul/hangul_automaton.h"
#include "hangul/keyboard_layouts.h"
#include "hanja_glyphs.h"
#include "input/key_reader.h"
#include "johab_literal.h"
#include "raster.h"
#include "ui/editing_loop.h"
#include "ui/screen_windows.h"
#include "widgets/input_line.h"

namespace dialogs_test {

namespace {

using namespace kevo;

constexpr uint16_t key_f9 = 323;

uint16_t code_of(const std::string& two) { return uint16_t(uint8_t(two[0]) << 8 | uint8_t(two[1])); }

std::string bytes_of(uint16_t code) { return {char(code >> 8), char(code & 0xFF)}; }

struct Entry {
    std::string syllable;  // Johab
    std::vector<uint16_t> hanja;
};

// Writes a dictionary in the file's layout: the entries' records in the order
// given, a closing record, and closing keys up to the 475th record.
void make_dictionary(const std::vector<Entry>& entries)
{
    std::memset(dict_syllables, 0xFF, dict_syllables_size);
    std::memset(dict_hanja, 0, dict_hanja_size);
    uint16_t start = 0;
    auto put16 = [](uint8_t* p, uint16_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); };
    size_t k = 0;
    for (; k < entries.size(); ++k) {
        put16(dict_syllables + 4 * k, code_of(entries[k].syllable));
        put16(dict_syllables + 4 * k + 2, start);
        for (uint16_t h : entries[k].hanja) put16(dict_hanja + 2 * start++, h);
    }
    put16(dict_syllables + 4 * k + 2, start);
}

class HanjaConversion : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        dict_syllables = shared::far_alloc(dict_syllables_size);
        dict_hanja = shared::far_alloc(dict_hanja_size);
        shared::hanja_font_handle = -1;
        shared::hanja_cache = nullptr;
        insert_mode = 1;
    }
    void TearDown() override
    {
        if (shared::hanja_font_handle != -1) dos::file_close(shared::hanja_font_handle);
        shared::hanja_font_handle = -1;
        shared::hanja_cache = nullptr;
        dict_syllables = dict_hanja = nullptr;
        DialogTest::TearDown();
    }
    // The dictionary and the Hanja font shipped with the program.
    void load_real_data()
    {
        std::filesystem::copy_file(KEVO_HANJA_DATA_DIR "/KEVOHJ.FNT", host("KEVOHJ.FNT"));
        write_host(host("KEVO.DIC"), read_host(KEVO_HANJA_DATA_DIR "/KEVO.DIC"));
        shared::hanja_cache = shared::far_alloc(shared::hanja_cache_size);
        shared::reset_hanja_cache();
        ASSERT_EQ(dos::file_open("C:\\KEVOHJ.FNT", dos::open_read, &shared::hanja_font_handle), 0);
        int handle = -1;
        ASSERT_EQ(dos::file_open("C:\\KEVO.DIC", dos::open_read, &handle), 0);
        uint32_t got = 0;
        dos::file_read(handle, dict_syllables, dict_syllables_size, &got);
        dos::file_read(handle, dict_hanja, dict_hanja_size, &got);
        dos::file_close(handle);
    }
    std::vector<uint16_t> candidates(const std::string& text)
    {
        std::string z = text + std::string(2, '\0');
        uint16_t list[hanja_picker_max];
        int n = hanja_candidates(reinterpret_cast<const uint8_t*>(z.data()), list);
        return std::vector<uint16_t>(list, list + n);
    }
    long cursor_offset() const { return edit.cursor - edit.text_start; }
};

std::vector<uint16_t> codes(std::initializer_list<uint16_t> numbers)
{
    std::vector<uint16_t> v;
    for (uint16_t h : numbers) v.push_back(hanja_code(h));
    return v;
}

TEST(HanjaCodes, NumbersAndCodesAreInverse)
{
    struct Case {
        uint16_t h, code;
    };
    for (Case c : {Case{0, 0xE031}, {77, 0xE07E}, {78, 0xE091}, {187, 0xE0FE}, {188, 0xE131}, {32 * 188 - 1, 0xFFFE}})
        EXPECT_EQ(hanja_code(c.h), c.code) << c.h;
    // The glyph lookup turns every code back into its number.
    for (uint16_t h = 0; h < shared::hanja_count; ++h)
        ASSERT_EQ(shared::hanja_number(uint8_t(hanja_code(h) >> 8), uint8_t(hanja_code(h))), h) << h;
}

TEST_F(HanjaConversion, CandidatesFromTheDictionary)
{
    std::vector<uint16_t> many;
    for (uint16_t h = 300; h < 550; ++h) many.push_back(h);
    make_dictionary({
        {JOHAB("가"), {0, 77, 78, 188}},
        {JOHAB("각"), {}},
        {JOHAB("간"), many},
        {JOHAB("갈"), {5, 32 * 188, 7}},
        {JOHAB("힐"), {1000, 1001}},
    });
    auto with = [](const std::string& s, std::vector<uint16_t> hanja) {
        hanja.insert(hanja.begin(), code_of(s));
        return hanja;
    };
    std::vector<uint16_t> first_199;
    for (uint16_t h = 300; h < 499; ++h) first_199.push_back(hanja_code(h));
    struct Case {
        std::string text;
        std::vector<uint16_t> list;
    };
    // clang-format off
    const Case cases[] = {
        {JOHAB("가나"), with(JOHAB("가"), codes({0, 77, 78, 188}))},
        {JOHAB("각"), {}},                                 // a record without Hanja
        {JOHAB("간"), with(JOHAB("간"), first_199)},       // the picker's 200 entries at most
        {JOHAB("갈"), with(JOHAB("갈"), codes({5, 7}))},   // a number without a code is left out
        {JOHAB("힐"), with(JOHAB("힐"), codes({1000, 1001}))},  // runs up to the closing record
        {JOHAB("갂"), {}},                                 // between two records
        {JOHAB("ㄱ"), {}},                                 // before the first record
        {JOHAB("힣"), {}},                                 // after the last
        {bytes_of(hanja_code(0)), {}},                     // a Hanja stays as it is
        {"\xD4\x87", {}},                                  // so does a symbol
        {"ga", {}},
        {"\r\n", {}},
        {"", {}},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(candidates(c.text), c.list) << c.text;

    uint8_t* syllables = dict_syllables;
    dict_syllables = nullptr;
    EXPECT_TRUE(candidates(JOHAB("가")).empty()) << "dictionary off";
    dict_syllables = syllables;
}

TEST_F(HanjaConversion, AMalformedDictionaryIsReadWithinItsAreas)
{
    auto put16 = [](uint8_t* p, uint16_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); };
    // A run that goes past the end of the Hanja area stops at its end.
    make_dictionary({{JOHAB("가"), {}}});
    put16(dict_syllables + 2, 5020);
    put16(dict_syllables + 6, 60000);
    for (int i = 5020; i < 5027; ++i) put16(dict_hanja + 2 * i, uint16_t(i - 5000));
    EXPECT_EQ(candidates(JOHAB("가")).size(), 8u);
    EXPECT_EQ(candidates(JOHAB("가")).back(), hanja_code(26));
    // The 475th record has no record after it to close its run.
    std::memset(dict_syllables, 0, dict_syllables_size);
    put16(dict_syllables + 4 * 474, code_of(JOHAB("가")));
    EXPECT_TRUE(candidates(JOHAB("가")).empty());
}

TEST_F(HanjaConversion, TheShippedDictionaryGivesHanjaOfTheReading)
{
    load_real_data();
    std::vector<uint16_t> ga = candidates(JOHAB("가"));
    ASSERT_GT(ga.size(), 5u);
    std::string first;
    for (size_t i = 1; i <= 5; ++i) first += bytes_of(ga[i]);
    EXPECT_EQ(first, johab("伽佳假價加"));
    EXPECT_EQ(candidates(johab("韓")).size(), 0u);
    // Every syllable of the dictionary offers between 1 and 199 Hanja of valid codes.
    int syllables = 0;
    for (uint16_t key = 0x8841; key < 0xD400; ++key) {
        std::vector<uint16_t> list = candidates(bytes_of(key));
        if (list.empty()) continue;
        ++syllables;
        for (size_t i = 1; i < list.size(); ++i)
            ASSERT_LT(shared::hanja_number(uint8_t(list[i] >> 8), uint8_t(list[i])), shared::hanja_count);
    }
    EXPECT_GT(syllables, 400);
}

TEST_F(HanjaConversion, F9WalksThroughALineOfText)
{
    make_dictionary({
        {JOHAB("가"), {0, 1, 2}},
        {JOHAB("간"), {10}},
        {JOHAB("갈"), {20, 21}},
    });
    set_text(JOHAB("가각a간갈") + std::string("\r\nx"));
    // Only the first syllable changes; the others are stepped over or kept.
    const std::string after = bytes_of(hanja_code(1)) + JOHAB("각a간갈") + "\r\nx";
    struct Step {
        std::vector<const char*> keys;  // empty: no picker may open
        std::string text;
        long cursor;
        int clean;  // doc_clean after the step; it is 1 before each
    };
    // clang-format off
    const Step steps[] = {
        {{"Right", "Enter"}, after, 2, 0},   // the second Hanja
        {{}, after, 4, 1},                   // no Hanja: a step right
        {{}, after, 5, 1},                   // not a syllable
        {{"Left", "Enter"}, after, 7, 0},    // the syllable itself
        {{"Esc"}, after, 9, 1},
        {{}, after, 11, 1},                  // the line end: next line
    };
    // clang-format on
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        edit.doc_clean = 1;
        if (s.keys.empty()) keys({"Esc"});
        for (const char* k : s.keys) keys({k});
        dispatch_key(key_f9);
        if (s.keys.empty()) {
            EXPECT_FALSE(all_keys_used()) << "step " << i << " opened a picker";
            EXPECT_EQ(read_key(read_plain), 27);
        }
        EXPECT_TRUE(all_keys_used()) << "step " << i;
        EXPECT_EQ(text(), s.text) << "step " << i;
        EXPECT_EQ(cursor_offset(), s.cursor) << "step " << i;
        // Choosing the syllable itself still counts as a change; ESC does not.
        EXPECT_EQ(edit.doc_clean, s.clean) << "step " << i;
    }
}

TEST_F(HanjaConversion, AConversionShowsTheDocumentChangedLikeAnyEdit)
{
    make_dictionary({{JOHAB("가"), {0, 1}}});
    set_text(JOHAB("가나"));
    std::snprintf(document_name, sizeof document_name, "C:\\LETTER.HAN");
    doc_untitled = 0;
    name_stale = false;
    draw_status_line();
    auto status_row = [] {
        std::vector<uint8_t> bytes;
        for (uint16_t y = status_y(); y < status_y() + 16; ++y)
            for (int x = 0; x < 80; ++x) bytes.push_back(shared::frame_buffer()[shared::line_offset(y) + x]);
        return bytes;
    };
    const std::vector<uint8_t> clean = status_row();
    keys({"Enter"});
    dispatch_key(key_f9);
    ASSERT_EQ(text(), bytes_of(hanja_code(0)) + JOHAB("나"));
    // The wait for the next key greys the name, as after typing.
    catch_up_view();
    const std::vector<uint8_t> shown = status_row();
    draw_status_line();
    EXPECT_EQ(shown, status_row());
    EXPECT_NE(shown, clean);
    // Quitting asks about saving: ESC there keeps the program running.
    keys({"Esc"});
    EXPECT_EQ(confirm_quit(), 0);
    EXPECT_TRUE(all_keys_used());
}

TEST_F(HanjaConversion, F9ConvertsTheSyllableBeingComposed)
{
    make_dictionary({{JOHAB("간"), {10, 11}}});
    hangul_mode = 1;
    set_text("");
    type("rks");
    for (int i = 0; i < 3; ++i) dispatch_key(read_key(read_document));
    ASSERT_EQ(composing, 1);
    keys({"Enter"});
    dispatch_key(key_f9);
    EXPECT_EQ(composing, 0);
    type("k");  // a new syllable after the Hanja, not a change of it
    dispatch_key(read_key(read_document));
    EXPECT_EQ(text(), bytes_of(hanja_code(10)) + JOHAB("ㅏ"));
}

TEST_F(HanjaConversion, AConversionIsOneChangeThatUndoTakesBack)
{
    constexpr uint16_t key_alt_u = 278, key_alt_r = 275;
    make_dictionary({{JOHAB("가"), {0, 1}}});
    ASSERT_EQ(reserve_undo_log(), 1);
    set_text(JOHAB("가나"));
    const std::string converted = bytes_of(hanja_code(1)) + JOHAB("나");
    keys({"Right", "Enter"});
    dispatch_key(key_f9);
    ASSERT_EQ(text(), converted);
    ASSERT_EQ(cursor_offset(), 2);
    dispatch_key(key_alt_u);
    EXPECT_EQ(text(), JOHAB("가나"));
    EXPECT_EQ(cursor_offset(), 0);
    EXPECT_EQ(edit.doc_clean, 1);
    dispatch_key(key_alt_r);
    EXPECT_EQ(text(), converted);
    EXPECT_EQ(cursor_offset(), 2);
    EXPECT_TRUE(all_keys_used());
}

TEST_F(HanjaConversion, F9InAPrompt)
{
    make_dictionary({{JOHAB("가"), {0, 1}}, {JOHAB("나"), {30}}});
    struct Case {
        int hangul;  // prompt_hangul
        std::string proposed;
        std::string typed;  // typed in Hangul mode before the keys
        std::vector<const char*> keys;
        std::string result;
    };
    // clang-format off
    const Case cases[] = {
        {1, JOHAB("가나"), "", {"Home", "F9", "Right", "Enter", "Enter"}, bytes_of(hanja_code(1)) + JOHAB("나")},
        {1, JOHAB("가나"), "", {"Left", "F9", "Enter", "Enter"}, JOHAB("가") + bytes_of(hanja_code(30))},
        {1, JOHAB("가나"), "", {"Home", "F9", "Esc", "Enter"}, JOHAB("가나")},
        {1, JOHAB("가"), "", {"F9", "Enter"}, JOHAB("가")},                // at the end of the line
        {1, "", "sk", {"F9", "Enter", "Enter"}, bytes_of(hanja_code(30))},  // the syllable being typed
        {0, JOHAB("가"), "", {"Home", "F9", "Enter"}, JOHAB("가")},         // English-only field
    };
    // clang-format on
    for (const Case& c : cases) {
        hangul_mode = c.typed.empty() ? 0 : 1;
        type(c.typed);
        for (const char* k : c.keys) keys({k});
        char buffer[line_max + 1] = {};
        std::snprintf(buffer, sizeof buffer, "%s", c.proposed.c_str());
        prompt_hangul = uint8_t(c.hangul);
        EXPECT_EQ(edit_line(144, 76, 30, uint16_t(std::strlen(buffer)), 0, buffer), 1);
        EXPECT_EQ(std::string(buffer), c.result) << c.keys.size() << " keys, proposed " << c.proposed;
        EXPECT_TRUE(all_keys_used());
    }
}

TEST_F(HanjaConversion, ThePickerShowsTheHanjaAndLeavesTheScreenAsItWas)
{
    load_real_data();
    set_text(JOHAB("가"));
    auto screen = [] {
        std::vector<uint8_t> bytes;
        for (uint16_t y = 0; y < 400; ++y)
            for (int x = 0; x < 80; ++x) bytes.push_back(shared::frame_buffer()[shared::line_offset(y) + x]);
        return bytes;
    };
    // Something on the screen for the picker to cover.
    shared::draw_text(240, 160, JOHAB("한자 사전 아래의 글"));
    std::vector<uint8_t> before = screen();
    snapshot_at_next_key("hanja_picker");
    keys({"Down", "Enter"});
    // The cursor starts on the first Hanja; one row down is the fifth.
    EXPECT_EQ(hanja_lookup(edit.text_start), code_of(johab("加")));
    EXPECT_EQ(before, screen());
}

}  // namespace

}  // namespace dialogs_test
