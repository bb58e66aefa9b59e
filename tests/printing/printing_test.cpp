// The print command end to end on a booted machine: the bytes the printer
// port receives, read back as ESC/P, the status messages, ESC, the module
// printer's raw text, the screen preview and the print settings dialogs.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "adapter.h"
#include "bios/printer.h"
#include "bios/push_key.h"
#include "buffer/text_buffer.h"
#include "config_record.h"
#include "dialogs_fixture.h"
#include "dospc.h"
#include "escp_stream.h"
#include "frontend/frontend.h"
#include "print/bit_image_row.h"
#include "print/print_command.h"
#include "print/print_settings.h"
#include "print/printer_fonts.h"
#include "print/printer_output.h"
#include "raster.h"
#include "ui/menu_bar.h"
#include "widgets/menus.h"
#include "widgets/message_boxes.h"

namespace {

using printing_test::Command;

class PrintTest : public dialogs_test::DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        for (const char* f : {"but1han.prf", "english.prf", "hanja.prf"})
            std::filesystem::copy_file(std::string(PRINT_DATA_DIR) + "/" + f, host(f));
        capture = root + "/../printer.prn";
        fd = ::open(capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pc::machine()->printer.fd = fd;
        pc::machine()->printer.status = 0x90;
        shared::printer_24_pin = false;
        shared::module_printer = 0;
        shared::english_pitch = 14;
        shared::hangul_pitch = 28;
        std::strcpy(shared::printer_font_file, "but1han.prf");
        kevo::print_to_screen = false;
        kevo::print_range = 0;
        kevo::eight_pin_density = 1;
        kevo::twenty_four_pin_density = 39;
    }
    void TearDown() override
    {
        pc::printer_flush();
        pc::machine()->printer.fd = -1;
        ::close(fd);
        DialogTest::TearDown();
    }

    // What the port has handed on; it holds bytes until the program waits or asks.
    std::string sent() const
    {
        pc::printer_flush();
        return read_host(capture);
    }
    void restart_capture() const
    {
        pc::printer_flush();
        ASSERT_EQ(::ftruncate(fd, 0), 0);
        ::lseek(fd, 0, SEEK_SET);
    }

    std::vector<Command> commands() const
    {
        std::vector<Command> c;
        std::string error;
        EXPECT_TRUE(printing_test::parse_escp(sent(), &c, &error)) << error;
        return c;
    }

    // Prints the whole document (or up to `end` bytes of it).
    bool print(const std::string& doc, size_t end = std::string::npos)
    {
        set_text(doc);
        kevo::print_end = kevo::edit.text_start + std::min(end, doc.size());
        return kevo::print_document(kevo::edit.text_start);
    }

    // The rows a line renders to, with the fonts loaded as the command loads them.
    static std::string rendered(const std::string& line)
    {
        EXPECT_TRUE(kevo::obtain_print_font_tables() && kevo::obtain_print_rows());
        EXPECT_TRUE(kevo::load_print_fonts());
        kevo::reset_print_style();
        uint16_t b = kevo::render_print_line(reinterpret_cast<const uint8_t*>(line.data()), uint16_t(line.size()));
        std::string row(reinterpret_cast<const char*>(kevo::lower_row), b);
        kevo::close_hanja_print_file();
        kevo::release_print_rows();
        kevo::release_print_font_tables();
        return row;
    }

    // The screen once the first box of `run` is drawn and waits for a key,
    // which is then ESC; empty when no box came.
    template <class Run> static std::vector<uint8_t> box_screen(Run run)
    {
        static std::vector<uint8_t> before, seen;
        before.assign(shared::frame_buffer(), shared::frame_buffer() + 32000);
        seen.clear();
        const dos::BreakHandler old = dos::set_break_handler([] {
            if (!seen.empty()) return;
            if (std::equal(before.begin(), before.end(), shared::frame_buffer())) {
                pc::machine()->keyboard.break_pending = 1;  // not drawn yet: look again
                return;
            }
            seen.assign(shared::frame_buffer(), shared::frame_buffer() + 32000);
            pc::push_key(0x011B);
        });
        pc::machine()->keyboard.break_pending = 1;
        run();
        dos::set_break_handler(old);
        return seen;
    }

    // A key the user types while the printer is stopped; with `back` the
    // printer is on line again from the moment it is typed.
    struct Answer {
        const char* key;
        bool back = false;
    };

    static constexpr uint64_t no_outage = ~uint64_t(0);

