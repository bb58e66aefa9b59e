/*
 * Runs three pull-down menus from one table that holds each menu's place, texts, help line and
 * actions. config_menu_bar draws the screen once and then keeps opening the menu that
 * config_menu_index names; Left and Right change only that index, and the open menu sees the
 * change, closes its box and returns to the loop. Enter runs an action on the global record and
 * stays in the menu. Boxes are placed in byte columns and units of 4 lines, texts and bars in dots
 * and lines, so the numbers of a menu have to be changed together.
 */
#include "config_menu.h"

#include <cstddef>
#include <cstring>

#include "boxes.h"
#include "config_fields.h"
#include "config_keys.h"
#include "config_maker.h"
#include "draw_text.h"
#include "far_block.h"
#include "johab_literal.h"
#include "raster.h"
#include "screen_font_labels.h"
#include "text_input.h"

namespace tepu {

int config_menu_index = 0;
// The last item of each menu, counted from 1, so that a menu opens again where it was left.
int config_menu_item[3] = {1, 1, 1};

namespace {

// N comes from the array itself, so the count cannot differ from the number of texts.
template <int N> constexpr OptionList list_of(const shared::Slots<N>& s) { return {s.text, N}; }

constexpr const char* menu0_texts[] = {JOHAB(" 파일 확장자"), JOHAB("  탭   크기 "), JOHAB(" 그림틀 파일"),
                                       JOHAB(" 저장후 끝냄"), JOHAB("  그만  두기")};
constexpr const char* menu1_texts[] = {JOHAB("프린터   종류"), JOHAB("기본글꼴 지정"), JOHAB(" 자간    간격")};
constexpr const char* menu2_texts[] = {JOHAB(" 화면 한글꼴"), JOHAB(" 화면 영문꼴"), JOHAB(" 자판  배열"),
                                       JOHAB(" 표식 보이기"), JOHAB(" 시계 보이기"), JOHAB("  배 경 색  ")};
constexpr auto menu0_slots = shared::slots(menu0_texts);
constexpr auto menu1_slots = shared::slots(menu1_texts);
constexpr auto menu2_slots = shared::slots(menu2_texts);

// In these option lists the position, from 0, is the value stored in the record; a new order would
// change what existing files mean.
constexpr const char* printer_texts[] = {JOHAB(" 8  핀 프린터"), JOHAB(" 24 핀 프린터"), JOHAB("  내장 한글")};
constexpr const char* print_font_texts[] = {JOHAB(" 한글 명조체"), JOHAB(" 한글 흘림체"), JOHAB(" 한글 손글씨")};
constexpr const char* keyboard_texts[] = {JOHAB(" 두벌식 자판"), JOHAB(" 세벌식 자판")};
constexpr const char* shown_texts[] = {JOHAB("  안 보 임"), JOHAB("  보    임")};
constexpr const char* background_texts[] = {JOHAB("  검    정"), JOHAB("  흰    색")};
constexpr auto printer_slots = shared::slots(printer_texts);
constexpr auto print_font_slots = shared::slots(print_font_texts);
constexpr auto keyboard_slots = shared::slots(keyboard_texts);
constexpr auto shown_slots = shared::slots(shown_texts);
constexpr auto background_slots = shared::slots(background_texts);

enum class Action { ask_ext, ask_tab_size, ask_frame_program, save, quit, ask_spacing, option };

struct Item {
    Action action;
    size_t field;  // offset of the record's word, for Action::option
    OptionList options;
};

struct Menu {
    uint16_t title_x;
    const char* title;
    uint16_t col, row, width, height;  // the box
    uint16_t item_x, item_y;
    uint16_t bar_x, bar_width;
    const char* help;
    OptionList texts;
    // Must follow the order of texts. Unused places at the end are not reached, because the bar
    // stays within texts.count.
    Item items[6];
};

using R = shared::ConfigRecord;

// The record's words lie at odd offsets too: they are read and written bytewise.
uint16_t record_word(size_t offset)
{
    uint16_t value = 0;
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(&config) + offset, 2);
    return value;
}

void set_record_word(size_t offset, uint16_t value)
{
    std::memcpy(reinterpret_cast<uint8_t*>(&config) + offset, &value, 2);
}

// clang-format off
const Menu menus[3] = {
    {24, JOHAB(" 파 일 "), 3, 4, 15, 21, 32, 18, 26, 116,
     JOHAB("기본 파일 확장자와, 탭크기, 그림틀 파일을 정하고 끝낸다."), list_of(menu0_slots),
     {{Action::ask_ext, 0, {}},
      {Action::ask_tab_size, 0, {}},
      {Action::ask_frame_program, 0, {}},
      {Action::save, 0, {}},
      {Action::quit, 0, {}}}},
    {104, JOHAB(" 찍 기 "), 13, 4, 16, 13, 112, 18, 106, 124,
     JOHAB("프린터의 종류와 기본글꼴, 프린트시의 글자간 각격을 지정한다."), list_of(menu1_slots),
     {{Action::option, offsetof(R, printer_type), list_of(printer_slots)},
      {Action::option, offsetof(R, print_font), list_of(print_font_slots)},
      {Action::ask_spacing, 0, {}}}},
    {184, JOHAB(" 전 환 "), 23, 4, 15, 25, 192, 18, 186, 116,
     JOHAB("화면의 글자꼴과, 자판배열, 표식,시계, 배경색을 지정한다."), list_of(menu2_slots),
     {{Action::option, offsetof(R, screen_hangul_font), list_of(shared::screen_hangul_font_slots)},
      {Action::option, offsetof(R, screen_english_font), list_of(shared::screen_english_font_slots)},
      {Action::option, offsetof(R, keyboard_layout), list_of(keyboard_slots)},
      {Action::option, offsetof(R, show_marks), list_of(shown_slots)},
      {Action::option, offsetof(R, show_clock), list_of(shown_slots)},
      {Action::option, offsetof(R, background), list_of(background_slots)}}},
};
// clang-format on

// Asks for a text field of the record, keeping at most `keep` characters of the answer.
void ask_record_text(const char* prompt, char* field, size_t keep)
{
    // The answer is typed into a copy with room for input_room characters, since the field itself
    // may hold as few as 3; it is cut to keep on the way back.
    char text[input_room + 1];
    store_text_field(text, keep, field);
    ask_text(prompt, text);
    store_text_field(field, keep, text);
}

// The number dialogs start from a fixed proposal, and the number is read after
// Enter and ESC alike.
void ask_record_number(const char* prompt, const char* proposal, size_t field, uint16_t (*store)(const char*, uint16_t))
{
    char text[input_room + 1];
    std::strcpy(text, proposal);
    ask_text(prompt, text);
    // The stored word counts only when the answer is refused: with tab size 8 stored, 80 is above
    // 64 and leaves 8, while 6 replaces it.
    set_record_word(field, store(text, record_word(field)));
}

void run_action(const Item& item)
{
    switch (item.action) {
    case Action::ask_ext: ask_record_text(JOHAB("기본 파일 확장자는 ? "), config.default_ext, 3); break;
    case Action::ask_tab_size:
        static_assert(shared::max_tab_size == 64, "the prompt names the largest tab size");
        ask_record_number(JOHAB("탭(Tab) 크기는 ? (1 - 64) "), "4", offsetof(R, tab_size), tab_size_from_text);
        break;
    case Action::ask_frame_program: ask_record_text(JOHAB("그림틀 파일은 ? "), config.frame_program, 12); break;
    // Neither this call nor the next returns, so no break follows them.
    case Action::save: save_config_and_exit();
    case Action::quit: quit_config_maker();
    case Action::ask_spacing:
        ask_record_number(JOHAB("자간 간격은 ? (0 - 2) "), "0", offsetof(R, char_spacing), spacing_from_text);
        break;
    // On Esc choose_option hands back the value it was given, so storing the result changes
    // nothing.
    case Action::option: set_record_word(item.field, choose_option(item.options, record_word(item.field))); break;
    }
}

void open_config_menu(int m)
{
    const Menu& menu = menus[m];
    // The title is 7 cells wide, two Hangul of two cells and three blanks; drawing it again at the
    // end covers the same cells.
    shared::invert_cells(menu.title_x, 0, 7);
    shared::dim_cells(menu.title_x, 0, 7);
    uint8_t* box = shared::open_box(menu.col, menu.row, menu.width, menu.height);
    if (!box) quit_config_maker();
    shared::draw_items(menu.item_x, menu.item_y, menu.texts.count, menu.texts.slots, nullptr);
    show_help_line(m);

    // track_config_menu leaves its bar standing when it returns, so only the first pass draws one;
    // inverting it again would erase it.
    for (bool first = true;; first = false) {
        int n = track_config_menu(menu.bar_x, config_menu_item[m], menu.texts.count, menu.bar_width, first);
        config_menu_item[m] = n;
        // Enter leaves the index alone and Left or Right always changes it, which tells the two
        // kinds of return apart. The item was stored just before, so it is remembered either way.
        if (config_menu_index != m) break;
        run_action(menu.items[n - 1]);
    }
    shared::close_box(menu.col, menu.row, box);
    shared::draw_text(menu.title_x, 0, menu.title);
}

}  // namespace

