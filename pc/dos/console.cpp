// DOS standard output: the text screen as a BIOS teletype shows it, and a
// copy on the PC's own standard error.
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "bios/keyboard.h"
#include "bios/teletype.h"
#include "dospc.h"
#include "machine/machine_lock.h"

namespace dos {

using namespace pc;

namespace {

constexpr uint32_t bell_hz = 896;
constexpr uint32_t bell_ms = 100;

void copy_to_stderr(const char* text, size_t length)
{
    while (length) {
        ssize_t n = write(2, text, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text += n;
        length -= size_t(n);
    }
}

}  // namespace

void console_write(const char* text, size_t length)
{
    poll_break();
    Machine* m = machine();
    size_t start = 0;
    for (size_t i = 0; i <= length; i++) {
        if (i < length && text[i] != '\a') continue;
        {
            MachineLock lock(m);
            for (size_t j = start; j < i; j++) teletype_put(m, uint8_t(text[j]));
        }
        if (i < length) {
            speaker_on(bell_hz);
            wait_ms(bell_ms);
            speaker_off();
        }
        start = i + 1;
    }
    copy_to_stderr(text, length);
}

void console_print(const char* text)
{
    // A C program's text-mode output: every LF goes out as CR LF.
    while (*text) {
        const char* lf = strchr(text, '\n');
        size_t n = lf ? size_t(lf - text) : strlen(text);
        console_write(text, n);
        if (!lf) break;
        console_write("\r\n", 2);
        text = lf + 1;
    }
}

}  // namespace dos
