#include "machine_lock.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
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
    m->changed = 0;
}

MachineLock::MachineLock(Machine* m) : m_(m)
{
    // A program that died holding the lock leaves the state as it was; the
    // fields are all plain values, so the machine goes on.
    if (pthread_mutex_lock(&m_->lock) == EOWNERDEAD) pthread_mutex_consistent(&m_->lock);
}

MachineLock::~MachineLock() { pthread_mutex_unlock(&m_->lock); }

// Waits sleep on a futex word, not a process-shared condition variable: a
// program that dies while waiting on a condition variable leaves it counting a
// waiter that never leaves, and the next broadcast then waits for it for ever.
int MachineLock::wait(uint32_t timeout_us)
{
    uint32_t seen = __atomic_load_n(&m_->changed, __ATOMIC_ACQUIRE);
    pthread_mutex_unlock(&m_->lock);
    timespec t{time_t(timeout_us / 1000000), long(timeout_us % 1000000) * 1000};
    // A broadcast after the unlock changes the word, so the sleep returns at once.
    long r = syscall(SYS_futex, &m_->changed, FUTEX_WAIT, seen, &t, nullptr, 0);
    bool timed_out = r == -1 && errno == ETIMEDOUT;
    if (pthread_mutex_lock(&m_->lock) == EOWNERDEAD) pthread_mutex_consistent(&m_->lock);
    return !timed_out;
}

void MachineLock::spin_until(const uint8_t* flag, uint8_t value, uint32_t spins)
{
    pthread_mutex_unlock(&m_->lock);
    for (uint32_t i = 0; i < spins && __atomic_load_n(flag, __ATOMIC_ACQUIRE) != value; ++i) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    if (pthread_mutex_lock(&m_->lock) == EOWNERDEAD) pthread_mutex_consistent(&m_->lock);
}

void MachineLock::broadcast() { machine_changed(m_); }

void machine_changed(Machine* m)
{
    __atomic_add_fetch(&m->changed, 1, __ATOMIC_RELEASE);
    syscall(SYS_futex, &m->changed, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

void wait_for_host(Machine* m, MachineLock& lock)
{
    if (!lock.wait() && m->host_pid > 0 && kill(m->host_pid, 0) == -1 && errno == ESRCH) _exit(255);
}

}  // namespace pc
