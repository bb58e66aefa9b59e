#include "far_block.h"

#include "dospc.h"

namespace shared {

uint8_t* far_alloc(uint32_t bytes)
{
    uint32_t paragraphs = (bytes + 15) / 16;
    uint16_t segment = 0, largest = 0;
    if (paragraphs > 0xFFFF || dos::mem_alloc(uint16_t(paragraphs), &segment, &largest) != 0) return nullptr;
    return dos::far_ptr(segment, 0);
}

void far_free(uint8_t* block)
{
    if (block) dos::mem_free(uint16_t((block - dos::memory()) >> 4));
}

}  // namespace shared
