// The calculator as the user meets it: keys in, the result line, the bases,
// the error box and the keys that leave it.
#include "menu_fixture.h"
#include "screen_fixture.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "adapter.h"
#include "display/document_view.h"
#include "draw_text.h"
#include "johab_literal.h"
#include "raster.h"
#include "tools/calc_expression.h"
#include "tools/calculator.h"
#include "tools/help_viewer.h"
#include "ui/editing_loop.h"
#include "ui/menu_bar.h"
#include "widgets/hot_keys.h"
#include "widgets/menus.h"

namespace menus_test {
namespace {

using namespace kevo;

uint16_t expression_y() { return uint16_t(shared::text_rows * 16 - 60); }
uint16_t result_y() { return uint16_t(shared::text_rows * 16 - 20); }

// The keys that type text, one step.
Step typing(const std::string& text)
{
    Step s;
    for (char c : text) s.keys.push_back(c == ' ' ? "Space" : std::string(1, c));
    return s;
}

std::vector<uint32_t> read_picture(const std::string& name)
{
    std::vector<uint32_t> pixels;
    int width, height;
    if (!screen_test::read_png(std::string(KEVO_SNAPSHOT_DIR) + "/" + name + ".png", &pixels, &width, &height))
        pixels.clear();
    return pixels;
}

class CalculatorTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        calc_line[0] = 0;
        input_base = output_base = 10;
    }

    // Runs the calculator on the script; returns its result.
    int run(std::vector<Step> steps)
    {
        script(std::move(steps));
        int r = calculator();
        expect_script_used();
        return r;
    }

    // Dots of `cells` text cells from (x, y) in the kept picture `name` that
    // differ from the same cells on an empty field after `draw` has drawn there.
    template <typename Draw>
    int differs_from_drawing(const std::string& name, uint16_t x, uint16_t y, uint16_t cells, Draw draw)
    {
        keep(name);
        std::vector<uint32_t> shown = read_picture(name);
        shared::fill_area(uint16_t(x / 8), uint16_t(y / 4), cells, 4, shared::invert_mask);
        draw();
        auto expected = std::make_unique<pc::Screen>();
        pc::render_screen(*machine(), expected.get(), false);
        if (shown.size() != size_t(expected->width) * expected->height) return -1;
        int n = 0;
        for (int line = y; line < y + 16; ++line)
            for (int dot = x; dot < x + 8 * cells; ++dot) {
                size_t i = size_t(line) * expected->width + dot;
                n += shown[i] != (expected->pixels[i] & 0xFFFFFF);
            }
        return n;
    }
    int differs_from_text(const std::string& name, uint16_t x, uint16_t y, const char* text, uint16_t cells)
    {
        return differs_from_drawing(name, x, y, cells, [&] { shared::draw_text(x, y, text); });
    }
};

