// The start-up speed check that sets delay_unit.
#pragma once

namespace kevo {

// Counts clock reads for one second: delay_unit = count / 30. Seeds the
// pseudo-random generator from it and erases its message line.
void calibrate_delay();

}  // namespace kevo
