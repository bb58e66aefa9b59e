// The typing modes of the document window: insert or overwrite (Ins), and
// automatic indentation.
#pragma once

#include <cstdint>

namespace kevo {

inline uint8_t insert_mode = 1;  // 1 insert, 0 overwrite
inline uint8_t indent_mode = 1;  // automatic indentation on Enter

}  // namespace kevo
