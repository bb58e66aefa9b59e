// INT 17h on the first parallel port: the bytes go to the file or pipe that
// dospc opened for the run, through this program's buffer.
#include "bios/printer.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

#include "bios/keyboard.h"
#include "dospc.h"
#include "machine/machine_lock.h"

namespace pc {

namespace {

constexpr uint8_t status_ready = 0x90;
constexpr uint8_t status_io_error = 0x88;  // not busy, I/O error: no printer there
constexpr uint32_t buffer_bytes = 64 * 1024;
constexpr uint64_t longest_wait_ns = 20000000;  // bytes held at most about 20 ms
constexpr uint32_t age_check_bytes = 256;       // the clock is read once per so many bytes

struct PortBuffer {
    uint8_t bytes[buffer_bytes];
    uint32_t count = 0;
    uint64_t first_at_ns = 0;             // when the oldest byte held came
    const Machine* started_on = nullptr;  // the machine whose sink took a byte straight
    bool flush_at_exit = false;
};
PortBuffer port;

uint64_t now_ns()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint64_t(t.tv_sec) * 1000000000u + uint64_t(t.tv_nsec);
}

// With the machine lock held: all of `n` bytes to the sink, or the printer
// shows as not connected (a print command that ended, a full disk).
bool write_all(PrinterState& p, const uint8_t* bytes, uint32_t n)
{
    while (n > 0) {
        ssize_t w = write(p.fd, bytes, n);
        if (w == -1 && errno == EINTR) continue;
        if (w <= 0) {
            p.status = status_io_error;
            return false;
        }
        bytes += w;
        n -= uint32_t(w);
    }
    return true;
}

void flush_locked(Machine* m)
{
    if (port.count == 0 || m != port.started_on) return;
    uint32_t n = port.count;
    port.count = 0;
    PrinterState& p = m->printer;
    // Bytes taken while the printer was ready are owed to it, whatever its
    // status is now; a sink that failed takes no more.
    if (p.status != status_io_error) write_all(p, port.bytes, n);
}

}  // namespace

void printer_flush()
{
    Machine* m = machine();
    if (port.count == 0 || m != port.started_on) return;
    MachineLock lock(m);
    flush_locked(m);
}

void printer_forget()
{
    port.count = 0;
    port.started_on = nullptr;
}

}  // namespace pc

namespace dos {

using namespace pc;

uint8_t printer_send(uint8_t byte)
{
    poll_break();
    Machine* m = machine();
    PrinterState& p = m->printer;
    uint8_t status = __atomic_load_n(&p.status, __ATOMIC_ACQUIRE);
    if (status != status_ready) return status;
    // Counted as the port takes them, whenever they reach the sink.
    __atomic_fetch_add(&p.bytes_sent, 1, __ATOMIC_RELAXED);
    if (p.fd < 0) return status;
    if (port.started_on != m) {
        // The program's first byte goes straight on: a sink that is not
        // there shows at once, as the byte it refused.
        MachineLock lock(m);
        if (!write_all(p, &byte, 1)) __atomic_fetch_sub(&p.bytes_sent, 1, __ATOMIC_RELAXED);
        port.started_on = m;
        port.count = 0;
        if (!port.flush_at_exit) std::atexit(printer_flush);
        port.flush_at_exit = true;
        return p.status;
    }
    if (port.count == buffer_bytes ||
        (port.count && port.count % age_check_bytes == 0 && now_ns() - port.first_at_ns > longest_wait_ns)) {
        printer_flush();
        status = __atomic_load_n(&p.status, __ATOMIC_ACQUIRE);
        if (status != status_ready) {
            __atomic_fetch_sub(&p.bytes_sent, 1, __ATOMIC_RELAXED);  // refused after all
            return status;
        }
    }
    if (port.count == 0) port.first_at_ns = now_ns();
    port.bytes[port.count++] = byte;
    return status_ready;
}

uint8_t printer_init()
{
    Machine* m = machine();
    MachineLock lock(m);
    flush_locked(m);
    return m->printer.status;
}

uint8_t printer_status()
{
    poll_break();
    Machine* m = machine();
    MachineLock lock(m);
    flush_locked(m);
    return m->printer.status;
}

}  // namespace dos