void show_help_line(int m)
{
    uint16_t row = help_box_row();
    shared::fill_area(5, uint16_t(row + 2), 70, 4, shared::invert_mask);
    int length = int(std::strlen(menus[m].help));
    // Halving before the multiplication by 8 keeps the text on a byte column: 57 bytes give (80 -
    // 57) / 2 = 11, so dot 88.
    shared::draw_text(uint16_t((80 - length) / 2 * 8), uint16_t(4 * row + 8), menus[m].help);
}

int track_config_menu(uint16_t x, int n, int count, uint16_t bar_width, bool draw_bar)
{
    auto bar = [&](int item) { shared::invert_bar(x, uint16_t(18 + 16 * (item - 1)), bar_width); };
    if (draw_bar) bar(n);
    for (;;) {
        uint16_t key = read_config_key();
        if (key == key::enter) return n;
        if (key == key::left) {
            config_menu_index = config_menu_index == 0 ? 2 : config_menu_index - 1;
            return n;
        }
        if (key == key::right) {
            config_menu_index = config_menu_index == 2 ? 0 : config_menu_index + 1;
            return n;
        }
        // Left and Right were taken above to change menus, so they are no list moves here. Esc has
        // no move either and is ignored.
        int next = move_in_list(n, count, list_move_for_key(key, false));
        if (next != n) {
            bar(n);
            n = next;
            bar(n);
        }
    }
}

