// The machine: one block of shared memory that dospc creates and every DOS
// program of the run maps. Everything a PC keeps between programs lives here;
// each process keeps only its own file handles and handlers.
#pragma once

#include <cstdint>
#include <pthread.h>
#include <sys/types.h>

namespace pc {

constexpr uint32_t machine_magic = 0x43505344;  // "DSPC"
constexpr uint32_t machine_version = 3;
constexpr uint32_t real_memory_size = 0x100000;
constexpr uint32_t memory_slack = 0x10000;  // FFFF:FFFF stays inside the block
constexpr int max_programs = 16;
constexpr int env_size = 1024;
constexpr int keybuf_words = 16;  // one slot empty: 15 keys fit

// Fault and mount flags of a drive.
enum DriveFlags : uint8_t {
    drive_mounted = 0x01,
    drive_read_only = 0x02,
    drive_removable = 0x04,
    drive_door_open = 0x08,  // removable drive whose door is open: not ready
    drive_full = 0x10,       // writes are cut short as on a full disk
    drive_io_error = 0x20,   // reads fail with read fault, writes with write fault
};

struct Drive {
    char host_root[1024];  // absolute host directory, no trailing slash
    char cwd[68];          // current directory, "" or "DIR\SUB", upper case
    uint8_t flags;
};

struct VideoState {
    uint8_t mode;  // BIOS mode (3 at boot)
    uint8_t cursor_row, cursor_col;
    uint8_t cursor_start, cursor_end;
    uint8_t palette[16];  // EGA/VGA palette registers 0-15
    uint8_t overscan;
    uint8_t crtc_index;
    uint8_t crtc[18];     // Hercules 6845 registers
    uint8_t herc_mode;    // 3B8h
    uint8_t herc_config;  // 3BFh
    uint8_t port_3df;
    uint32_t generation;  // bumped on every change the front end must see
};

struct KeyboardState {
    uint16_t buffer[keybuf_words];
    uint8_t head, tail;  // empty when equal
    uint8_t shift_flags;
    uint8_t break_pending;  // Ctrl-Break seen, not yet delivered
    // Modifier bits (shift, ctrl, alt) held when each buffered key was typed:
    // key_read makes them the current ones, so typed-ahead keys keep their own.
    uint8_t held[keybuf_words];
};

struct ClockState {
    uint8_t is_virtual;
    uint64_t virtual_us;     // virtual time since midnight
    int64_t real_offset_us;  // real clock: --time minus host time of day at boot
};

struct PrinterState {
    int fd;          // inherited sink (file or pipe), -1 when none
    uint8_t status;  // 0x90 = ready
    uint64_t bytes_sent;
};

constexpr int tone_log_size = 256;

struct SpeakerState {
    uint32_t hz;  // 0 = silent
    uint32_t generation;
    // Every change of tone, for the headless front end's record (a ring).
    uint32_t log_hz[tone_log_size];
    uint64_t log_at_us[tone_log_size];  // machine time of the change
    uint32_t log_count;
};

constexpr int rescue_slots = 2;

// A text a program must not lose: where it lives in the machine's memory.
struct RescueSlot {
    uint32_t text;  // linear address
    uint32_t length;
    uint8_t changed;  // 0: nothing to save
    char name[80];    // the document's DOS name
};

struct Program {
    pid_t pid;
    uint16_t psp;  // owner id of its memory blocks
    char dos_path[80];
    char env[env_size];               // NAME=VALUE\0...\0\0
    RescueSlot rescue[rescue_slots];  // cleared when it ends through exit_program
    char title[64];                   // what the program calls itself for the window, "" none
};

// The host's clipboard as the machine holds it: UTF-8 text, kept in step with
// the desktop's by the front end.
constexpr uint32_t clipboard_size = 256 * 1024;

struct ClipboardState {
    uint32_t length;        // bytes of text
    uint32_t program_sets;  // bumped when a program sets it: the front end passes it on
    char text[clipboard_size];
};

// Headless front end hand-shake: a program that finds the keyboard empty asks
// the script for its next step and waits until the step has run.
struct ScriptState {
    uint8_t active;           // a script drives the keyboard
    uint8_t exhausted;        // no steps left
    uint8_t step_wanted;      // a program waits for a step
    uint8_t program_waiting;  // the waiting program blocks in key_read
    uint32_t idle_peeks;      // empty key_peek calls since the script ran out
    // A peek asks for a step only while the program waits for a key: it has
    // read the clock or waited since its last empty peek (a wait loop), or
    // has peeked busy_peek_limit times in a row without (a bare poll loop).
    // Peeks that only check for typed-ahead keys during a redraw run no step.
    // Taking a key (or another program starting or ending) begins the count
    // anew: the first empty peek after it only marks the time, so a clock
    // read made before or while the program answers that key (the status-line
    // clock) does not pass for a wait.
    uint32_t clock_uses;  // clock reads and waits so far
    uint32_t clock_uses_at_peek;
    uint32_t busy_peeks;
    uint8_t looked_since_key;  // an empty peek since the last key was taken
    uint8_t stalled;           // out of steps while a program waits for a key
    uint64_t steps_done;
};

struct Machine {
    uint32_t magic, version;
    pthread_mutex_t lock;  // process-shared, robust
    uint32_t changed;      // a futex word counted up at keys, steps, program ends
    uint8_t headless;
    pid_t host_pid;      // dospc itself: a program waiting for keys ends when it is gone
    uint32_t memory_kb;  // conventional memory size
    VideoState video;
    KeyboardState keyboard;
    ClockState clock;
    PrinterState printer;
    SpeakerState speaker;
    Drive drives[26];
    uint8_t current_drive;  // 0 = A:
    Program programs[max_programs];
    int program_count;  // programs[program_count - 1] is running
    uint16_t next_psp;
    ScriptState script;
    ClipboardState clipboard;
    uint8_t mem[real_memory_size + memory_slack];
};

// The machine this process is attached to (nullptr before attach or boot).
Machine* machine();

}  // namespace pc
