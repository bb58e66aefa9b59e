#include "keyboard.h"

#include "bios/printer.h"
#include "dospc.h"
#include "machine/machine_lock.h"
#include "machine/program_table.h"
#include "machine/script_handshake.h"
#include "push_key.h"
#include "speaker.h"

namespace pc {

namespace {

void (*g_break_handler)() = nullptr;

constexpr uint8_t modifier_flags = 0x0F;  // shifts, ctrl, alt (not the lock keys)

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
    restart_key_wait(m);
}

bool running_here(Machine* m)
{
    int i = current_program_index();
    return i >= 0 && i == m->program_count - 1;
}

// The script ran out while this program waits for a key: the runner ends the
// machine; a key that still arrives is taken.
void stall(Machine* m, MachineLock& lock)
{
    report_stall(m, lock);
    while (buffer_empty(m->keyboard) && !(m->keyboard.break_pending && running_here(m))) { wait_for_host(m, lock); }
}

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
    reset_idle_peeks(m);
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
    if (!m || !__atomic_load_n(&m->keyboard.break_pending, __ATOMIC_SEQ_CST)) return;
    {
        MachineLock lock(m);
        if (!m->keyboard.break_pending || !running_here(m)) return;
        m->keyboard.break_pending = 0;
    }
    if (g_break_handler) g_break_handler();
}

}  // namespace pc

namespace dos {

using namespace pc;

uint16_t key_read()
{
    printer_flush();  // a program that waits for a key prints nothing meanwhile
    Machine* m = machine();
    for (;;) {
        poll_break();
        MachineLock lock(m);
        KeyboardState& k = m->keyboard;
        if (!buffer_empty(k)) {
            uint16_t word = buffer_front(k);
            buffer_pop(m);
            reset_idle_peeks(m);
            return word;
        }
        if (k.break_pending && running_here(m)) continue;  // deliver it, then look again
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
            if (program_waits_for_key(m)) request_step(m, lock, false);
        } else if (script_out(m) && count_idle_peek(m))
            stall(m, lock);
    }
    if (buffer_empty(k)) return 0;
    reset_idle_peeks(m);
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
    restart_key_wait(m);  // keys thrown away count as taken
}

BreakHandler set_break_handler(BreakHandler handler)
{
    BreakHandler previous = g_break_handler;
    g_break_handler = handler;
    return previous;
}

}  // namespace dos
