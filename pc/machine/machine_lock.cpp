#include "machine_lock.h"

#include <cerrno>
#include <ctime>

namespace pc {

void init_machine_lock(Machine* m)
{
    pthread_mutexattr_t ma;
    pthread_mutexattr_init(&ma);
    pthread_mutexattr_setpshared(&ma, PTHREAD_PROCESS_SHARED);
    pthread_mutexattr_setrobust(&ma, PTHREAD_MUTEX_ROBUST);
    // A front end may push keys while it already holds the lock.
    pthread_mutexattr_settype(&ma, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m->lock, &ma);
    pthread_mutexattr_destroy(&ma);

    pthread_condattr_t ca;
    pthread_condattr_init(&ca);
    pthread_condattr_setpshared(&ca, PTHREAD_PROCESS_SHARED);
    pthread_condattr_setclock(&ca, CLOCK_MONOTONIC);
    pthread_cond_init(&m->changed, &ca);
    pthread_condattr_destroy(&ca);
}

MachineLock::MachineLock(Machine* m) : m_(m)
{
    // A program that died holding the lock leaves the state as it was; the
    // fields are all plain values, so the machine goes on.
    if (pthread_mutex_lock(&m_->lock) == EOWNERDEAD)
        pthread_mutex_consistent(&m_->lock);
}

MachineLock::~MachineLock() { pthread_mutex_unlock(&m_->lock); }

int MachineLock::wait(uint32_t timeout_us)
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    uint64_t ns = uint64_t(t.tv_nsec) + uint64_t(timeout_us) * 1000;
    t.tv_sec += time_t(ns / 1000000000);
    t.tv_nsec = long(ns % 1000000000);
    int r = pthread_cond_timedwait(&m_->changed, &m_->lock, &t);
    if (r == EOWNERDEAD)
        pthread_mutex_consistent(&m_->lock);
    return r != ETIMEDOUT;
}

void MachineLock::spin_until(const uint8_t* flag, uint8_t value, uint32_t spins)
{
    pthread_mutex_unlock(&m_->lock);
    for (uint32_t i = 0; i < spins && __atomic_load_n(flag, __ATOMIC_ACQUIRE) != value; ++i) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    if (pthread_mutex_lock(&m_->lock) == EOWNERDEAD)
        pthread_mutex_consistent(&m_->lock);
}

void MachineLock::broadcast() { pthread_cond_broadcast(&m_->changed); }

}  // namespace pc