    // Prints `doc` into an empty capture with the keyboard looked at all the
    // time (so that no look waits for a script). With an outage, the printer
    // goes off line once it has taken `taken` bytes of the command, and the
    // answers are typed while it is off, one whenever the keyboard is empty.
    bool print_through(const std::string& doc, uint64_t taken = no_outage, const std::vector<Answer>& answers = {})
    {
        restart_capture();
        static Outage outage;
        const uint64_t sent_before = pc::machine()->printer.bytes_sent;
        outage = {taken == no_outage ? no_outage : sent_before + taken, answers, {}, 0, false, 0};
        for (const Answer& a : answers) {
            uint8_t flags;
            EXPECT_EQ(pc::key_from_name(a.key, &outage.words.emplace_back(), &flags), pc::key_is_word) << a.key;
        }
        const dos::BreakHandler old = dos::set_break_handler([] { outage.step(); });
        pc::machine()->keyboard.break_pending = 1;
        const bool ran = print(doc);
        dos::set_break_handler(old);
        EXPECT_EQ(outage.off, taken != no_outage) << "the printer did not go off line";
        EXPECT_EQ(outage.next, answers.size()) << "answers left over";
        EXPECT_TRUE(all_keys_used());
        return ran;
    }

    std::string capture;
    int fd = -1;

private:
    struct Outage {
        uint64_t off_at;
        std::vector<Answer> answers;
        std::vector<uint16_t> words;
        size_t next;
        bool off;
        uint32_t looks_after;                       // empty looks once every answer is typed
        static constexpr uint32_t stuck = 3000000;  // far more looks than a whole job makes

        // Runs before every byte and at every look of the program at the keyboard.
        void step()
        {
            pc::PrinterState& printer = pc::machine()->printer;
            pc::KeyboardState& k = pc::machine()->keyboard;
            if (!off && printer.bytes_sent >= off_at) {
                printer.status = 0x18;  // typing starts at the next look: this may be a poll between bytes
                off = true;
            } else if (off && k.head == k.tail && next < answers.size()) {
                pc::push_key(words[next]);
                if (answers[next++].back) printer.status = 0x90;
            } else if (off && k.head == k.tail && ++looks_after == stuck) {
                ADD_FAILURE() << "the program still waits for a key after the last answer";
            }
            if (looks_after >= stuck && k.head == k.tail) pc::push_key(0x011B);  // ESC until it ends
            k.break_pending = 1;
        }
    };
};

std::string bytes(std::initializer_list<int> list)
{
    std::string s;
    for (int b : list) s += char(b);
    return s;
}

const std::string init = bytes({0x1B, 0x40, 0x0D});
const std::string reset = bytes({0x1B, 0x40, 0x1B, 0x33, 36});
std::string feed(int n) { return bytes({0x1B, 0x33, n, 0x0A}); }
std::string row24(uint8_t m, const std::string& data)
{
    const size_t k = data.size() / 3;
    return bytes({0x1B, 0x2A, m, int(k & 0xFF), int(data.size() / 768)}) + data;
}

const std::string hangul = dialogs_test::johab("한글");

// 24-pin: init, one row and a 28-unit feed per line, reset; ranges that end
// inside a line or start at their end.
TEST_F(PrintTest, TwentyFourPinStreamIsInitRowsFeedsAndReset)
{
    shared::printer_24_pin = true;
    const std::string first = hangul + " KEVO", second = "~Bbold~b";
    struct Case {
        std::string doc;
        size_t end;
        std::vector<std::string> lines;
    } cases[] = {
        {first + "\r\n" + second, std::string::npos, {first, second}},
        {first + "\r\n" + second + "\r\n", std::string::npos, {first, second, ""}},
        {first + "\r\n" + second, first.size() + 2 + 4, {first, "~Bbo"}},
        {first + "\r\n" + second, first.size() + 1, {first, ""}},  // the end between CR and LF
        {first, 0, {""}},
    };
    for (const Case& c : cases) {
        restart_capture();
        ASSERT_TRUE(print(c.doc, c.end));
        std::string expected = init;
        for (const std::string& line : c.lines) expected += row24(39, rendered(line)) + feed(28);
        expected += reset;
        EXPECT_EQ(sent(), expected) << c.doc << " to " << c.end;
    }
    EXPECT_EQ(row24(39, "").size(), 5u);  // the empty line is ESC * m 0 0
}

// The three 8-pin passes put every dot of the rendered line back in its
// place, 1/216 inch apart; a normal line advances 34 units.
TEST_F(PrintTest, EightPinPassesRebuildTheLine)
{
    const std::string line = hangul + " Print ~Uunder~u";
    ASSERT_TRUE(print(line + "\r\n" + line));
    const std::string row = rendered(line);
    const auto page = printing_test::print_page(commands(), false);
    ASSERT_GE(page.size(), 34u + 24u);
    const size_t columns = row.size() / 3;
    int dots = 0;
    for (size_t x = 0; x < columns; ++x)
        for (int k = 0; k < 24; ++k) {
            const bool on = uint8_t(row[3 * x + k / 8]) & (0x80 >> (k % 8));
            dots += on;
            ASSERT_EQ(page[k][x], on) << "column " << x << " dot " << k;
            ASSERT_EQ(page[34 + k][x], on) << "second line, column " << x << " dot " << k;
        }
    EXPECT_GT(dots, 100);
    std::vector<Command> c = commands();
    ASSERT_GE(c.size(), 3u);
    EXPECT_EQ(c[2].kind, Command::bit_image);
    EXPECT_EQ(c[2].columns, columns);  // one byte a column on an 8-pin pass
}

