/*
 * Tone changes end up in a ring of frequency and time pairs inside the machine block, shared under
 * the machine lock. The dos calls take that lock and pass on to the locked setter.
 */
#include "speaker.h"

#include "dospc.h"
#include "machine/clock.h"
#include "machine/machine_lock.h"

namespace pc {

namespace {

void log_tone(Machine* m, uint32_t hz, uint64_t at)
{
    SpeakerState& s = m->speaker;
    // log_count keeps growing and only the slot wraps, so the oldest entry is overwritten once the
    // ring is full.
    uint32_t i = s.log_count % tone_log_size;
    s.log_hz[i] = hz;
    s.log_at_us[i] = at;
    s.log_count++;
}

}  // namespace

void speaker_set_locked(Machine* m, uint32_t hz)
{
    m->speaker.hz = hz;
    m->speaker.generation++;
    log_tone(m, hz, clock_now_us(m));
}

void speaker_click_locked(Machine* m)
{
    uint64_t now = clock_now_us(m);
    log_tone(m, 880, now);
    // The return to the current tone is logged 20 ms ahead: with 440 Hz sounding at time 1000, the
    // entries are 880 at 1000 and 440 at 21000.
    log_tone(m, m->speaker.hz, now + 20000);
    m->speaker.generation++;
}

}  // namespace pc

namespace dos {

void speaker_on(uint32_t hz)
{
    pc::Machine* m = pc::machine();
    pc::MachineLock lock(m);
    pc::speaker_set_locked(m, hz);
}

void speaker_off()
{
    pc::Machine* m = pc::machine();
    pc::MachineLock lock(m);
    pc::speaker_set_locked(m, 0);
}

}  // namespace dos
