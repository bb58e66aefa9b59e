// The window draws only when something its picture depends on has changed:
// each change below must be seen once, and nothing else may pass for one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "frontend/screen_watch.h"

namespace {

using pc::Machine;

struct FreeMachine {
    void operator()(Machine* m) const { std::free(m); }
};

struct Case {
    const char* what;
    uint8_t mode;
    std::function<void(Machine&)> change;
    bool cursor_on_after;  // the blink phase of the second look
    bool seen;
};

TEST(ScreenWatch, SeesWhatThePictureShowsAndNothingElse)
{
    // clang-format off
    const Case cases[] = {
        {"nothing", 0x12, [](Machine&) {}, true, false},
        {"a dot in graphics memory", 0x12, [](Machine& m) { m.mem[0xA0000 + 38399] ^= 1; }, true, true},
        {"the last byte of text memory", 0x03, [](Machine& m) { m.mem[0xBFFFF] ^= 1; }, true, true},
        {"the palette", 0x12, [](Machine& m) { m.video.palette[0] = 1; }, true, true},
        {"the border", 0x12, [](Machine& m) { m.video.overscan = 1; }, true, true},
        {"the cursor's place", 0x03, [](Machine& m) { m.video.cursor_col = 5; }, true, true},
        {"the mode", 0x03, [](Machine& m) { m.video.mode = 0x12; }, true, true},
        {"the blink in a text mode", 0x03, [](Machine&) {}, false, true},
        {"the blink in graphics", 0x12, [](Machine&) {}, false, false},
        {"memory outside the adapters", 0x12, [](Machine& m) { m.mem[0x9FFFF] ^= 1; }, true, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Machine, FreeMachine> m{static_cast<Machine*>(std::calloc(1, sizeof(Machine)))};
        m->video.mode = c.mode;
        m->video.cursor_end = 7;
        pc::ScreenWatch watch;
        EXPECT_EQ(pc::screen_changed(&watch, *m, true), 1);  // the first look always draws
        EXPECT_EQ(pc::screen_changed(&watch, *m, true), 0);
        c.change(*m);
        EXPECT_EQ(pc::screen_changed(&watch, *m, c.cursor_on_after), c.seen ? 1 : 0);
        EXPECT_EQ(pc::screen_changed(&watch, *m, c.cursor_on_after), 0);  // seen once
    }
}

}  // namespace
