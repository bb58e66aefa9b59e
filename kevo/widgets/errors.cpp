/*
 * Turns a failure number into a text and shows it in a box that waits for ESC. Callers set
 * error_code or pass a number, show_error fetches the text through error_message, and the code is
 * back at 0 once the box closes. Until enable_message_boxes has run, no box appears and error_code
 * keeps the number.
 */
#include "widgets/errors.h"

#include <cstring>

#include "boxes.h"
#include "draw_text.h"
#include "input/key_reader.h"
#include "johab_literal.h"
#include "raster.h"
#include "widgets/message_boxes.h"

namespace kevo {

namespace {

// The standard texts of the DOS error numbers; the services we call never
// report the numbers left empty.
// clang-format off
constexpr const char* system_texts[36] = {
    nullptr,
    "Invalid function number",
    "No such file or directory",
    "Path not found",
    "Too many open files",
    "Permission denied",
    "Bad file number",
    "Memory arena trashed",
    "Not enough memory",
    "Invalid memory block address",
    "Invalid environment",
    "Invalid format",
    "Invalid access code",
    "Invalid data",
    nullptr,
    "No such device",
    "Attempted to remove current directory",
    "Not same device",
    "No more files",
    "Invalid argument",
    "Arg list too big",
    "Exec format error",
    "Cross-device link",
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    "Math argument",
    "Result too large",
    "File already exists",
};
// clang-format on

constexpr const char* own_texts[7] = {
    JOHAB("찾는 문자열이 없읍니다."),         JOHAB("파일이 없거나 이름이 틀렸읍니다."),
    JOHAB("디스크에 빈 공간이 부족합니다."),  JOHAB("메모리가 모자랍니다."),
    JOHAB("파일이름이 목록이름과 같습니다."), JOHAB("읽기전용 파일에 저장할 수 없음"),
    JOHAB("표준 파일이 아닙니다."),
};

constexpr uint16_t box_col = 20, box_row = 39;
// 36 bytes of 8 dots are 288 dots, which fit in the box's 40 columns of 320.
constexpr size_t message_cut = 36;

}  // namespace

const char* error_message(int number)
{
    // Our own numbers count from error_not_found: 40 - 37 = 3 picks the fourth text, the one for
    // lack of memory.
    if (number >= error_not_found && number <= error_not_standard) return own_texts[number - error_not_found];
    // Number 0 and the empty entries, 14 for instance, fall through to the last line, so no null
    // pointer is returned.
    if (number >= 1 && number <= 35 && system_texts[number]) return system_texts[number];
    return "Unknown error";
}

void show_error()
{
    if (!message_boxes_on) return;
    // Silent: a box that fails here must not report itself with this box.
    uint8_t* saved = shared::open_box_silent(box_col, box_row, 40, 10);
    if (!saved) {
        // The number is dropped as if it had been shown.
        error_code = 0;
        return;
    }
    char text[message_cut + 1] = {};
    // strncpy adds no terminator to a text of 36 bytes or more; the zeroed extra byte supplies it.
    std::strncpy(text, error_message(error_code), message_cut);
    shared::draw_text(centred_x(text), 158, text);
    shared::draw_line(161, 176, 478, 176);
    shared::draw_text(240, 178, JOHAB("<ESC> 키를 누르세요."));
    while (read_key(read_plain) != key::esc) {}
    shared::close_box(box_col, box_row, saved);
    error_code = 0;
}

void show_error(int number)
{
    error_code = uint16_t(number);
    show_error();
}

void memory_error() { show_error(error_no_memory); }

void enable_message_boxes()
{
    message_boxes_on = true;
    shared::box_memory_error = memory_error;
}

}  // namespace kevo
