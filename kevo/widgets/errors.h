// Message numbers of failures the user must see, and the box that shows them.
#pragma once

#include <cstdint>

namespace kevo {

// The number of the failure to show: 1 to 35 the DOS error numbers, 37 to 43 our own; 0 none.
inline uint16_t error_code = 0;

// Set once the graphics screen is up. Before that a failure is only recorded
// in error_code: there is no screen to put a box on.
inline bool message_boxes_on = false;

constexpr uint16_t error_not_found = 37;     // "찾는 문자열이 없읍니다."
constexpr uint16_t error_no_file = 38;       // "파일이 없거나 이름이 틀렸읍니다."
constexpr uint16_t error_disk_full = 39;     // "디스크에 빈 공간이 부족합니다."
constexpr uint16_t error_no_memory = 40;     // "메모리가 모자랍니다."
constexpr uint16_t error_is_directory = 41;  // "파일이름이 목록이름과 같습니다."
constexpr uint16_t error_read_only = 42;     // "읽기전용 파일에 저장할 수 없음"
constexpr uint16_t error_not_standard = 43;  // "표준 파일이 아닙니다."

// The Johab text of a message number (never null).
const char* error_message(int number);

// Shows the message of error_code, waits for ESC and clears error_code.
void show_error();
// The same for the message `number`.
void show_error(int number);
// The message error_no_memory.
void memory_error();

// Once graphics is entered: failures are shown in boxes from now on, and a
// box that finds no memory shows error_no_memory.
void enable_message_boxes();

}  // namespace kevo
