/*
 * Supplies the next key to dispatch and builds the table of pull-down menus. make_menu joins a
 * layout, labels, y offsets and separators into one Menu record; since the table is constexpr this
 * happens during compilation, and a malformed entry stops the build. The records stay constant at
 * run time, while changing state such as pending_key lives in variables beside them.
 */
#include "widgets/menus.h"

#include <initializer_list>

#include "input/key_reader.h"
#include "johab_literal.h"

namespace kevo {

// A pending key wins over the keyboard, and mode is then ignored. It is cleared before it is
// returned, so the following call reads the keyboard again.
uint16_t next_key(int mode)
{
    uint16_t key = pending_key;
    if (!key) return read_key(mode);
    pending_key = 0;
    return key;
}

// Named only where a table entry is wrong: constant evaluation then fails here.
void menu_table_error();

namespace {

// The positions depend on each other: text_x is box_col * 8 + 8 and bar_x is box_col * 8 + 2. A
// box at column 14 thus has text at 120 and its bar at 114; move all three together.
struct Layout {
    uint16_t title_x;
    uint8_t title_width;
    const char* title_text;
    uint8_t box_col, box_row, box_width, box_height;
    uint16_t text_x, bar_x, bar_width;
};

// Copies the labels into their 15-byte slots.
constexpr Menu make_menu(Layout l, std::initializer_list<const char*> labels, std::initializer_list<uint8_t> offsets,
                         std::initializer_list<Separator> separators)
{
    // clang-format off
    Menu m{l.title_x, l.title_width, l.title_text, l.box_col, l.box_row, l.box_width, l.box_height,
           uint8_t(labels.size()), {}, {}, l.text_x, l.bar_x, l.bar_width, uint8_t(separators.size()), {}};
    // clang-format on
    int i = 0;
    for (const char* label : labels) {
        int n = 0;
        // With 15-byte slots the third label starts at byte 30. No terminator is copied, because
        // items starts out zeroed.
        for (; label[n]; ++n) m.items[i * shared::item_slot + n] = label[n];
        if (n >= shared::item_slot) menu_table_error();  // the label leaves no room for its terminator
        ++i;
    }
    i = 0;
    for (uint8_t o : offsets) m.offsets[i++] = o;
    // The item count comes from the labels alone, so without this check an item lacking an offset
    // would sit at 0, on top of the first.
    if (i != int(labels.size())) menu_table_error();  // one offset per item
    i = 0;
    for (Separator s : separators) m.separators[i++] = s;
    return m;
}

}  // namespace

// clang-format off
constexpr Menu menus[menu_count] = {
    make_menu({8, 3, "   ", 1, 4, 15, 23, 16, 10, 116},
              {JOHAB("케보는 . . . "), JOHAB("사용설명서 F1"), JOHAB("계산기     @C"), JOHAB("그림틀     @G"),
               JOHAB("선 그리기  @L")},
              {0, 16, 40, 56, 72}, {{53, 9, 126}}),
    make_menu({32, 8, JOHAB(" 서류철 "), 4, 4, 16, 41, 40, 34, 124},
              {JOHAB("새    글    @N"), JOHAB("가져오기    F3"), JOHAB("다시부르기 @F3"), JOHAB("새 이름     @W"),
               JOHAB("보    관    F2"), JOHAB("목록바꾸기  @D"), JOHAB("도스 명령   @J"), JOHAB("잠시도스로 @F1"),
               JOHAB("   끝       @X")},
              {0, 16, 32, 48, 64, 88, 104, 120, 144}, {{101, 33, 158}, {157, 33, 158}}),
    make_menu({112, 10, JOHAB(" 특수기능 "), 14, 4, 15, 17, 120, 114, 116},
              {JOHAB("글자 모양  @M"), JOHAB("바깥 화면 @F5"), JOHAB("파일 찾기  F7"), JOHAB("매크로정의 @B")},
              {0, 16, 32, 48}, {}),
    make_menu({208, 7, JOHAB(" 화 면 "), 26, 4, 15, 15, 216, 210, 116},
              {JOHAB("화면       @O"), JOHAB("다른 화면  @S"), JOHAB("크기 조절  ^J")},
              {0, 24, 40}, {{37, 209, 326}}),
    make_menu({280, 7, JOHAB(" 인 쇄 "), 35, 4, 15, 17, 288, 282, 116},
              {JOHAB("문서인쇄   @P"), JOHAB("프린터는   ^P"), JOHAB("인쇄 옵션    "), JOHAB("글꼴 지정    ")},
              {0, 16, 32, 48}, {}),
    make_menu({360, 7, JOHAB(" 전 환 "), 45, 4, 15, 25, 368, 362, 116},
              {JOHAB("자판       @K"), JOHAB("시계         "), JOHAB("표식         "), JOHAB("배경색     @Z"),
               JOHAB("탭 크기      "), JOHAB("UTF-8/조합형 ")},
              {0, 16, 32, 48, 64, 80}, {}),
};
// clang-format on

}  // namespace kevo