// A box line that goes on downward gets bars in the gap under the columns
// whose bottom dots are set: 8-pin 22 + three bar passes + 8 (35 units; the
// bars cover dots 24..33), 24-pin 24 + a bar row of 4 dots + 4 (28 units).
TEST_F(PrintTest, BoxBarsCarryVerticalLinesThroughTheGap)
{
    const std::string line = "ab\xD4\xB3";  // two letters and a vertical line
    const std::string row = rendered(line);
    for (bool twenty_four : {false, true}) {
        restart_capture();
        shared::printer_24_pin = twenty_four;
        ASSERT_TRUE(print(line + "\r\n" + line));
        const auto page = printing_test::print_page(commands(), twenty_four);
        const int pitch = twenty_four ? 28 : 35, bar_end = twenty_four ? 28 : 34;
        int bars = 0;
        for (size_t x = 0; x < row.size() / 3; ++x) {
            const bool bar = x >= 2 * 14 && row[3 * x + 2] != 0;  // only under the box cell
            bars += bar;
            for (int y = 24; y < bar_end; ++y) ASSERT_EQ(page[y][x], bar) << twenty_four << " x " << x << " y " << y;
            ASSERT_EQ(page[pitch][x], bool(uint8_t(row[3 * x]) & 0x80))
                << "the second line starts " << pitch << " below";
        }
        EXPECT_GT(bars, 0);
    }
}

// The form feed follows the end-of-line feed that takes the page past 1938
// units, and the feeds inside a line (8-pin 1 and 22, 24-pin 24) never
// cause one, even when they pass the limit.
TEST_F(PrintTest, PageFeedsComeAfterTheLineThatFillsThePage)
{
    std::string doc;
    for (int i = 0; i < 75; ++i) doc += "~Ja~k\r\nb\r\n";  // double-height lines among normal ones
    for (bool twenty_four : {false, true}) {
        restart_capture();
        shared::printer_24_pin = twenty_four;
        ASSERT_TRUE(print(doc));
        std::vector<Command> c = commands();
        int total = 0, last = 0, pages = 0;
        for (size_t i = 0; i + 1 < c.size(); ++i) {
            if (c[i].kind == Command::spacing) last = c[i].value;
            if (c[i].kind == Command::form_feed) ++pages;
            if (c[i].kind != Command::line_feed) continue;
            total += last;
            const bool inside = twenty_four ? last == 24 : last == 1 || last == 22;
            const bool feed_follows = c[i + 1].kind == Command::form_feed;
            EXPECT_EQ(feed_follows, !inside && total > 1938) << twenty_four << " at " << i << " total " << total;
            if (feed_follows) total = 0;
        }
        EXPECT_GE(pages, 2) << twenty_four;
    }
}

// Ready only at exactly 0x90; each other status has its message.
TEST_F(PrintTest, PrinterStatusAndItsMessages)
{
    struct Case {
        uint8_t status;
        const char* message;
    } cases[] = {
        {0x08, "프린터를 연결해 주세요"},
        {0x88, "프린터를 연결해 주세요"},
        {0xC8, "프린터를 연결해 주세요"},
        {0x18, "[On Line] 스위치를 눌러주세요"},
        {0x98, "[On Line] 스위치를 눌러주세요"},
        {0x38, "종이를 넣어 주세요"},
        {0xB8, "종이를 넣어 주세요"},
        {0x10, "프린터에 잘못이 있습니다"},
        {0x80, "프린터에 잘못이 있습니다"},
        {0x91, "프린터에 잘못이 있습니다"},
    };
    for (const Case& c : cases) {
        pc::machine()->printer.status = c.status;
        EXPECT_EQ(kevo::printer_status(), c.status);
        EXPECT_EQ(std::string(kevo::printer_status_message(c.status)), dialogs_test::johab(c.message)) << int(c.status);
        kevo::print_to_screen = true;
        EXPECT_EQ(kevo::printer_status(), 0) << "the preview never asks the port";
        kevo::print_to_screen = false;
    }
    pc::machine()->printer.status = 0x90;
    EXPECT_EQ(kevo::printer_status(), 0);
    keys({"Esc"});
    kevo::show_printer_status(0x18);
    EXPECT_TRUE(all_keys_used()) << "the box waits for ESC";
}

// Not ready: the message, then the question; only Y prints.
TEST_F(PrintTest, NotReadyAsksWhetherToGoOn)
{
    pc::machine()->printer.status = 0x38;
    keys({"Esc", "n", "Enter"});
    EXPECT_FALSE(print("abc"));
    EXPECT_TRUE(all_keys_used());
    // Yes while it is still out of paper: the first byte is not taken, so the
    // message and the question come again; the second answer stops.
    keys({"Esc", "Enter", "Esc", "Right", "Enter"});
    EXPECT_TRUE(print("abc"));
    EXPECT_TRUE(all_keys_used());
    pc::machine()->printer.status = 0x90;
    EXPECT_EQ(sent(), "") << "nothing, not even the initialisation";
}

