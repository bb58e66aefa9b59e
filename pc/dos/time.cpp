// The clock calls of a program: the time of day (DOS 2Ch) and waits, on the
// machine's clock.
#include <cerrno>
#include <ctime>

#include "bios/keyboard.h"
#include "bios/printer.h"
#include "dospc.h"
#include "machine/clock.h"
#include "machine/script_handshake.h"

namespace pc {

namespace {

void sleep_us(uint64_t us)
{
    timespec t{time_t(us / 1000000), long(us % 1000000) * 1000};
    while (nanosleep(&t, &t) == -1 && errno == EINTR) {}
}

// The cost of a read on the real clock: reads made back to back keep to 50 us
// each on average, however much longer the host's sleeps come out.
void pay_read_cost()
{
    static timespec due{};
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    auto ns = [](const timespec& t) { return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; };
    int64_t next = ns(due) + int64_t(time_read_cost_us) * 1000;
    if (next < ns(now) - 10000000)  // a pause since the last read: start afresh
        next = ns(now) + int64_t(time_read_cost_us) * 1000;
    due.tv_sec = time_t(next / 1000000000);
    due.tv_nsec = long(next % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) == EINTR) {}
}

void wait_for(uint64_t us)
{
    Machine* m = machine();
    if (m->clock.is_virtual)
        clock_advance_us(m, us);
    else
        sleep_us(us);
}

}  // namespace

}  // namespace pc

namespace dos {

using namespace pc;

void get_time(int* hour, int* minute, int* second, int* hundredths)
{
    poll_break();
    Machine* m = machine();
    count_clock_use(m);
    uint64_t t;
    if (m->clock.is_virtual) {
        t = __atomic_fetch_add(&m->clock.virtual_us, time_read_cost_us, __ATOMIC_SEQ_CST) % day_us;
    } else {
        t = clock_now_us(m);
        pay_read_cost();
    }
    uint64_t s = t / 1000000;
    *hour = int(s / 3600);
    *minute = int(s / 60 % 60);
    *second = int(s % 60);
    *hundredths = int(t / 10000 % 100);
}

void wait_us(uint32_t microseconds)
{
    poll_break();
    printer_flush();
    count_clock_use(machine());
    wait_for(microseconds);
}

void wait_ms(uint32_t milliseconds)
{
    poll_break();
    printer_flush();
    count_clock_use(machine());
    wait_for(uint64_t(milliseconds) * 1000);
}

}  // namespace dos
