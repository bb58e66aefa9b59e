// INT 17h on the first parallel port: the bytes go to the file or pipe that
// dospc opened for the run.
#include <cerrno>
#include <unistd.h>

#include "dospc.h"
#include "bios/keyboard.h"
#include "machine/machine_lock.h"

namespace dos {

using namespace pc;

namespace {

constexpr uint8_t status_ready = 0x90;
constexpr uint8_t status_io_error = 0x88;   // not busy, I/O error: no printer there

}  // namespace

uint8_t printer_send(uint8_t byte)
{
    poll_break();
    Machine* m = machine();
    MachineLock lock(m);
    PrinterState& p = m->printer;
    if (p.status != status_ready)
        return p.status;
    if (p.fd >= 0) {
        ssize_t n;
        do
            n = write(p.fd, &byte, 1);
        while (n == -1 && errno == EINTR);
        if (n != 1) {
            // The sink is gone (a print command that ended, a full disk):
            // from now on the port reports the printer as not connected.
            p.status = status_io_error;
            return p.status;
        }
    }
    p.bytes_sent++;
    return p.status;
}

uint8_t printer_init()
{
    Machine* m = machine();
    MachineLock lock(m);
    return m->printer.status;
}

uint8_t printer_status()
{
    poll_break();
    Machine* m = machine();
    MachineLock lock(m);
    return m->printer.status;
}

}  // namespace dos
