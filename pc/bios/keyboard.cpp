#include "keyboard.h"

#include "bios/printer.h"

#include <cerrno>
#include <csignal>

#include "dospc.h"
#include "machine/machine_lock.h"
#include "machine/program_table.h"
#include "push_key.h"
#include "speaker.h"

namespace pc {

namespace {

void (*g_break_handler)() = nullptr;

constexpr uint32_t stall_peeks = 1000;
constexpr uint32_t busy_peek_limit = 1000;
constexpr uint32_t handover_spins = 2000;   // some tens of microseconds
constexpr uint8_t modifier_flags = 0x0F;   // shifts, ctrl, alt (not the lock keys)

bool buffer_empty(const KeyboardState& k) { return k.head == k.tail; }

uint16_t buffer_front(const KeyboardState& k) { return k.buffer[k.head]; }

// Reading a key makes the modifiers held when it was typed the current ones,
// so a typed-ahead Alt or Ctrl key is seen with its own modifiers. The
// program now answers the key: its next empty peek begins a new count.
void buffer_pop(Machine* m)
{
    KeyboardState& k = m->keyboard;
    k.shift_flags = uint8_t((k.shift_flags & ~modifier_flags) | (k.held[k.head] & modifier_flags));
    k.head = uint8_t((k.head + 1) % keybuf_words);
    m->script.looked_since_key = 0;
}

bool running_here(Machine* m)
{
    int i = current_program_index();
    return i >= 0 && i == m->program_count - 1;
}

// A program must not outlive the machine it waits on: a wait that heard
// nothing for its whole time probes whether dospc is still there.
void wait_for_host(Machine* m, MachineLock& lock)
{
    if (!lock.wait() && m->host_pid > 0 && kill(m->host_pid, 0) == -1 && errno == ESRCH)
        _exit(255);
}

// The script ran out while this program waits for a key: tell the runner,
// which ends the machine; a key that still arrives is taken.
void stall(Machine* m, MachineLock& lock)
{
    m->script.stalled = 1;
    lock.broadcast();
    while (buffer_empty(m->keyboard) && !(m->keyboard.break_pending && running_here(m))) {
        wait_for_host(m, lock);
    }
}

// Asks the runner for one script step and waits until it has run.
void request_step(Machine* m, MachineLock& lock, bool blocking)
{
    m->script.step_wanted = 1;
    m->script.program_waiting = blocking ? 1 : 0;
    lock.broadcast();
    lock.spin_until(&m->script.step_wanted, 0, handover_spins);
    while (m->script.step_wanted) {
        wait_for_host(m, lock);
    }
}

bool script_has_steps(Machine* m) { return m->script.active && !m->script.exhausted; }

// An empty peek from a program that waits for a key, not one that only looks
// for typed-ahead keys while it draws.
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
        waits = uses != s.clock_uses_at_peek || ++s.busy_peeks >= busy_peek_limit;
    }
    s.clock_uses_at_peek = uses;
    if (waits)
        s.busy_peeks = 0;
    return waits;
}

// Headless with no steps left (or no script at all).
bool script_out(Machine* m) { return m->headless && !script_has_steps(m); }

}  // namespace

int push_key_locked(Machine* m, uint16_t word)
{
    KeyboardState& k = m->keyboard;
    uint8_t next = uint8_t((k.tail + 1) % keybuf_words);
    if (next == k.head) {
        speaker_click_locked(m);
        return 0;
    }
    k.buffer[k.tail] = word;
    k.held[k.tail] = uint8_t(k.shift_flags & modifier_flags);
    k.tail = next;
    m->script.idle_peeks = 0;
    machine_changed(m);
    return 1;
}

int push_key(uint16_t word)
{
    Machine* m = machine();
    MachineLock lock(m);
    return push_key_locked(m, word);
}

void poll_break()
{
    Machine* m = machine();
    if (!m || !__atomic_load_n(&m->keyboard.break_pending, __ATOMIC_SEQ_CST))
        return;
    {
        MachineLock lock(m);
        if (!m->keyboard.break_pending || !running_here(m))
            return;
        m->keyboard.break_pending = 0;
    }
    if (g_break_handler)
        g_break_handler();
}

}  // namespace pc

namespace dos {

using namespace pc;

uint16_t key_read()
{
    printer_flush();   // a program that waits for a key prints nothing meanwhile
    Machine* m = machine();
    for (;;) {
        poll_break();
        MachineLock lock(m);
        KeyboardState& k = m->keyboard;
        if (!buffer_empty(k)) {
            uint16_t word = buffer_front(k);
            buffer_pop(m);
            m->script.idle_peeks = 0;
            return word;
        }
        if (k.break_pending && running_here(m))
            continue;   // deliver it, then look again
        if (script_has_steps(m))
            request_step(m, lock, true);
        else if (script_out(m))
            stall(m, lock);
        else {
            wait_for_host(m, lock);
        }
    }
}

int key_peek(uint16_t* word)
{
    poll_break();
    printer_flush();
    Machine* m = machine();
    MachineLock lock(m);
    KeyboardState& k = m->keyboard;
    if (buffer_empty(k)) {
        if (script_has_steps(m)) {
            if (program_waits_for_key(m))
                request_step(m, lock, false);
        } else if (script_out(m) && ++m->script.idle_peeks >= stall_peeks)
            stall(m, lock);
    }
    if (buffer_empty(k))
        return 0;
    m->script.idle_peeks = 0;
    *word = buffer_front(k);
    return 1;
}

uint8_t key_shift_flags()
{
    poll_break();
    Machine* m = machine();
    MachineLock lock(m);
    return m->keyboard.shift_flags;
}

void key_flush()
{
    Machine* m = machine();
    MachineLock lock(m);
    m->keyboard.head = m->keyboard.tail;
    m->script.looked_since_key = 0;   // keys thrown away count as taken
}

BreakHandler set_break_handler(BreakHandler handler)
{
    BreakHandler previous = g_break_handler;
    g_break_handler = handler;
    return previous;
}

}  // namespace dos
