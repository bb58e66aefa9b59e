/*
 * Puts small boxes on the screen and waits for an answer. A box is opened, drawn in, kept up while
 * keys are read, and closed with the pointer that open_box gave. choose_of_two does only the
 * middle part, so its caller must open and close the box.
 */
#include "widgets/message_boxes.h"

#include <cstdio>

#include "boxes.h"
#include "draw_text.h"
#include "input/key_reader.h"
#include "johab_literal.h"
#include "raster.h"

namespace kevo {

namespace {

// choose_of_two draws at fixed dots that fit this box: column 20 is x 160 and row 39 is y 156,
// hence text at 158 and a rule from 161. Moving the box means moving them too.
constexpr uint16_t question_col = 20, question_row = 39;
constexpr uint16_t choice_y = 178, choice_bar = 159;
constexpr uint16_t bar_x[2] = {162, 319};

}  // namespace

void message_box(const char* text)
{
    // Width in 8-dot columns, at most 80, so text may have up to 57 bytes. Ten bytes give w = 33
    // and a left edge of 188, rounded down to 184, column 23.
    uint16_t w = uint16_t(std::strlen(text) + 23);
    uint16_t x = uint16_t((640 - 8 * w) / 2 / 8 * 8);
    uint8_t* saved = shared::open_box(x / 8, 26, w, 6);
    if (!saved) return;
    shared::draw_formatted(x + 20, 109, JOHAB("%s. ESC 를 눌러주세요"), text);
    while (read_key(read_plain) != key::esc) {}
    shared::close_box(x / 8, 26, saved);
}

void show_left_out(int to_johab, uint32_t count)
{
    char text[60];
    std::snprintf(text, sizeof text,
                  to_johab ? JOHAB("조합형에 없는 글자 %lu개는 뺐습니다") : JOHAB("UTF-8에 없는 글자 %lu개는 뺐습니다"),
                  (unsigned long)count);
    message_box(text);
}

int choose_of_two(const char* text, uint16_t text_x, const char* first, uint16_t first_x, const char* second,
                  uint16_t second_x)
{
    shared::draw_text(text_x, 158, text);
    shared::draw_line(161, 176, 478, 176);
    shared::draw_text(first_x, choice_y, first);
    shared::draw_text(second_x, choice_y, second);
    int choice = 0;
    for (;;) {
        // Inverting twice restores the dots, so the same call shows the bar here and removes it
        // before a move.
        shared::invert_bar(bar_x[choice], choice_y, choice_bar);
        uint16_t key = read_key(read_plain);
        if (key == key::enter) return choice == 0 ? first_choice : second_choice;
        if (key == key::esc) return shared::cancelled;
        shared::invert_bar(bar_x[choice], choice_y, choice_bar);
        choice ^= 1;
    }
}

int ask_yes_no(const char* text)
{
    uint8_t* saved = shared::open_box(question_col, question_row, 40, 10);
    if (!saved) return shared::cancelled;
    int answer = choose_of_two(text, centred_x(text), JOHAB("예"), 232, JOHAB("아니오"), 376);
    shared::close_box(question_col, question_row, saved);
    if (answer == shared::cancelled) return shared::cancelled;
    return answer == first_choice ? 'Y' : 'N';
}

}  // namespace kevo
