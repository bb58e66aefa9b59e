// The typing mode of the document window, switched by Ins.
#pragma once

#include <cstdint>

namespace kevo {

inline uint8_t insert_mode = 1;  // 1 insert, 0 overwrite

}  // namespace kevo