// ESC stops between lines: the line is finished, the printer reset twice.
// Any other key is dropped and printing goes on.
TEST_F(PrintTest, EscStopsBetweenLinesOtherKeysAreLost)
{
    shared::printer_24_pin = true;
    const std::string doc = "one\r\ntwo\r\nthree";
    keys({"Esc", "Esc"});
    ASSERT_TRUE(print(doc));
    EXPECT_TRUE(all_keys_used());
    EXPECT_EQ(sent(), init + row24(39, rendered("one")) + feed(28) + reset + reset);

    restart_capture();
    keys({"x"});
    ASSERT_TRUE(print(doc));
    EXPECT_TRUE(all_keys_used());
    EXPECT_EQ(sent(), init + row24(39, rendered("one")) + feed(28) + row24(39, rendered("two")) + feed(28) +
                          row24(39, rendered("three")) + feed(28) + reset);
}

// The module printer gets the text itself between ESC h and LF ESC e, a form
// feed before the LF that makes 58 lines, and always up to the end of the text.
TEST_F(PrintTest, ModulePrinterSendsTheTextAsItIs)
{
    shared::module_printer = 1;
    std::string doc = hangul;
    for (int i = 0; i < 60; ++i) doc += "~Bx\r\n";
    set_text(doc);
    kevo::print_range = 1;
    kevo::edit.block_begin = kevo::edit.text_start + 2;
    kevo::edit.block_end = kevo::edit.text_start + 7;
    kevo::run_print_command();
    std::string body = doc.substr(2);
    size_t lf = 0;
    for (int i = 0; i < 58; ++i) lf = body.find('\n', lf + 1);
    body.insert(lf, "\x0C");
    // clang-format off
    EXPECT_EQ(sent(), "\x1Bh" + body + "\n\x1B" "e");
    // clang-format on

    restart_capture();
    kevo::print_to_screen = true;
    EXPECT_TRUE(kevo::print_document(kevo::edit.text_start));
    EXPECT_EQ(sent(), "") << "the preview of a module printer prints nothing";

    pc::machine()->printer.status = 0x18;
    kevo::print_to_screen = false;
    keys({"Esc"});
    EXPECT_EQ(kevo::print_module_text(kevo::edit.text_start), -1);
    EXPECT_TRUE(all_keys_used()) << "the message only, no question";
}

// The block range: an end before the begin prints one empty line.
TEST_F(PrintTest, BlockWithEndBeforeBeginPrintsOneEmptyLine)
{
    shared::printer_24_pin = true;
    kevo::twenty_four_pin_density = 33;
    set_text("abc\r\ndef\r\n");
    kevo::print_range = 1;
    kevo::edit.block_begin = kevo::edit.text_start + 6;
    kevo::edit.block_end = kevo::edit.text_start + 2;
    kevo::run_print_command();
    EXPECT_EQ(sent(), init + row24(33, "") + feed(28) + reset);
}

// The preview reduces 2 columns by 4 dots to a pixel, adds ink only, and
// never touches the printer port.
TEST_F(PrintTest, PreviewDrawsTheReducedLine)
{
    const std::string line = hangul + " KEVO";
    const std::string row = rendered(line);
    for (uint8_t mask : {uint8_t(0x00), uint8_t(0xFF)}) {
        shared::invert_mask = mask;
        kevo::print_to_screen = true;
        kevo::preview_ink = mask ? 0 : 1;
        set_text(line + "\r\n" + line);
        kevo::print_end = kevo::edit.text_end;
        ASSERT_TRUE(kevo::obtain_print_font_tables() && kevo::obtain_print_rows() && kevo::obtain_pass_rows());
        ASSERT_TRUE(kevo::load_print_fonts());
        kevo::reset_print_style();
        kevo::preview_clear();
        kevo::print_text_range(kevo::edit.text_start);
        EXPECT_EQ(kevo::preview_y, 14);
        auto ink = [&](int x, int y) {
            const uint8_t byte = shared::frame_buffer()[shared::line_offset(uint16_t(y)) + x / 8];
            return bool((byte ^ mask) & (0x80 >> (x % 8)));
        };
        EXPECT_TRUE(ink(79, 10) && ink(562, 10)) << "the margin lines";
        for (size_t i = 0; i < row.size() / 6; ++i)
            for (int k = 0; k < 3; ++k) {
                const uint8_t v = uint8_t(row[6 * i + k] | row[6 * i + 3 + k]);
                for (int line_y : {0, 7}) {
                    EXPECT_EQ(ink(int(80 + i), line_y + 2 * k), bool(v & 0xF0)) << i << " " << k;
                    EXPECT_EQ(ink(int(80 + i), line_y + 2 * k + 1), bool(v & 0x0F)) << i << " " << k;
                }
            }
        kevo::close_hanja_print_file();
        kevo::release_pass_rows();
        kevo::release_print_rows();
        kevo::release_print_font_tables();
    }
    EXPECT_EQ(sent(), "");
}

