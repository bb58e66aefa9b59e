/*
 * Boots a machine for each test and records what its screen showed while the program waited for
 * keys. arm() types keys ahead and starts a new record; as the program runs, on_keyboard_look(),
 * installed as the break handler, captures the screen, and the tests read the captures afterwards.
 * The record is one global, so each arm() discards the captures before it.
 */
#include "help_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "adapter.h"
#include "bios/push_key.h"
#include "buffer/text_buffer.h"
#include "config_record.h"
#include "dos/mount_drive.h"
#include "dospc.h"
#include "far_block.h"
#include "files/critical_error.h"
#include "frontend/frontend.h"
#include "raster.h"
#include "screen_fixture.h"
#include "tools/help_viewer.h"
#include "widgets/errors.h"

namespace help_test {

namespace {

struct Record {
    std::vector<Page> pages;
    std::vector<std::vector<uint8_t>> screens;
    std::vector<std::string> pngs;
    int last_count = -1;
};
Record record;

uint8_t at(int column, int line) { return shared::frame_buffer()[shared::line_offset(uint16_t(line)) + column]; }

// Runs on every look at the keyboard, as a Ctrl-Break would (DOS calls look
// too): the last look before a key is taken is what the user saw then.
void on_keyboard_look()
{
    int left = HelpTest::keys_left();
    if (left == 0) return;  // the dialog is over
    // The count left tells which key is waiting: with two keys armed, looks at 2 share entry 0 and
    // looks at 1 share entry 1, each look overwriting the one before.
    if (left != record.last_count) {
        record.last_count = left;
        record.pages.emplace_back();
        record.screens.emplace_back();
    }
    size_t i = record.pages.size() - 1;
    record.pages[i] = HelpTest::read_page();
    record.screens[i] = HelpTest::whole_screen();
    if (i < record.pngs.size() && !record.pngs[i].empty()) {
        static pc::Screen screen;
        pc::render_screen(*pc::machine(), &screen, false);
        pc::save_png(screen, (std::string(KEVO_SNAPSHOT_DIR) + "/" + record.pngs[i] + ".png").c_str());
    }
    // Asks for the next look to call this handler again.
    pc::machine()->keyboard.break_pending = 1;
}

}  // namespace

void HelpTest::SetUp()
{
    shared::show_marks = 0;
    screen_test::boot_vga_with_drive_c("help", &root);
    // An ASSERT that fails in the boot helper leaves only that helper, so the rest of the setup
    // must be stopped here.
    if (HasFatalFailure()) return;
    kevo::start_document(shared::far_alloc(kevo::document_buffer_size));
    kevo::window_left = 0;
    kevo::window_width = 80;
    kevo::enable_message_boxes();
    kevo::install_critical_handler();
    kevo::error_code = 0;
    record = Record{};
    dos::set_break_handler(on_keyboard_look);
}

void HelpTest::TearDown()
{
    dos::set_break_handler(nullptr);
    dos::set_critical_handler(nullptr);
    pc::machine()->keyboard.break_pending = 0;
    // root's parent also holds the directories made by mount(), so one removal takes them all;
    // with an error code passed, a failure does not throw.
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(root).parent_path(), ec);
}

void HelpTest::arm(const std::vector<const char*>& names, std::vector<std::string> pngs)
{
    for (const char* name : names) {
        uint16_t word;
        uint8_t flags;
        ASSERT_EQ(pc::key_from_name(name, &word, &flags), pc::key_is_word) << name;
        ASSERT_EQ(pc::push_key(word), 1) << "keyboard buffer full";
    }
    record = Record{};
    record.pngs = std::move(pngs);
    pc::machine()->keyboard.break_pending = 1;
}

int HelpTest::keys_left()
{
    const pc::KeyboardState& k = pc::machine()->keyboard;
    // The tail may have wrapped below the head: in a ring of 16 words, head 14 and tail 2 give (2
    // - 14 + 16) % 16 = 4.
    return (k.tail - k.head + pc::keybuf_words) % pc::keybuf_words;
}

const std::vector<Page>& HelpTest::pages() { return record.pages; }
const std::vector<std::vector<uint8_t>>& HelpTest::screens() { return record.screens; }

std::vector<uint8_t> HelpTest::whole_screen()
{
    std::vector<uint8_t> bytes;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 80; ++x) bytes.push_back(at(x, y));
    return bytes;
}

Page HelpTest::read_page()
{
    Page page;
    for (uint16_t row = 0; row < kevo::help_page_rows; ++row) {
        std::string text;
        // One scan line per row is enough, since a synthetic glyph repeats its character code in
        // all sixteen.
        for (int col = kevo::help_text_column; col < kevo::help_text_column + kevo::help_text_width; ++col)
            text += char(at(col, kevo::help_first_y + 16 * row));
        // On an all-zero row find_last_not_of() gives npos, and npos + 1 wraps to 0, so the whole
        // text is erased.
        text.erase(text.find_last_not_of('\0') + 1);
        page.push_back(text);
    }
    return page;
}

void HelpTest::write_host(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string HelpTest::read_host(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string HelpTest::mount(char letter)
{
    std::string dir = std::filesystem::path(root).parent_path().string() + "/" + letter;
    std::filesystem::create_directory(dir);
    char error[300];
    EXPECT_EQ(pc::mount_drive(letter, dir.c_str(), pc::drive_mounted, error, sizeof error), 0) << error;
    return dir;
}

}  // namespace help_test
