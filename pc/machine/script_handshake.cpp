/*
 * Tells from a program's clock uses and empty peeks whether it waits for a key, and passes control
 * to the script's runner and back through flags in the machine's ScriptState.
 */
#include "script_handshake.h"

namespace pc {

namespace {

constexpr uint32_t stall_peeks = 1000;
constexpr uint32_t busy_peek_limit = 1000;

}  // namespace

void count_clock_use(Machine* m) { __atomic_fetch_add(&m->script.clock_uses, 1, __ATOMIC_SEQ_CST); }

bool script_has_steps(Machine* m) { return m->script.active && !m->script.exhausted; }

bool script_out(Machine* m) { return m->headless && !script_has_steps(m); }

bool program_waits_for_key(Machine* m)
{
    ScriptState& s = m->script;
    uint32_t uses = __atomic_load_n(&s.clock_uses, __ATOMIC_SEQ_CST);
    bool waits;
    if (!s.looked_since_key) {
        // The first look after a key: the program may still be drawing what
        // the key asked for, whatever it read from the clock before.
        s.looked_since_key = 1;
        s.busy_peeks = 1;
        waits = false;
    } else {
        // A clock use since the last peek counts as waiting at once. Without one, the first look
        // counted 1, so the 1000th empty peek of the wait is the first to return true; the count
        // then starts again from 0.
        waits = uses != s.clock_uses_at_peek || ++s.busy_peeks >= busy_peek_limit;
    }
    s.clock_uses_at_peek = uses;
    if (waits) s.busy_peeks = 0;
    return waits;
}

void restart_key_wait(Machine* m) { m->script.looked_since_key = 0; }

bool count_idle_peek(Machine* m) { return ++m->script.idle_peeks >= stall_peeks; }

void reset_idle_peeks(Machine* m) { m->script.idle_peeks = 0; }

void request_step(Machine* m, MachineLock& lock, bool blocking)
{
    m->script.step_wanted = 1;
    m->script.program_waiting = blocking ? 1 : 0;
    lock.broadcast();
    lock.spin_until(&m->script.step_wanted, 0, handover_spins);
    // Tests the flag again however the spin ended, so the program goes on only once step_wanted is
    // back to 0.
    while (m->script.step_wanted) { wait_for_host(m, lock); }
}

void report_stall(Machine* m, MachineLock& lock)
{
    m->script.stalled = 1;
    lock.broadcast();
}

}  // namespace pc