int page_waits = 0;

// At every keyboard look of the preview: Enter, for the look that waits at a full
// page (the looks between lines throw theirs away).
void answer_page_waits()
{
    pc::KeyboardState& k = pc::machine()->keyboard;
    if (kevo::preview_y > 300) ++page_waits;
    if (k.head == k.tail) pc::push_key(0x1C0D);
    k.break_pending = 1;
}

// A page of the preview ends before the last lines the adapter shows, on every
// screen: a key is waited for, the area is cleared, and no line falls below it.
TEST_F(PrintTest, PreviewPagesStayOnTheScreen)
{
    const std::string line = hangul + " KEVO";
    std::string document;
    for (int i = 0; i < 70; ++i) document += line + "\r\n";
    for (uint16_t type : {uint16_t(3), uint16_t(4), uint16_t(5), uint16_t(2)}) {
        SCOPED_TRACE(type);
        shared::adapter_type = type;
        shared::select_adapter();
        kevo::print_to_screen = true;
        kevo::preview_ink = shared::invert_mask ? 0 : 1;
        set_text(document);
        kevo::print_end = kevo::edit.text_end;
        ASSERT_TRUE(kevo::obtain_print_font_tables() && kevo::obtain_print_rows() && kevo::obtain_pass_rows());
        ASSERT_TRUE(kevo::load_print_fonts());
        kevo::reset_print_style();
        kevo::preview_clear();
        page_waits = 0;
        dos::set_break_handler(answer_page_waits);
        pc::machine()->keyboard.break_pending = 1;
        kevo::print_text_range(kevo::edit.text_start);
        dos::set_break_handler(nullptr);
        EXPECT_GE(page_waits, 1) << "70 lines fill more than a page";
        int lowest = -1;
        for (int y = 0; y < 400; ++y)
            for (int x = 80; x < 560; ++x) {
                const uint8_t byte = shared::frame_buffer()[shared::line_offset(uint16_t(y)) + x / 8];
                if ((byte ^ shared::invert_mask) & (0x80 >> (x % 8))) lowest = y;
            }
        EXPECT_GT(lowest, 0) << "the last page has lines";
        EXPECT_LT(lowest, shared::visible_lines()) << "every line lies on the screen";
        kevo::close_hanja_print_file();
        kevo::release_pass_rows();
        kevo::release_print_rows();
        kevo::release_print_font_tables();
    }
    EXPECT_EQ(sent(), "");
}

// The whole preview command: "끝.." and a key, the screen given back. One
// line, so that no key is looked at (and lost) before the end.
TEST_F(PrintTest, PreviewCommandShowsEndAndRestoresTheScreen)
{
    kevo::print_to_screen = true;
    std::vector<uint8_t> before(shared::frame_buffer(), shared::frame_buffer() + 32000);
    snapshot_at_next_key("preview");
    keys({"Enter"});
    ASSERT_TRUE(
        print(dialogs_test::johab("~J크게~k 안녕하세요, 미리 보기 ~Rreverse~r ~Uunder~u ") + "\xD4\xB3\xD4\xC5"));
    EXPECT_TRUE(all_keys_used());
    EXPECT_EQ(std::vector<uint8_t>(shared::frame_buffer(), shared::frame_buffer() + 32000), before);
    EXPECT_EQ(sent(), "");
}

// The spacing dialog takes 0, 1 or 2 as the first character, nothing else.
TEST_F(PrintTest, SpacingDialogTakesOnlyZeroToTwo)
{
    struct Case {
        std::vector<const char*> keys;
        int spacing;
    } cases[] = {
        {{"2", "Enter"}, 2}, {{"3", "Enter"}, 0},      {{"a", "Enter"}, 0},
        {{"Enter"}, 0},      {{"1", "5", "Enter"}, 1}, {{"2", "Esc"}, 0},
    };
    for (const Case& c : cases) {
        shared::english_pitch = 14;
        shared::hangul_pitch = 28;
        for (const char* k : c.keys) keys({k});
        kevo::choose_spacing();
        EXPECT_TRUE(all_keys_used());
        EXPECT_EQ(shared::english_pitch, 14 + c.spacing) << c.keys[0];
        EXPECT_EQ(shared::hangul_pitch, 2 * (14 + c.spacing));
    }
}

// The printer list and the density lists it leads to.
TEST_F(PrintTest, PrinterListSetsKindAndDensity)
{
    struct Case {
        std::vector<const char*> keys;
        bool twenty_four;
        uint8_t module;
        uint8_t density;
    } cases[] = {
        {{"Down", "Enter", "Esc"}, true, 0, 39},  // 24-pin kept at its own density
        {{"Down", "Enter", "Home", "Enter"}, true, 0, 40},
        {{"Enter", "End", "Enter"}, false, 0, 0},  // the last reachable 8-pin item is 60 dpi
        {{"End", "Enter"}, false, 1, 1},           // the laser printer cannot be reached
        {{"Esc"}, false, 0, 1},
    };
    for (const Case& c : cases) {
        shared::printer_kind = 0;
        shared::printer_24_pin = false;
        shared::module_printer = 0;
        kevo::eight_pin_density = 1;
        kevo::twenty_four_pin_density = 39;
        for (const char* k : c.keys) keys({k});
        EXPECT_EQ(kevo::print_menu_item(2), 0);
        EXPECT_TRUE(all_keys_used());
        EXPECT_EQ(shared::printer_24_pin, c.twenty_four) << c.keys[0] << c.keys.size();
        EXPECT_EQ(shared::module_printer, c.module) << c.keys[0] << c.keys.size();
        EXPECT_EQ(kevo::bit_image_density(), c.density) << c.keys[0] << c.keys.size();
    }
}

