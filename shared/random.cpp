#include "random.h"

namespace shared {

static uint32_t random_state = 1;

void seed_random(uint16_t seed) { random_state = seed; }

int next_random()
{
    // A 32-bit linear congruential step; the high half gives the 15-bit result.
    random_state = random_state * 22695477u + 1u;
    return int((random_state >> 16) & 0x7FFF);
}

}  // namespace shared
