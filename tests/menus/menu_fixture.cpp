/*
 * Runs a menu test on two threads: the test's own thread runs the program, while a server thread
 * feeds it keys and takes pictures whenever it waits for input. script() checks the key names,
 * stores the steps and starts the server; expect_script_used() stops and joins it. Both threads
 * share the machine and the step state, guarded by the machine lock while the server runs.
 * Pictures are kept by name and may be compared only after the join, as the server fills that map.
 */
#include "menu_fixture.h"
#include "screen_fixture.h"

#include <cstdio>
#include <cstdlib>

#include "adapter.h"
#include "bios/push_key.h"
#include "buffer/redraw_flags.h"
#include "config_record.h"
#include "display/document_view.h"
#include "display/status_line.h"
#include "dospc.h"
#include "files/document_commands.h"
#include "hangul/hangul_automaton.h"
#include "hangul/keyboard_layouts.h"
#include "input/key_macros.h"
#include "machine/machine_lock.h"
#include "raster.h"
#include "ui/editing_loop.h"
#include "widgets/menus.h"

namespace menus_test {

namespace {

// The program runs on the test's own thread, so a loop that never stops asking for keys would hang
// the test. After 200 extra ESCs the next request aborts the process.
constexpr int overrun_limit = 200;

}  // namespace

Step hit(std::initializer_list<const char*> names)
{
    Step s;
    for (const char* n : names) s.keys.emplace_back(n);
    return s;
}

Step snap(const std::string& name)
{
    // With no keys, serve() takes the picture and leaves the buffer empty, so the program asks
    // again and gets the next step with its screen unchanged.
    Step s;
    s.snap = name;
    return s;
}

void MenuTest::SetUp()
{
    DialogTest::SetUp();
    using namespace kevo;
    // Menu 1 on item 2 is where F10 opens the bar; several tests and goldens rely on these
    // starting items.
    menu_index = 1;
    const uint8_t items[menu_count] = {2, 2, 2, 1, 2, 1};
    for (int m = 0; m < menu_count; ++m) menu_item[m] = items[m];
    menu_mode = mode_nothing;
    deferred_command = 0;
    pending_key = 0;
    quit_flag = 0;
    window_count = 1;
    hangul_mode = 1;
    keyboard_layout = layout_two_set;
    shared::show_clock = 0;
    shared::show_marks = 0;
    shared::screen_hangul_font = 0;
    shared::screen_english_font = 0;
    for (uint8_t& len : macro_len) len = 0;
    macro_recording = macro_playing = 0;
    set_doc_clean(1);
    start_screen(0x00);
}

void MenuTest::TearDown()
{
    // Reached with a running server when a test ends early, for example on a failed ASSERT.
    // Destroying a std::thread that is still joinable would terminate the process.
    if (server_.joinable()) expect_script_used();
    DialogTest::TearDown();
}

void MenuTest::start_screen(uint8_t mask)
{
    // The mask comes first because everything drawn below depends on the background.
    shared::invert_mask = mask;
    shared::select_adapter();
    kevo::clear_screen();
    kevo::draw_status_line();
    kevo::redraw_flags = kevo::redraw_all;
    kevo::redraw_view();
}

void MenuTest::script(std::vector<Step> steps)
{
    for (const Step& s : steps)
        for (const std::string& name : s.keys) {
            uint16_t word;
            uint8_t flags;
            ASSERT_EQ(pc::key_from_name(name.c_str(), &word, &flags), pc::key_is_word) << name;
        }
    // Written without the lock, so no server may be running: each script must be ended by
    // expect_script_used() before the next. Assigning to a std::thread that is still joinable
    // would also terminate the process.
    steps_ = std::move(steps);
    next_ = 0;
    overruns_ = 0;
    stop_ = false;
    machine()->script.active = 1;
    machine()->script.exhausted = 0;
    server_ = std::thread([this] { serve(); });
}

pc::Machine* MenuTest::machine() { return pc::machine(); }

void MenuTest::serve()
{
    pc::Machine* m = machine();
    for (;;) {
        // Taken anew for every step, so the program gets the machine back between steps. The loop
        // below checks its condition again after each wait, whatever ended it.
        pc::MachineLock lock(m);
        while (!m->script.step_wanted && !stop_) lock.wait(10000);
        if (stop_) return;
        // The program waits for a key: the screen is steady.
        if (next_ < steps_.size()) {
            const Step& s = steps_[next_++];
            if (!s.snap.empty()) {
                auto screen = std::make_unique<pc::Screen>();
                pc::render_screen(*m, screen.get(), false);
                pictures_[s.snap] = std::move(screen);
            }
            for (const std::string& name : s.keys) {
                uint16_t word;
                uint8_t flags;
                pc::key_from_name(name.c_str(), &word, &flags);
                m->keyboard.shift_flags = flags;
                pc::push_key_locked(m, word);
            }
            m->keyboard.shift_flags = 0;
        } else {
            if (++overruns_ > overrun_limit) {
                std::fprintf(stderr, "the program keeps asking for keys after its script\n");
                std::abort();
            }
            // ESC, as scan code 01 and character 1B. It backs the program out of open menus so
            // that the test can finish and report the overrun.
            pc::push_key_locked(m, 0x011B);
        }
        m->script.steps_done++;
        m->script.step_wanted = 0;
        lock.broadcast();
    }
}

void MenuTest::expect_script_used()
{
    {
        // The inner block releases the lock before join(); otherwise the server could never get it
        // to see stop_, and both threads would wait forever.
        pc::MachineLock lock(machine());
        stop_ = true;
        lock.broadcast();
    }
    server_.join();
    machine()->script.active = 0;
    EXPECT_EQ(next_, steps_.size()) << "steps left unused";
    EXPECT_EQ(overruns_, 0) << "keys asked for after the script";
}

int MenuTest::keys_waiting()
{
    uint16_t word;
    pc::Machine* m = pc::machine();
    uint8_t active = m->script.active;
    // Switched off while counting, so that looking into an empty buffer does not ask for a script
    // step, and put back afterwards.
    m->script.active = 0;
    int n = 0;
    while (dos::key_peek(&word)) {
        dos::key_read();
        ++n;
    }
    m->script.active = active;
    return n;
}

void MenuTest::expect_golden(const std::string& name) { expect_golden(name, name); }

void MenuTest::expect_golden(const std::string& name, const std::string& golden_name)
{
    ASSERT_TRUE(pictures_.count(name)) << "no snap step " << name;
    const pc::Screen& screen = *pictures_[name];
    std::string actual = std::string(KEVO_SNAPSHOT_DIR) + "/" + name + ".png";
    std::string golden = std::string(KEVO_GOLDEN_DIR) + "/" + golden_name + ".png";
    ASSERT_TRUE(pc::save_png(screen, actual.c_str()));
    // The last argument is true only when the picture is checked against the golden of its own
    // name, not a borrowed one.
    screen_test::expect_like_golden(actual, golden, name == golden_name);
}

void MenuTest::keep(const std::string& name)
{
    ASSERT_TRUE(pictures_.count(name)) << "no snap step " << name;
    std::string actual = std::string(KEVO_SNAPSHOT_DIR) + "/" + name + ".png";
    ASSERT_TRUE(pc::save_png(*pictures_[name], actual.c_str()));
}

int MenuTest::differing_dots(const std::string& a, const std::string& b, int first, int last)
{
    EXPECT_TRUE(pictures_.count(a) && pictures_.count(b));
    // A missing picture gives -1, which fails checks for equal pictures and for different ones
    // alike.
    if (!pictures_.count(a) || !pictures_.count(b)) return -1;
    const pc::Screen& x = *pictures_[a];
    const pc::Screen& y = *pictures_[b];
    int n = 0;
    // Both pictures must have the same size, since x's width and height serve for both. With first
    // and last at 16, only that one line is counted.
    for (int line = first; line <= last && line < x.height; ++line)
        for (int i = line * x.width; i < (line + 1) * x.width; ++i) n += x.pixels[i] != y.pixels[i];
    return n;
}

}  // namespace menus_test
