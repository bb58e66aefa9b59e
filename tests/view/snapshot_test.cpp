// A paragraph of Hangul and English typed with the real screen fonts, saved
// as the front end would show it.
#include "config_record.h"
#include "display/document_view.h"
#include "display/status_line.h"
#include "frontend/frontend.h"
#include "johab_literal.h"
#include "screen_fixture.h"
#include "view_fixture.h"

namespace kevo {
namespace {

TEST_F(ViewTest, TypedParagraphSnapshot)
{
    if (!screen_test::load_real_fonts()) GTEST_SKIP() << "font blocks not built";
    shared::show_marks = 1;
    load("");
    clear_screen();
    draw_status_line();
    // Two-set: "한글과 English를 함께 씁니다." then, in three-set, "Tab, 한 marks."
    const Keys toggle = {{bios::space, bios::shift}};
    type_keys(us_keys("gksrmfrhk") + toggle + us_keys(" English") + toggle + us_keys("fmf gkaRp Tmqslek.") + toggle);
    type_keys({{bios::enter}, {bios::tab}});
    type_keys(us_keys("Tab, ") + Keys{{bios::alt_k}} + toggle + us_keys("mfs") + toggle + us_keys(" marks."));
    EXPECT_EQ(edit.line_count, 1u);
    pc::Screen screen;
    pc::render_screen(*machine, &screen, false);
    std::string path = std::string(KEVO_SNAPSHOT_DIR) + "/typed_paragraph.png";
    ASSERT_EQ(pc::save_png(screen, path.c_str()), 1);
    // The first line begins with the syllable 한, composed from its three jamo.
    std::string first(edit.text_start, edit.text_start + 2);
    EXPECT_EQ(first, JOHAB("한"));
}

}  // namespace
}  // namespace kevo
