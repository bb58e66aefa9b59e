// Message numbers of failures the user must see, and the hook that shows them.
#pragma once

#include <cstdint>

namespace kevo {

// The number of the last message shown: 1 to 35 the DOS error numbers, 36 to 43 our own.
inline uint16_t error_code = 0;

// Message 40, "메모리가 모자랍니다." (the document buffer is full).
constexpr uint16_t error_no_memory = 40;

// Records the message number in error_code and shows its message to the user.
void show_error(int number);

}  // namespace kevo
