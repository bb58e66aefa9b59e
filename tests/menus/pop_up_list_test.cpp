// The list chooser: greyed rows are never reached, ESC and hot keys cancel.
#include "menu_fixture.h"

#include "buffer/redraw_flags.h"
#include "johab_literal.h"
#include "ui/editing_loop.h"
#include "widgets/hot_keys.h"
#include "widgets/menus.h"
#include "widgets/pop_up_list.h"

namespace menus_test {
namespace {

using namespace kevo;

// Four rows, of which the last two are shown greyed out.
char rows[4 * shared::item_slot];

class PopUpListTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        const char* labels[] = {JOHAB("   하나"), JOHAB("   둘"), JOHAB("   셋"), JOHAB("   넷")};
        for (int i = 0; i < 4; ++i) std::snprintf(rows + i * shared::item_slot, shared::item_slot, "%s", labels[i]);
    }
};

TEST_F(PopUpListTest, TheBarWrapsWithinTheSelectableRows)
{
    struct Case {
        int current;
        std::vector<const char*> keys;
        int chosen;
        uint16_t pending;
    } cases[] = {
        {0, {"End", "Enter"}, 1, 0},
        {1, {"Down", "Enter"}, 0, 0},
        {0, {"Up", "Enter"}, 1, 0},
        {1, {"Home", "Right", "Enter"}, 1, 0},
        {0, {"PgDn", "Left", "Left", "Enter"}, 1, 0},
        {1, {"Esc"}, -1, 0},
        {0, {"Down", "F2"}, -1, key::f2},
        {0, {"x", "Alt-K", "Enter"}, 0, 0},
        // A value from a damaged configuration starts the bar on the first row.
        {3, {"Enter"}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.front());
        std::vector<Step> steps;
        for (const char* k : c.keys) steps.push_back(hit({k}));
        pending_key = 0;
        redraw_flags = 0;
        script(steps);
        EXPECT_EQ(pop_up_list(26, 9, rows, c.current, 4, 2), c.chosen);
        expect_script_used();
        EXPECT_EQ(pending_key, c.pending);
        // The screen is redrawn only for another choice than the current one.
        bool other = c.chosen >= 0 && c.chosen != c.current;
        EXPECT_EQ(redraw_flags == redraw_all, other);
    }
}

}  // namespace
}  // namespace menus_test
