// Prints a known line with the cursor hidden and waits: for a key (which ends
// it), or until the time given in seconds as its argument is up.
#include <cstdlib>

#include "dospc.h"

int main(int argc, char** argv)
{
    dos::attach(&argc, &argv);
    int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    dos::video_set_cursor_shape(0x20, 0);
    dos::console_print("Smoke test: the window shows this line.\n");
    for (int i = 0; i < seconds * 20; ++i) {
        uint16_t word;
        if (dos::key_peek(&word)) {
            dos::key_read();
            break;
        }
        dos::wait_ms(50);
    }
    dos::exit_program(0);
}