// A missing Hangul or English printer font: its message, no initialisation,
// nothing printed. A missing Hanja font prints its characters blank.
TEST_F(PrintTest, MissingPrinterFontsStopThePrintOrBlankTheHanja)
{
    shared::printer_24_pin = true;
    const std::string hanja = "\xE0\x31", line = "a" + hanja;
    const std::string with_hanja = rendered(line);
    ASSERT_NE(with_hanja.substr(3 * 14, 72), std::string(72, '\0')) << "the Hanja has ink with its font";
    struct Case {
        const char* missing;
        const char* message;
    } cases[] = {
        {"but1han.prf", "한글 프린트용 폰트가 없습니다"},
        {"english.prf", "영문 프린트용 폰트가 없습니다"},
        {"hanja.prf", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        ASSERT_TRUE(std::filesystem::remove(host(c.missing)));
        restart_capture();
        if (c.message) {
            const std::vector<uint8_t> shown = box_screen([&] { EXPECT_FALSE(print(line)); });
            const std::string expected_text = dialogs_test::johab(c.message);
            const std::vector<uint8_t> expected = box_screen([&] { kevo::message_box(expected_text.c_str()); });
            ASSERT_FALSE(shown.empty()) << "no message box";
            EXPECT_TRUE(shown == expected) << "the box does not show " << c.message;
            EXPECT_EQ(sent(), "");
        } else {
            ASSERT_TRUE(print(line));
            std::string blank = with_hanja;
            std::fill(blank.begin() + 3 * 14, blank.end(), '\0');
            EXPECT_EQ(sent(), init + row24(39, blank) + feed(28) + reset);
        }
        EXPECT_EQ(kevo::hanja_print_file, -1) << "the Hanja file is closed after the command";
        std::filesystem::copy_file(std::string(PRINT_DATA_DIR) + "/" + c.missing, host(c.missing));
    }
}

// Every density item gives its code (each case starts from the previous
// one's, so a code that is not set shows); a list opens on the density in
// use, and ESC keeps it. Each kind keeps its own density.
TEST_F(PrintTest, DensityListsGiveTheirCodesAndRememberTheItem)
{
    struct Case {
        bool twenty_four;
        int item;
        uint8_t code;
    } cases[] = {
        {false, 0, 3}, {false, 1, 2}, {false, 2, 1}, {false, 3, 6}, {false, 4, 4}, {false, 5, 5},
        {false, 6, 0}, {true, 0, 40}, {true, 1, 39}, {true, 2, 33}, {true, 3, 38}, {true, 4, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.twenty_four) + " item " + std::to_string(c.item));
        shared::printer_kind = c.twenty_four;  // the printer list opens on the kind
        keys({"Enter", "Home"});
        for (int i = 0; i < c.item; ++i) keys({"Down"});
        keys({"Enter"});
        kevo::print_menu_item(2);
        EXPECT_EQ(kevo::bit_image_density(), c.code);
        EXPECT_EQ(shared::printer_24_pin, c.twenty_four);
        // Opened again: Enter takes the highlighted item, the one just chosen.
        keys({"Enter", "Enter"});
        kevo::print_menu_item(2);
        EXPECT_EQ(kevo::bit_image_density(), c.code);
        keys({"Enter", "Esc"});
        kevo::print_menu_item(2);
        EXPECT_EQ(kevo::bit_image_density(), c.code);
        EXPECT_TRUE(all_keys_used());
    }
    shared::printer_24_pin = false;
    EXPECT_EQ(kevo::bit_image_density(), 0) << "the 8-pin density chosen last";
}

