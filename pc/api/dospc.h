// The services of the PC, as DOS programs see them.
//
// A DOS program is a Linux executable that calls attach() first; from then on
// these calls are its INT 10h/16h/17h/21h/24h and its port and memory access.
// Results follow DOS: calls that can fail return 0 on success or a DOS error
// number (2 file not found, 3 path not found, 4 too many handles, 5 access
// denied, 6 invalid handle, 8 not enough memory, 15 invalid drive, 18 no more
// files, ...), and deliver their value through an out parameter.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dos {

// ---- lifecycle -------------------------------------------------------------

// Attaches this process to the machine it was started in and replaces
// *argc/*argv by the DOS command line: argv[0] is the program's own DOS path
// (for example "Z:\KEVO.EXE"), the rest is the command tail split as a DOS C
// runtime splits it. Run outside a machine it prints how to start it and
// exits with status 2.
void attach(int* argc, char*** argv);

// Ends the program with a DOS exit status (0-255); its memory blocks are freed.
[[noreturn]] void exit_program(int status);

// ---- memory ----------------------------------------------------------------

// The 1 MiB real-mode address space (plus 64 KiB of wrap-around slack so that
// any segment:offset pair can be dereferenced).
uint8_t* memory();

// Linear address of a segment:offset pair.
inline uint32_t linear(uint16_t seg, uint16_t off) { return (uint32_t(seg) << 4) + off; }
inline uint8_t* far_ptr(uint16_t seg, uint16_t off) { return memory() + linear(seg, off); }

// DOS 48h: reserves `paragraphs` 16-byte paragraphs of conventional memory for
// this program. On success *segment is the block's segment (offset 0); on
// error 8 *largest is the largest block that could still be had.
int mem_alloc(uint16_t paragraphs, uint16_t* segment, uint16_t* largest);
// DOS 49h: frees a block (error 9 when `segment` is no block of this program's).
int mem_free(uint16_t segment);
// DOS 4Ah: grows or shrinks a block in place (error 8 with *largest on failure).
int mem_resize(uint16_t segment, uint16_t paragraphs, uint16_t* largest);
// Bytes the allocator can still give in one block (what a far-heap query reports).
uint32_t mem_largest_free();
// Bytes free in all blocks together.
uint32_t mem_total_free();
// The allocator checks its whole chain of control blocks on every call above
// and when a program ends: a damaged chain stops the program with "Memory
// allocation error" naming it, and dospc ends with status 125.
// A program's own check of its buffers stops it the same way, saying `what`.
[[noreturn]] void memory_damaged(const char* what);

// ---- video (INT 10h, ports) ------------------------------------------------

int video_get_mode();                                     // 0Fh: current BIOS mode
void video_set_mode(int mode);                            // 00h: sets the mode and clears its memory
void video_set_cursor_shape(uint8_t start, uint8_t end);  // 01h (start 0x20 hides it)
void video_get_cursor_shape(uint8_t* start, uint8_t* end);
void video_set_cursor_pos(int row, int col);                   // 02h, page 0
void video_get_cursor_pos(int* row, int* col);                 // 03h
void video_set_palette_register(uint8_t reg, uint8_t colour);  // 1000h
void video_set_overscan(uint8_t colour);                       // 1001h
void port_out(uint16_t port, uint8_t value);                   // 3B4h/3B5h/3B8h/3BFh, 3DFh
uint8_t port_in(uint16_t port);

// ---- keyboard (INT 16h, DOS 0Ch, Ctrl-Break) ---------------------------------

uint16_t key_read();           // 00h: waits for a key, returns scan << 8 | char
int key_peek(uint16_t* word);  // 01h: 1 and the next word if one waits, else 0
uint8_t key_shift_flags();     // 02h: bit 0 right shift, 1 left shift, 2 ctrl,
                               // 3 alt, 4 scroll, 5 num, 6 caps, 7 insert
