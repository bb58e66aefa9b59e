/*
 * Computes microseconds since midnight from either the host's local time or an atomic virtual
 * counter, which can therefore move without the machine lock.
 */
#include "clock.h"

#include <ctime>

namespace pc {

uint64_t host_time_of_day_us()
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    tm local;
    localtime_r(&now.tv_sec, &local);
    uint64_t s = uint64_t(local.tm_hour) * 3600 + local.tm_min * 60 + local.tm_sec;
    return s * 1000000 + uint64_t(now.tv_nsec) / 1000;
}

uint64_t clock_now_us(Machine* m)
{
    if (m->clock.is_virtual) return __atomic_load_n(&m->clock.virtual_us, __ATOMIC_SEQ_CST) % day_us;
    int64_t t = int64_t(host_time_of_day_us()) + m->clock.real_offset_us;
    // The remainder keeps its sign: host 01:00 with an offset of -2 h gives -1 h, returned as
    // 23:00.
    t %= int64_t(day_us);
    return uint64_t(t < 0 ? t + int64_t(day_us) : t);
}

void clock_advance_us(Machine* m, uint64_t us) { __atomic_fetch_add(&m->clock.virtual_us, us, __ATOMIC_SEQ_CST); }

}  // namespace pc