// The destination, option, range and font lists: what each item sets, and
// the items that cannot be reached.
TEST_F(PrintTest, TheOtherListsSetTheirSettings)
{
    // Destination: the preview, then the printer; the fax item is out of reach.
    struct Destination {
        std::vector<const char*> keys;
        int result;
        bool to_screen;
        uint16_t deferred;
    } destinations[] = {
        {{"Down", "Enter"}, 1, true, kevo::deferred_print},
        {{"Up", "Enter"}, 1, false, kevo::deferred_print},
        {{"End", "Enter"}, 1, true, kevo::deferred_print},
        {{"Esc"}, 0, false, 0},
    };
    for (const Destination& d : destinations) {
        SCOPED_TRACE(d.keys[0]);
        kevo::deferred_command = 0;
        kevo::print_to_screen = false;
        for (const char* k : d.keys) keys({k});
        EXPECT_EQ(kevo::print_menu_item(1), d.result);
        EXPECT_EQ(kevo::print_to_screen, d.to_screen);
        EXPECT_EQ(kevo::deferred_command, d.deferred);
    }
    kevo::deferred_command = 0;

    // Options: the second item leads to the range list; the first to the spacing dialog.
    keys({"Down", "Enter", "Down", "Enter"});
    kevo::print_menu_item(3);
    EXPECT_EQ(kevo::print_range, 1);
    keys({"Enter", "Up", "Enter"});  // the option list opens on the range item again
    kevo::print_menu_item(3);
    EXPECT_EQ(kevo::print_range, 0);
    keys({"Up", "Enter", "1", "Enter"});
    kevo::print_menu_item(3);
    EXPECT_EQ(shared::english_pitch, 15);

    // Fonts: each item names its file.
    const char* files[] = {"but1han.prf", "but2han.prf", "handhan.prf"};
    for (int item = 0; item < 3; ++item) {
        keys({"Home"});
        for (int i = 0; i < item; ++i) keys({"Down"});
        keys({"Enter"});
        EXPECT_EQ(kevo::print_menu_item(4), 1);
        EXPECT_EQ(shared::print_font, item);
        EXPECT_STREQ(shared::printer_font_file, files[item]);
    }
    keys({"Esc"});
    EXPECT_EQ(kevo::print_menu_item(4), 0);
    EXPECT_STREQ(shared::printer_font_file, "handhan.prf");
    EXPECT_TRUE(all_keys_used());
}

// The page reader takes each row's own density: an 8-dot row in a 24-pin
// stream prints its 8 dots three units apart, and a stream cut short is refused.
TEST(EscpPageTest, EachRowPrintsWithItsOwnDensity)
{
    std::vector<printing_test::Command> commands;
    std::string error;
    ASSERT_TRUE(printing_test::parse_escp(std::string("\x1b*\x04\x01\x00\xff", 6), &commands, &error)) << error;
    for (bool twenty_four : {false, true}) {
        const auto page = printing_test::print_page(commands, twenty_four);
        for (size_t y = 0; y < 24; ++y)
            EXPECT_EQ(y < page.size() && page[y][0], y % 3 == 0) << twenty_four << " y " << y;
    }
    EXPECT_FALSE(printing_test::parse_escp(std::string("\x1b*\x27\x02\x00\xff\xff", 7), &commands, &error));
}

// Every way to a printer kind and a density sends rows in a mode that kind
// has (8-pin one byte a column, 24-pin three), with the count of the line's
// columns and as many data bytes as the count says: from KEVO.CNF, after each
// density choice, after ESC in the density list, and after the other kind.
TEST_F(PrintTest, EveryPrinterAndDensityPathSendsAModeOfThePrinter)
{
    struct Case {
        std::string path;
        uint16_t configured;                         // printer_type of KEVO.CNF
        std::vector<std::vector<const char*>> runs;  // one ^P choice each
        bool twenty_four;
    };
    // clang-format off
    std::vector<Case> cases = {
        {"8-pin configured", 0, {}, false},
        {"24-pin configured", 1, {}, true},
        {"24-pin configured, ESC in its list", 1, {{"Enter", "Esc"}}, true},
        {"24-pin chosen, ESC in its list", 0, {{"Down", "Enter", "Esc"}}, true},
        {"8-pin chosen on a 24-pin configuration, ESC", 1, {{"Home", "Enter", "Esc"}}, false},
        {"24-pin 60 dpi, then 8-pin, ESC", 0, {{"Down", "Enter", "End", "Enter"}, {"Home", "Enter", "Esc"}}, false},
        {"8-pin 240 dpi, then 24-pin, ESC", 1, {{"Home", "Enter", "Home", "Enter"}, {"Down", "Enter", "Esc"}}, true},
        {"module, then 24-pin, ESC", 0, {{"End", "Enter"}, {"Home", "Down", "Enter", "Esc"}}, true},
    };
    // clang-format on
    static const std::vector<const char*> downs[7] = {{},
                                                      {"Down"},
                                                      {"Down", "Down"},
                                                      {"Down", "Down", "Down"},
                                                      {"Down", "Down", "Down", "Down"},
                                                      {"Down", "Down", "Down", "Down", "Down"},
                                                      {"Down", "Down", "Down", "Down", "Down", "Down"}};
    for (bool twenty_four : {false, true})
        for (int item = 0; item < (twenty_four ? 5 : 7); ++item) {
            std::vector<const char*> keys_of_run = {twenty_four ? "End" : "Home", "Enter", "Home"};
            if (twenty_four) keys_of_run.insert(keys_of_run.begin() + 1, "Up");  // the item above the module
            keys_of_run.insert(keys_of_run.end(), downs[item].begin(), downs[item].end());
            keys_of_run.push_back("Enter");
            cases.push_back({"item " + std::to_string(item) + (twenty_four ? " of 24-pin" : " of 8-pin"),
                             uint16_t(!twenty_four),
                             {keys_of_run},
                             twenty_four});
        }
    const std::string line = hangul + " KEVO \xD4\xB3";  // a box line adds bar rows
    const size_t columns = rendered(line).size() / 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        kevo::eight_pin_density = 1;
        kevo::twenty_four_pin_density = 39;  // as at start
        shared::config = {};
        shared::config.adapter_type = shared::adapter_type;
        shared::config.tab_size = 8;
        shared::config.printer_type = c.configured;
        shared::apply_config();
        for (const auto& run : c.runs) {
            for (const char* k : run) keys({k});
            kevo::print_menu_item(2);
        }
        ASSERT_TRUE(all_keys_used());
        ASSERT_EQ(shared::printer_24_pin, c.twenty_four);
        ASSERT_EQ(shared::module_printer, 0);
        restart_capture();
        ASSERT_TRUE(print(line + "\r\n" + line));
        const std::vector<uint8_t> modes =
            c.twenty_four ? std::vector<uint8_t>{32, 33, 38, 39, 40} : std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6};
        int rows = 0;
        for (const Command& command : commands()) {
            EXPECT_NE(command.kind, Command::text) << "a byte outside any command";
            if (command.kind != Command::bit_image) continue;
            ++rows;
            EXPECT_TRUE(std::count(modes.begin(), modes.end(), command.value)) << "mode " << int(command.value);
            EXPECT_EQ(command.columns, columns);
            EXPECT_EQ(command.data.size(), columns * (c.twenty_four ? 3 : 1));
        }
        EXPECT_EQ(rows, c.twenty_four ? 2 * 2 : 2 * 6) << "a line row and a bar row, or three passes of each";
    }
}

