/*
 * Turns a device error reported in the middle of a DOS call into a retry-or-cancel box and leaves
 * the answer in crit_action. The handler never repeats the call itself: guarded reads crit_action
 * once the failed call has returned, and decides there.
 */
#include "files/critical_error.h"

#include "boxes.h"
#include "dospc.h"
#include "johab_literal.h"
#include "widgets/message_boxes.h"

namespace kevo {

namespace {

// By the code DOS hands to the handler.
constexpr const char* trouble_texts[14] = {
    JOHAB("디스크에 쓰기방지 되어있읍니다"),
    JOHAB("드라이브이름이 틀렸읍니다"),
    JOHAB("드라이브의 문이 열려있읍니다"),
    JOHAB("명령어가 틀렸읍니다"),
    "CRC ERROR",
    "BAD REQUEST STRUCTURE LENGTH",
    "SEEK ERROR",
    JOHAB("표준 포맷이 아닙니다"),
    JOHAB("섹터를 읽을수 없읍니다"),
    JOHAB("프린터에 종이가 없읍니다"),
    JOHAB("쓰는 동안 에러가 발생"),
    JOHAB("읽는 동안 에러가 발생"),
    JOHAB("시스템 에러 "),
    "",
};

constexpr uint16_t box_col = 20, box_row = 39;

}  // namespace

int critical_error_handler(int code, int drive, bool writing)
{
    // Set before the box opens, so that without memory for it the trouble counts as given up and
    // guarded does not take it for an ordinary DOS error.
    crit_action = crit_give_up;
    uint8_t* saved = shared::open_box_silent(box_col, box_row, 40, 10);
    if (!saved) return dos::crit_fail;
    const char* text = code >= 0 && code <= 13 ? trouble_texts[code] : JOHAB("시스템 에러입니다.");
    uint16_t x = code >= 0 && code <= 13 ? centred_x(text) : 272;
    int answer = choose_of_two(text, x, JOHAB("다시 한번더"), 202, JOHAB("작업 취소"), 356);
    shared::close_box(box_col, box_row, saved);
    crit_action = answer == first_choice ? crit_try_again : crit_give_up;
    // The call fails either way; the guarded call repeats it on "다시 한번더".
    return dos::crit_fail;
}

void install_critical_handler() { dos::set_critical_handler(critical_error_handler); }

}  // namespace kevo