void key_flush();              // DOS 0Ch with AL = 0: empties the buffer
// The handler runs (in this process, from the next PC call) when Ctrl-Break
// is pressed; the program then continues. nullptr restores the default,
// which ignores Ctrl-Break. Returns the handler it replaces.
using BreakHandler = void (*)();
BreakHandler set_break_handler(BreakHandler handler);

// ---- clock -----------------------------------------------------------------

// DOS 2Ch: time of day. Every read costs 50 microseconds.
void get_time(int* hour, int* minute, int* second, int* hundredths);
// Waits without spinning; on the virtual clock the time simply moves on.
void wait_us(uint32_t microseconds);
void wait_ms(uint32_t milliseconds);

// ---- speaker ---------------------------------------------------------------

void speaker_on(uint32_t hz);
void speaker_off();

// ---- printer (INT 17h, port 0) -----------------------------------------------

uint8_t printer_send(uint8_t byte);  // 00h: returns the status after sending
uint8_t printer_init();              // 01h
uint8_t printer_status();            // 02h: 0x90 when ready

// ---- files and directories (DOS 3Ch-4Fh) ---------------------------------------

enum OpenMode { open_read = 0, open_write = 1, open_read_write = 2 };
enum SeekFrom { seek_set = 0, seek_cur = 1, seek_end = 2 };
enum Attribute : uint8_t {
    attr_read_only = 0x01,
    attr_hidden = 0x02,
    attr_system = 0x04,
    attr_volume = 0x08,
    attr_directory = 0x10,
    attr_archive = 0x20,
};

// Handles 0-4 are the standard devices; 1 and 2 write on the console.
int file_open(const char* path, int mode, int* handle);
int file_create(const char* path, int* handle);  // creates or truncates
int file_read(int handle, void* buffer, uint32_t count, uint32_t* done);
// A full disk gives a short write (*done < count) and returns 0, as DOS does.
int file_write(int handle, const void* buffer, uint32_t count, uint32_t* done);
int file_seek(int handle, int32_t offset, int from, uint32_t* position);
int file_length(int handle, uint32_t* length);
int file_close(int handle);
int file_delete(const char* path);
int file_rename(const char* from, const char* to);
// 4300h: the attributes of a file or directory (error 2/3 when absent).
int file_attributes(const char* path, uint8_t* attributes);
// 0 when the file may be written (exists and is not read-only, on a writable drive).
int file_writable(const char* path);

struct FindData {
    uint8_t internal[64];  // the search state, as in the DOS DTA
    uint8_t attributes;
    uint16_t time, date;  // DOS packed time and date
    uint32_t size;
    char name[13];  // "NAME.EXT", upper case
};
// 4Eh/4Fh: `attributes` selects hidden, system, volume and directory entries
// besides the normal files, as in DOS. Error 18 (or 2) when nothing (more) is found.
int find_first(const char* pattern, uint8_t attributes, FindData* data);
int find_next(FindData* data);

int get_drive();                       // 19h: 0 = A:
int set_drive(int drive, int* count);  // 0Eh: *count is the number of drive letters
// 47h: the current directory of a drive (0 = default, 1 = A:) without the
// drive and the leading backslash, upper case ("" at the root).
int get_current_dir(int drive, char* buffer /* 64 bytes */);
int change_dir(const char* path);  // 3Bh
int make_dir(const char* path);    // 39h
int remove_dir(const char* path);  // 3Ah

// INT 24h. Called in this process when a file call meets device trouble
// (code 0 write-protected, 2 drive not ready, 10 write fault, 11 read fault;
// drive 0 = A:). Its result: 1 retries the call, 3 makes it fail (with DOS
// error 83). With no handler the call fails at once.
enum CriticalAction { crit_ignore = 0, crit_retry = 1, crit_abort = 2, crit_fail = 3 };
void set_critical_handler(int (*handler)(int code, int drive, bool writing));

// ---- programs and environment (DOS 4Bh, 4Dh) -------------------------------------