// The printer goes off line in the middle of a job; the user answers yes
// once it is back (or first while it is still off, and is asked again): the
// printer receives exactly the bytes of a run without the outage. Outages
// fall on the second byte, inside a row's data, inside a line feed, on the
// form feed, near the end, and on the module printer between the two bytes
// of a Hangul syllable.
TEST_F(PrintTest, PrinterOffLineMidJobLosesAndRepeatsNothing)
{
    std::string doc;
    for (int i = 0; i < 60; ++i) doc += hangul + "~Jb~k\xD4\xB3\r\n";
    const std::vector<Answer> back = {{"Esc"}, {"Enter", true}};
    const std::vector<Answer> again = {{"Esc"}, {"Enter"}, {"Esc"}, {"Enter"}, {"Esc"}, {"Enter", true}};
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind == 2 ? "module" : kind ? "24-pin" : "8-pin");
        shared::printer_24_pin = kind == 1;
        shared::module_printer = kind == 2;
        ASSERT_TRUE(print_through(doc));
        const std::string whole = sent();
        const std::vector<Command> c = kind == 2 ? std::vector<Command>{} : commands();
        const auto first = [&](Command::Kind kind, int nth = 0) {
            for (const Command& command : c)
                if (command.kind == kind && nth-- == 0) return command.at;
            ADD_FAILURE() << "no such command";
            return size_t(0);
        };
        struct Point {
            const char* where;
            size_t at;  // bytes taken before the printer stops
        };
        std::vector<Point> points = {{"second byte", 1}, {"near the end", whole.size() - 2}};
        if (kind == 2) {
            points.push_back({"form feed", whole.find('\x0C')});  // the module stream is the text itself
            points.push_back({"inside a syllable", whole.find(hangul) + 1});
        } else {
            points.push_back({"form feed", first(Command::form_feed)});
            points.push_back({"inside a row", first(Command::bit_image, 1) + 5 + 40});
            points.push_back({"inside a line feed", first(Command::spacing) + 2});
        }
        for (const Point& p : points) {
            SCOPED_TRACE(p.where);
            for (const auto& answers : {back, again}) {
                print_through(doc, p.at, answers);
                EXPECT_TRUE(sent() == whole) << sent().size() << " bytes of " << whole.size();
            }
        }
    }
}

// Stopping at the question ends the job: the printer has what it took, and
// nothing more is tried; the next print sends the whole job again.
TEST_F(PrintTest, StoppingAStoppedPrinterEndsTheJob)
{
    const std::string doc = "one\r\ntwo\r\nthree";
    for (int kind : {0, 2}) {
        SCOPED_TRACE(kind ? "module" : "8-pin");
        shared::module_printer = kind == 2;
        ASSERT_TRUE(print_through(doc));
        const std::string whole = sent();
        for (const std::vector<Answer>& answers :
             std::vector<std::vector<Answer>>{{{"Esc"}, {"Right"}, {"Enter", true}}, {{"Esc"}, {"Esc", true}}}) {
            print_through(doc, 12, answers);
            EXPECT_EQ(sent(), whole.substr(0, 12));
            print_through(doc);
            EXPECT_EQ(sent(), whole) << "the next job is whole";
        }
    }
}

}  // namespace
