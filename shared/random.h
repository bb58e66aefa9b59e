// The pseudo-random generator of the dissolves and the start-up animation.
#pragma once

#include <cstdint>

namespace shared {

// Starts the sequence again from `seed` (the start-up seeds it from the speed check).
void seed_random(uint16_t seed);

// The next number of the sequence, 0 to 32767.
int next_random();

}  // namespace shared