TEST_F(CalculatorTest, TheValueShowsInTheOutputBaseOverAnyOlderOne)
{
    struct Case {
        uint8_t in, out;
        const char* typed;
        const char* shown;
    } cases[] = {
        {10, 10, "7/2", "3"},
        {10, 10, "-7/2", "-3"},
        {10, 10, "-2147483648", "-2147483648"},
        {10, 16, "-1", "ffffffff"},
        {10, 16, "255", "ff"},
        {16, 10, "FF+1", "256"},
        {16, 16, "7fffffff+0", "7fffffff"},
        {16, 10, "80000000", "-2147483648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        input_base = c.in, output_base = c.out;
        // A long value first: the next one must wipe it, and typing replaces the selected line.
        EXPECT_EQ(
            run({typing("-99999999"), hit({"Enter"}), typing(c.typed), hit({"Enter"}), snap("value"), hit({"Esc"})}),
            1);
        EXPECT_EQ(pending_key, 0);
        EXPECT_STREQ(calc_line, c.typed);
        EXPECT_EQ(differs_from_text("value", 312, result_y(), c.shown, 17), 0);
    }
}

TEST_F(CalculatorTest, TheConversionDialogStartsOnOutputAndSwitchesTheBases)
{
    struct Case {
        std::vector<const char*> keys;
        uint8_t in, out;
    } cases[] = {
        {{"Enter"}, 10, 16}, {{"Up", "Enter"}, 16, 10},   {{"Down", "Enter"}, 16, 16},
        {{"Esc"}, 10, 10},   {{"Down", "Alt-C"}, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.back());
        input_base = output_base = 10;
        std::vector<Step> steps = {typing("10"), hit({"Enter"}), hit({"Alt-C"}), snap("dialog")};
        for (const char* k : c.keys) steps.push_back(hit({k}));
        steps.push_back(snap("labels"));
        steps.push_back(hit({"Esc"}));
        EXPECT_EQ(run(steps), 1);
        EXPECT_EQ(input_base, c.in);
        EXPECT_EQ(output_base, c.out);
        EXPECT_EQ(pending_key, 0);
        EXPECT_EQ(differs_from_text("labels", 32, expression_y(), c.in == 16 ? "HEX" : "DEC", 3), 0);
        EXPECT_EQ(differs_from_text("labels", 256, result_y(), c.out == 16 ? "HEX" : "DEC", 3), 0);
        // The old result is gone once the dialog has been used.
        EXPECT_EQ(differs_from_text("labels", 312, result_y(), "", 17), 0);
    }
    keep("dialog");
}

TEST_F(CalculatorTest, EscClosesTheBarAndOtherHotKeysStayPendingForTheMenus)
{
    struct Case {
        std::vector<Step> steps;
        int result;
        uint16_t pending;
    } cases[] = {
        {{hit({"Esc"})}, 1, 0},
        {{typing("1+"), hit({"F3"})}, 0, key::f3},
        {{hit({"Alt-C"}), hit({"F2"})}, 0, key::f2},
        // Help without kevo.hlp is one message box; the prompt comes back.
        {{hit({"F1"}), snap("no_help"), hit({"Esc"}), hit({"Alt-X"})}, 0, key::alt_x},
    };
    for (Case& c : cases) {
        pending_key = 0;
        EXPECT_EQ(run(c.steps), c.result);
        EXPECT_EQ(pending_key, c.pending);
    }
    keep("no_help");
}

std::vector<uint8_t> whole_screen()
{
    std::vector<uint8_t> bytes;
    for (uint16_t y = 0; y < 480; ++y)
        bytes.insert(bytes.end(), shared::frame_buffer() + shared::line_offset(y),
                     shared::frame_buffer() + shared::line_offset(y) + 80);
    return bytes;
}

TEST_F(CalculatorTest, AnErrorLeavesTheLineUnselectedWithTheCursorOnItsPlace)
{
    std::vector<uint8_t> before = whole_screen();
    pc::SpeakerState& speaker = machine()->speaker;
    speaker.log_count = 0;
    // "20/0": the cursor comes back on the "0"; the "1" typed goes in before it.
    EXPECT_EQ(run({typing("20/0"), hit({"Enter"}), snap("zero_division"), hit({"x"}), typing("1"), hit({"Enter"}),
                   snap("fixed"), hit({"Esc"})}),
              1);
    EXPECT_STREQ(calc_line, "20/10");
    // The error beep sounded once, for the error only: speaker off, then its three notes.
    std::vector<uint32_t> tones(speaker.log_hz,
                                speaker.log_hz + std::min<uint32_t>(speaker.log_count, pc::tone_log_size));
    EXPECT_EQ(tones, (std::vector<uint32_t>{0, 1176, 0, 1176, 0, 1568, 0}));
    // Every box is closed again.
    EXPECT_TRUE(whole_screen() == before);
    EXPECT_EQ(differs_from_text("fixed", 312, result_y(), "2", 17), 0);
    EXPECT_EQ(differs_from_text("zero_division", 64, uint16_t(shared::text_rows * 16 - 36),
                                calc_error_message(calc_zero_division), 22),
              0);

    // The line comes back as the parse left it: completed with its ")".
    EXPECT_EQ(run({typing("2*(3+4"), hit({"Enter"}), hit({"Esc"})}), 1);
    EXPECT_STREQ(calc_line, "2*(3+4)");
}

TEST_F(CalculatorTest, AValueBeyond32BitsIsReportedAndTheLastResultStays)
{
    EXPECT_EQ(run({typing("5"), hit({"Enter"}), typing("2147483647+1"), hit({"Enter"}), snap("too_large"), hit({"x"}),
                   hit({"Esc"})}),
              1);
    EXPECT_EQ(differs_from_text("too_large", 64, uint16_t(shared::text_rows * 16 - 36), JOHAB("수가 너무 큽니다."), 22),
              0);
    EXPECT_EQ(differs_from_text("too_large", 312, result_y(), "5", 17), 0);
}

TEST_F(CalculatorTest, F1ShowsTheCalculatorsHelpTopicAndComesBackToThePrompt)
{
#ifndef KEVO_HELP_FILE
    GTEST_SKIP() << "no help file in this build";
#else
    std::string help = read_host(KEVO_HELP_FILE);
    write_host(host("KEVO.HLP"), help);
    EXPECT_EQ(run({typing("1+1"), hit({"F1"}), snap("help"), hit({"Esc"}), snap("after_help"), hit({"Esc"})}), 1);
    // The page starts with the topic's first line, line 168 of the file.
    size_t at = 0;
    for (int line = 0; line < help_topic_lines[help_calculator - 1]; ++line) at = help.find("\r\n", at) + 2;
    std::vector<uint8_t> bytes(help.begin() + long(at), help.end());
    bytes.push_back(0);
    EXPECT_EQ(differs_from_drawing("help", 8 * help_text_column, help_first_y, help_text_width,
                                   [&] { draw_document_line(bytes.data(), help_text_column, help_first_y); }),
              0);
    // ESC closed the help window only: the second one left the calculator.
    keep("after_help");
#endif
}

TEST_F(CalculatorTest, TheFirstMenuOpensItAndEscClosesTheBar)
{
    menu_index = 0;
    menu_item[0] = 3;
    script({snap("menu"), hit({"Enter"}), typing("6*7"), hit({"Enter"}), snap("in_menu"), hit({"Esc"})});
    run_menu_bar();
    expect_script_used();
    EXPECT_EQ(menu_index, 0);
    EXPECT_EQ(pending_key, 0);
    EXPECT_GT(differing_dots("menu", "in_menu", expression_y() - 4, result_y() + 20), 0);
    EXPECT_EQ(differs_from_text("in_menu", 312, result_y(), "42", 17), 0);
}

}  // namespace
}  // namespace menus_test