// Runs a program and waits for it. `program` is a DOS path, or a bare name
// searched in the current directory and then along PATH. `tail` is the DOS
// command tail (at most 126 characters). A host program (an executable file
// that is no DOS program of this PC, such as a #! script) runs on a
// pseudo-terminal shown on the text screen, in the host directory of the
// current DOS directory, with the tail split into its arguments. Returns 0
// and the child's exit status (255 for a child that crashed), or a DOS error
// (1 tail too long, 2 not found, 8 no memory or no pseudo-terminal, 11 not
// an executable file).
int exec_program(const char* program, const char* tail, int* exit_status);
// Searches `name` in the current directory and then along PATH; on success
// `dos_path` (80 bytes) receives its full DOS path.
int find_program(const char* name, char* dos_path);
// This program's own environment; children get a copy of it.
const char* get_env(const char* name);             // nullptr when absent
int set_env(const char* name, const char* value);  // nullptr/"" removes it
// This program's own DOS path (argv[0]).
const char* program_path();
// Names this program and its document for the PC's window, for example
// "KEVO - LETTER.HAN" (Johab; cut at 63 bytes); "" says nothing again. The
// window shows the running program's title, "dospc" when it has none.
void set_title(const char* title);

// ---- rescue of unsaved text ---------------------------------------------------

// Names a text the PC must not lose (slot 0 or 1): `text` points into memory(),
// `name` is the document's DOS name, `changed` says whether it holds unsaved
// work. Should the program end abnormally (it crashes or is killed, or the
// machine is ended under it), dospc writes each changed text as it stands to
// $XDG_STATE_HOME/kevo/rescue/ (default ~/.local/state/kevo/rescue/), named
// after the document and the time. Call it again whenever any of it moves;
// ending through exit_program forgets the slots.
void rescue_text(int slot, const uint8_t* text, uint32_t length, const char* name, int changed);
// The rescued texts not reported yet: their number (0 when none), and in
// `directory` where they are ("~" standing for the home directory). Each is
// reported once.
int rescued_texts(char* directory, size_t size);

// ---- console (DOS standard output) ------------------------------------------

// Writes on the text screen as a BIOS teletype does (CR, LF, BS, TAB, BEL) and
// copies the bytes to the PC's own standard error.
void console_write(const char* text, size_t length);
// Text as a C program's text-mode standard output writes it: LF becomes CR LF.
void console_print(const char* text);

// ---- the host's clipboard (UTF-8 text) -------------------------------------------

// Up to capacity bytes of the clipboard's text from offset on into buffer
// (not terminated); *length is the whole text's length. A long text is read
// piece by piece.
void clipboard_get(uint32_t offset, char* buffer, uint32_t capacity, uint32_t* length);
// Puts n bytes of UTF-8 text on the clipboard at offset (0, or the end of
// the pieces written before), where the text then ends. Returns 0, or 8 when
// the text would be longer than the clipboard holds (it then stays as it was).
int clipboard_set(uint32_t offset, const char* text, uint32_t n);

// ---- spelling (the host's hunspell and its Korean dictionary, UTF-8 words) -------

// 1 when the dictionary is on the host.
int spell_available();
// 1 when the dictionary knows the word of n bytes (also when there is no
// dictionary, or the word is empty or too long to check), 0 when it does not.
int spell_check(const char* word, uint32_t n);
// Up to max suggestions for the word, best first, each written as a
// terminated string behind the one before into buffer (capacity bytes); the
// number written.
int spell_suggest(const char* word, uint32_t n, char* buffer, uint32_t capacity, int max);

// ---- text encodings (the host's iconv "JOHAB") -----------------------------------

// The Unicode character of the Johab 2-byte code lead << 8 | trail; 0 when
// the host's converter knows none (a byte below 0x80 is ASCII, never a code).
uint16_t johab_to_unicode(uint16_t code);
// The Johab 2-byte code of a Unicode character; 0 when it has none (ASCII
// characters stay one byte and have none either).
uint16_t unicode_to_johab(uint32_t character);

}  // namespace dos
