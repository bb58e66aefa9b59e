/*
 * Boots an in-process machine, puts the program's globals into a known state and lets tests type
 * keys and read the picture back. Typed text becomes key words, enters the BIOS buffer in batches
 * and is read and dispatched from there; the view catches up after each batch. Pictures are plain
 * byte vectors copied from the frame buffer, so tests can compare them directly. The machine has
 * to be booted before keys are pushed, because the keyboard state lives in it.
 */
#include "view_fixture.h"

#include "display/document_view.h"
#include "display/status_line.h"
#include "dospc.h"

#include "adapter.h"
#include "bios/push_key.h"
#include "buffer/redraw_flags.h"
#include "config_record.h"
#include "editor/commands.h"
#include "files/document_name.h"
#include "frontend/frontend.h"
#include "input/key_macros.h"
#include "input/key_reader.h"
#include "machine/machine_lock.h"
#include "raster.h"
#include "screen_fixture.h"
#include "ui/editing_loop.h"
#include "widgets/menus.h"

namespace kevo {

void ViewTest::SetUp()
{
    pc::BootOptions options;
    machine = pc::boot_in_process(options);
    ASSERT_NE(machine, nullptr);
    screen_test::load_synthetic_fonts();
    // These globals outlive a single test, so they are set again here to keep one test's settings
    // out of the next.
    shared::invert_mask = 0x00;
    shared::screen_hangul_font = 0;
    shared::screen_english_font = 0;
    shared::show_marks = 0;
    shared::show_clock = 0;
    shared::tab_size = 8;
    indent_mode = 1;
    pending_key = 0;
    quit_flag = 0;
    prompt_hangul = 0;
    window_count = 1;
    message_boxes_on = false;
    for (uint8_t& len : macro_len) len = 0;
    macro_recording = macro_playing = 0;
    std::snprintf(document_name, sizeof document_name, "NONAME.HAN");
    enter_graphics(1);
    DocumentTest::SetUp();
}

void ViewTest::enter_graphics(int adapter)
{
    shared::adapter_type = uint16_t(adapter);
    shared::select_adapter();
}

void ViewTest::push(const std::vector<Key>& keys)
{
    ASSERT_LE(keys.size(), 15u);
    for (const Key& k : keys) {
        machine->keyboard.shift_flags = k.shift;
        ASSERT_TRUE(pc::push_key(k.word));
    }
    // Released at the end, so the last key's shift flags do not stay held while the batch is read.
    machine->keyboard.shift_flags = 0;
}

void ViewTest::drain()
{
    // A nonzero result from dispatch_key stops the loop with later keys still in the buffer; the
    // view is caught up either way.
    while (key_available())
        if (dispatch_key(read_key(read_document))) break;
    catch_up_view();
}

void ViewTest::type_keys(const std::vector<Key>& keys)
{
    // Batches fit the 15 keys the BIOS buffer holds: 32 keys go as 15, 15 and 2. An empty list
    // does nothing, not even a redraw.
    for (size_t i = 0; i < keys.size(); i += 15) {
        push(std::vector<Key>(keys.begin() + long(i), keys.begin() + long(std::min(keys.size(), i + 15))));
        drain();
    }
}

std::vector<ViewTest::Key> ViewTest::us_keys(const std::string& text)
{
    std::vector<Key> keys;
    for (char c : text) {
        uint16_t word = 0;
        uint8_t flags = 0;
        EXPECT_EQ(pc::key_from_char(c, &word, &flags), 1) << c;
        keys.push_back({word, flags});
    }
    return keys;
}

std::thread ViewTest::type_when_waiting(uint16_t word)
{
    pc::Machine* m = machine;
    {
        pc::MachineLock lock(m);
        // Cleared before the thread starts, so a stall reported earlier cannot release the key too
        // soon. The caller must join the returned thread, and the join ends only once the program
        // has waited for a key.
        m->script.stalled = 0;
    }
    // The keyboard reports a program that waits on an empty buffer as stalled.
    return std::thread([m, word] {
        pc::MachineLock lock(m);
        while (!m->script.stalled) lock.wait(10000);
        m->script.stalled = 0;
        pc::push_key_locked(m, word);
    });
}

uint8_t ViewTest::screen_at(int x, int y) const { return shared::frame_buffer()[shared::line_offset(uint16_t(y)) + x]; }

std::vector<uint8_t> ViewTest::row_picture(int row) const
{
    std::vector<uint8_t> bytes;
    for (int y = 16 * row; y < 16 * row + 16; ++y)
        for (int x = 0; x < 80; ++x) bytes.push_back(screen_at(x, y));
    return bytes;
}

std::vector<uint8_t> ViewTest::window_picture() const
{
    std::vector<uint8_t> bytes;
    // Covers text_rows + 2 rows: with 22 text rows, rows 0 to 23, or 24 x 1280 bytes.
    for (int r = 0; r <= shared::text_rows + 1; ++r) {
        std::vector<uint8_t> row = row_picture(r);
        bytes.insert(bytes.end(), row.begin(), row.end());
    }
    return bytes;
}

void ViewTest::fill_screen(uint8_t value) { shared::fill_area(0, 0, 80, uint16_t(4 * (shared::text_rows + 3)), value); }

}  // namespace kevo
