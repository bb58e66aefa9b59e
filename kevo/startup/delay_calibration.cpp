#include "delay_calibration.h"

#include <cstdint>

#include "delay.h"
#include "dospc.h"
#include "random.h"

namespace kevo {

namespace {

int clock_hundredths()
{
    int hour, minute, second, hundredths;
    dos::get_time(&hour, &minute, &second, &hundredths);
    return second * 100 + hundredths;
}

// Blanks the text line from the cursor to its end.
void clear_to_line_end()
{
    int row, col;
    dos::video_get_cursor_pos(&row, &col);
    uint8_t* line = dos::far_ptr(dos::video_get_mode() == 7 ? 0xB000 : 0xB800, uint16_t(row * 160));
    for (int c = col; c < 80; ++c) {
        line[c * 2] = ' ';
        line[c * 2 + 1] = 0x07;
    }
}

}  // namespace

void calibrate_delay()
{
    dos::console_print("\r\t\t\t Checking  CPU  speed . . .\r");
    const int start = clock_hundredths();
    uint16_t count = 0;  // a 16-bit count, as the machines of the time kept it
    int elapsed = 0;
    do {
        ++count;
        elapsed = (clock_hundredths() - start + 6000) % 6000;
    } while (elapsed < 100);
    shared::delay_unit = uint16_t(count / 30);
    shared::seed_random(uint16_t(shared::delay_unit * 11));
    clear_to_line_end();
}

}  // namespace kevo
