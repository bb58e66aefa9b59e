#include "delay.h"

#include "dospc.h"

namespace shared {

uint16_t delay_unit = 0;

void busy_delay(uint16_t n) { dos::wait_us(uint32_t(n) * 500); }

void error_beep()
{
    // Stored as the notes 588, 588, 784 and sounded an octave up.
    static constexpr uint16_t notes[3] = {588, 588, 784};
    dos::speaker_off();
    for (uint16_t note : notes) {
        dos::speaker_on(uint32_t(note) * 2);
        busy_delay(50);
        dos::speaker_off();
    }
}

}  // namespace shared
