// The headless front end: serves the script's steps to the programs of the run
// one at a time, whenever a program finds the keyboard empty.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits.h>
#include <memory>
#include <time.h>
#include <unistd.h>

#include "frontend/bios_keys.h"
#include "frontend/frontend.h"
#include "frontend/headless/script.h"
#include "frontend/machine_access.h"
#include "machine/clock.h"
#include "machine/machine_lock.h"
#include "machine/script_handshake.h"

namespace pc {

namespace {

void write_snapshot(const Machine& m, const char* path)
{
    static Screen screen;
    render_with_border(m, &screen, true);
    if (!save_png(screen, path)) std::fprintf(stderr, "dospc: cannot write %s: %s\n", path, std::strerror(errno));
}

void write_text(const Machine& m, const char* path)
{
    if (!dump_text(m, path)) std::fprintf(stderr, "dospc: cannot write %s: %s\n", path, std::strerror(errno));
}

// The speaker's tone changes, oldest first: "MICROSECONDS HZ" per line.
void write_tones(const Machine& m, const char* path)
{
    FILE* f = std::fopen(path, "w");
    if (!f) {
        std::fprintf(stderr, "dospc: cannot write %s: %s\n", path, std::strerror(errno));
        return;
    }
    const SpeakerState& s = m.speaker;
    uint32_t first = s.log_count > uint32_t(tone_log_size) ? s.log_count - tone_log_size : 0;
    for (uint32_t i = first; i < s.log_count; ++i)
        std::fprintf(f, "%llu %u\n", (unsigned long long)s.log_at_us[i % tone_log_size], s.log_hz[i % tone_log_size]);
    if (std::fclose(f) != 0) std::fprintf(stderr, "dospc: cannot write %s: %s\n", path, std::strerror(errno));
}

void write_clipboard(const Machine& m, const char* path)
{
    FILE* f = std::fopen(path, "wb");
    if (!f || std::fwrite(m.clipboard.text, 1, m.clipboard.length, f) != m.clipboard.length || std::fclose(f) != 0)
        std::fprintf(stderr, "dospc: cannot write %s: %s\n", path, std::strerror(errno));
}

void set_drive_flag(Machine* m, char drive, uint8_t flag, bool on)
{
    uint8_t& flags = m->drives[drive - 'A'].flags;
    flags = on ? uint8_t(flags | flag) : uint8_t(flags & ~flag);
}

// Puts the keys of one step into the buffer; the first key's modifiers become
// the current shift state (each key keeps its own in `held` as well).
void push_keys(Machine* m, const ScriptStep& step)
{
    KeyboardState& k = m->keyboard;
    bool first = true;
    auto push = [&](uint16_t word, uint8_t held) {
        if (!put_key_locked(m, word, held)) return;
        if (first) k.shift_flags = uint8_t((k.shift_flags & flags_locks) | held);
        first = false;
    };
    if (step.kind == step_type) {
        uint16_t word;
        uint8_t held;
        key_from_char(step.typed, &word, &held);
        // With CapsLock on, letters need the other shift state to come out as written.
        bool letter = (step.typed | 0x20) >= 'a' && (step.typed | 0x20) <= 'z';
        if (letter && (k.shift_flags & flag_caps_lock)) held ^= flag_left_shift;
        push(word, held);
        return;
    }
    for (const std::string& name : step.keys) {
        uint16_t word = 0;
        uint8_t bits = 0;
        switch (key_from_name_locked(name.c_str(), k.shift_flags, &word, &bits)) {
        case key_is_word:
            if (word == 0x5200) k.shift_flags ^= flag_insert;  // Ins toggles the insert state
            push(word, bits);
            break;
        case key_is_lock: k.shift_flags ^= bits; break;
        case key_is_break: k.break_pending = 1; break;
        default: break;
        }
    }
}

void run_step(Machine* m, MachineLock& lock, const ScriptStep& step)
{
    switch (step.kind) {
    case step_keys:
    case step_type: push_keys(m, step); break;
    case step_wait:
        if (m->clock.is_virtual) {
            m->clock.virtual_us = (m->clock.virtual_us + uint64_t(step.number) * 1000) % day_us;
        } else {
            // The real clock: let the time pass with the machine free meanwhile.
            timespec start, now;
            clock_gettime(CLOCK_MONOTONIC, &start);
            for (;;) {
                clock_gettime(CLOCK_MONOTONIC, &now);
                int64_t left_us = int64_t(step.number) * 1000 -
                                  ((now.tv_sec - start.tv_sec) * 1000000 + (now.tv_nsec - start.tv_nsec) / 1000);
                if (left_us <= 0) break;
                lock.wait(uint32_t(left_us));
            }
        }
        break;
    case step_snap: write_snapshot(*m, step.path.c_str()); break;
    case step_text: write_text(*m, step.path.c_str()); break;
    case step_tones: write_tones(*m, step.path.c_str()); break;
    case step_door: set_drive_flag(m, step.drive, drive_door_open, step.on); break;
    case step_full: set_drive_flag(m, step.drive, drive_full, step.on); break;
    case step_io_error: set_drive_flag(m, step.drive, drive_io_error, step.on); break;
    case step_printer: m->printer.status = uint8_t(step.number); break;
    case step_clipboard: set_clipboard_locked(m, step.text.data(), step.text.size()); break;
    case step_clipboard_save: write_clipboard(*m, step.path.c_str()); break;
    }
}

// Serves the steps until the first program ends (its exit status) or the
// script runs out while a program waits for a key.
int run_script(Machine* m, const FrontendOptions& options, pid_t child, const Script& script, const char* start_dir)
{
    MachineLock lock(m);
    if (options.script) m->script.active = 1;
    if (script.steps.empty()) m->script.exhausted = 1;
    lock.broadcast();
    size_t next = 0;
    int status = 0;
    for (;;) {
        if (child_ended(child, &status)) break;
        // A program that looked at the keyboard before the script was active
        // took it for used up: serve it steps until it has a key.
        KeyboardState& k = m->keyboard;
        while (m->script.stalled && next < script.steps.size() && k.head == k.tail) {
            run_step(m, lock, script.steps[next++]);
            m->script.steps_done++;
            if (k.head != k.tail) m->script.stalled = 0;
        }
        if (next >= script.steps.size()) m->script.exhausted = 1;
        if (m->script.stalled) {
            std::string last = options.screenshot ? options.screenshot : std::string(start_dir) + "/dospc-last.png";
            write_snapshot(*m, last.c_str());
            if (options.text_dump) write_text(*m, options.text_dump);
            std::fprintf(stderr,
                         "dospc: the script ran out while the program waits for a key; "
                         "last screen saved in %s\n",
                         last.c_str());
            return status_script_exhausted;
        }
        if (m->script.step_wanted) {
            if (next < script.steps.size()) run_step(m, lock, script.steps[next++]);
            m->script.steps_done++;
            if (next >= script.steps.size()) m->script.exhausted = 1;
            m->script.step_wanted = 0;
            lock.broadcast();
            // The program's next request usually follows within microseconds.
            lock.spin_until(&m->script.step_wanted, 1, handover_spins);
            continue;
        }
        // The program's requests and its end (watch_child_end) both wake this.
        lock.wait(1000000);
    }
    if (options.screenshot) write_snapshot(*m, options.screenshot);
    if (options.text_dump) write_text(*m, options.text_dump);
    return status;
}

}  // namespace

int run_headless(Machine* m, const FrontendOptions& options, pid_t child)
{
    char start_dir[PATH_MAX];
    if (!getcwd(start_dir, sizeof start_dir)) start_dir[0] = 0;
    Script script;
    if (options.script) {
        char error[512];
        if (!parse_script(options.script, start_dir, &script, error, sizeof error)) {
            std::fprintf(stderr, "dospc: %s\n", error);
            end_run(child);
            return 2;
        }
    }
    std::thread watch = watch_child_end(m, child);
    int status = run_script(m, options, child, script, start_dir);
    end_run(child);
    watch.join();
    return status;
}

}  // namespace pc
