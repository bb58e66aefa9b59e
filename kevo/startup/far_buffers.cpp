#include "far_buffers.h"

#include <cstdio>

#include "dospc.h"
#include "far_block.h"

namespace kevo {

void release_block(uint8_t** block)
{
    shared::far_free(*block);
    *block = nullptr;
}

}  // namespace kevo