uint16_t choose_option(const OptionList& list, uint16_t value)
{
    constexpr uint16_t col = 29, row = 18, bar_x = 234, bar_width = 116;
    // Each item takes 4 units of 4 lines, plus one unit for the box: 3 items make a height of 13.
    uint8_t* box = shared::open_box(col, row, 15, uint16_t(list.count * 4 + 1));
    if (!box) quit_config_maker();
    shared::draw_items(240, 74, list.count, list.slots, nullptr);

    // A value from an old file outside the list starts the bar on the first item.
    int n = value < list.count ? value + 1 : 1;
    auto bar = [&](int item) { shared::invert_bar(bar_x, uint16_t(74 + 16 * (item - 1)), bar_width); };
    bar(n);
    uint16_t key = 0;
    for (;;) {
        key = read_config_key();
        if (key == key::enter || key == key::esc) break;
        int next = move_in_list(n, list.count, list_move_for_key(key, true));
        if (next != n) {
            bar(n);
            n = next;
            bar(n);
        }
    }
    shared::close_box(col, row, box);
    // The bar counts from 1 and the record from 0, so item 3 is returned as 2.
    return key == key::enter ? uint16_t(n - 1) : value;
}

void config_menu_bar()
{
    // The top of the screen is kept as it was before the bar was drawn.
    uint8_t* top = shared::far_alloc(4 + 80 * 5 * 4);
    if (!top) quit_config_maker();
    shared::save_area(0, 0, 80, 5, top);

    shared::fill_area(0, 0, 80, 4, shared::invert_mask);
    shared::draw_text(32, 0, JOHAB("파 일"));
    shared::draw_text(112, 0, JOHAB("찍 기"));
    shared::draw_text(192, 0, JOHAB("전 환"));
    shared::draw_text(536, 0, "KEVO Ver 2.1");
    // 14 cells from dot 528 reach the right edge at 640, leaving one blank cell on each side of
    // the 12 characters.
    shared::invert_cells(528, 0, 14);
    shared::dim_cells(528, 0, 14);
    shared::draw_line(0, 16, 639, 16);
    shared::draw_frame(424, 56, 616, 100);
    shared::draw_text(456, 60, JOHAB("KEVO 워드프로세서"));
    shared::draw_text(432, 80, JOHAB("환경설정 파일 만들기"));

    // Has to be open before the loop, as each menu writes its help line into this box.
    open_help_box();

    for (;;) open_config_menu(config_menu_index);
}

}  // namespace tepu
