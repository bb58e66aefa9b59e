// Key input and the clipboard on the shared machine, and the end of a run.
#include "frontend/machine_access.h"

#include <cstdio>
#include <cstring>
#include <errno.h>
#include <signal.h>
#include <sys/wait.h>

#include "bios/push_key.h"
#include "machine/machine_lock.h"

namespace pc {

void set_clipboard_locked(Machine* m, const char* text, size_t n)
{
    ClipboardState& c = m->clipboard;
    if (n > clipboard_size) {
        n = clipboard_size;
        while (n > 0 && (uint8_t(text[n]) & 0xC0) == 0x80) --n;
    }
    std::memcpy(c.text, text, n);
    c.length = uint32_t(n);
}

int put_key_locked(Machine* m, uint16_t word, uint8_t held)
{
    uint8_t slot = uint8_t(m->keyboard.tail % keybuf_words);
    if (!push_key_locked(m, word)) return 0;
    m->keyboard.held[slot] = held;
    return 1;
}

int child_ended(pid_t child, int* status)
{
    siginfo_t info{};
    if (waitid(P_PID, id_t(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
        // Already reaped or never ours: nothing more will come from it.
        *status = 255;
        return 1;
    }
    if (info.si_pid != child) return 0;
    if (info.si_code == CLD_EXITED) {
        *status = info.si_status & 0xFF;
    } else {
        std::fprintf(stderr, "dospc: the program crashed (signal %d)\n", info.si_status);
        *status = 255;
    }
    return 1;
}

std::thread watch_child_end(Machine* m, pid_t child)
{
    return std::thread([m, child] {
        siginfo_t info{};
        while (waitid(P_PID, id_t(child), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {}
        MachineLock lock(m);
        lock.broadcast();
    });
}

void end_run(pid_t child)
{
    kill(-child, SIGKILL);
    kill(child, SIGKILL);  // in case it never became the leader of its group
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {}
}

}  // namespace pc
