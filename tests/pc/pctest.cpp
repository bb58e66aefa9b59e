// PCTEST.EXE: a DOS program that exercises the PC's services through the API
// and prints what it sees. With a mode word it is the child the exec tests run.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dospc.h"

namespace {

// Runs as the child of other tests or on its own, steered by the first argument: a mode word picks
// one small job whose result is an exit status, a write into the caller's memory or printed lines.
// Without a word that fits, main runs the exercises one after another, and each prints what the
// calls gave back. Printed lines go through say to dos::console_print, except those of
// probe_paths. The CHILD mode and exercise_programs start this same program again, with a command
// tail that picks the child's job.
void say(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void say(const char* fmt, ...)
{
    char line[300];
    va_list ap;
    va_start(ap, fmt);
    // The limit is two bytes below the buffer size: a text cut at 297 characters still leaves room
    // for the newline and the closing zero that strcat adds.
    vsnprintf(line, sizeof line - 2, fmt, ap);
    va_end(ap);
    strcat(line, "\n");
    dos::console_print(line);
}

// ARGS SEG ...: writes the arguments, joined by '|', into SEG:0000 of the caller.
int write_args(int argc, char** argv)
{
    uint16_t seg = uint16_t(strtoul(argv[2], nullptr, 16));
    std::string joined;
    for (int i = 0; i < argc; i++) {
        if (i) joined += '|';
        joined += argv[i];
    }
    // The closing zero is copied too, so the caller can read the block as a C string. The caller
    // must have made the block large enough for all arguments.
    memcpy(dos::far_ptr(seg, 0), joined.c_str(), joined.size() + 1);
    return argc;
}

// HOLD PARAGRAPHS exit|return: keeps a block and ends without freeing it.
int hold(char** argv)
{
    uint16_t seg, largest;
    // The count is decimal and in paragraphs of 16 bytes: 4096 asks for 64 KB.
    if (dos::mem_alloc(uint16_t(atoi(argv[2])), &seg, &largest) != 0) return 1;
    // Any word but "exit" goes on to the return, so main ends normally with the block still held.
    if (strcmp(argv[3], "exit") == 0) dos::exit_program(0);
    return 0;
}

// OVERRUN alloc|exit|return: writes past the end of a block over the next
// control block, then allocates, ends through exit_program or returns.
int overrun(char** argv)
{
    uint16_t a, b, largest;
    if (dos::mem_alloc(0x10, &a, &largest) != 0 || dos::mem_alloc(0x10, &b, &largest) != 0) return 1;
    // The block has 0x10 * 16 = 256 bytes, so the 8 more reach half of the 16-byte paragraph
    // behind it.
    memset(dos::far_ptr(a, 0), 0x55, 0x10 * 16 + 8);
    if (strcmp(argv[2], "alloc") == 0)
        dos::mem_alloc(0x10, &b, &largest);
    else if (strcmp(argv[2], "exit") == 0)
        dos::exit_program(0);
    return 0;
}

void exercise_memory()
{
    uint32_t before = dos::mem_largest_free();
    uint16_t seg, largest = 0;
    int err = dos::mem_alloc(0x1000, &seg, &largest);
    // 0x1000 paragraphs of 16 bytes are 65536 bytes, the 64 KB of the text.
    say("mem: largest %lu KB, 64 KB block %s", (unsigned long)(before / 1024), err ? "refused" : "given");
    if (!err) {
        memset(dos::far_ptr(seg, 0), 0xA5, 0x10000);
        uint32_t during = dos::mem_largest_free();
        // The largest block must be back to its old size as well: a freed block that did not join
        // its neighbour would show here although mem_free returned 0.
        bool freed = dos::mem_free(seg) == 0 && dos::mem_largest_free() == before;
        say("mem: after alloc %lu KB, free %s", (unsigned long)(during / 1024), freed ? "ok" : "FAILED");
    }
    // 0xFFFF paragraphs are 16 bytes short of 1 MB, so this asks for more than there can be and is
    // made for the figure left in largest.
    err = dos::mem_alloc(0xFFFF, &seg, &largest);
    say("mem: 1 MB refused with %d, largest %u paragraphs", err, largest);
}

void exercise_video()
{
    int start_mode = dos::video_get_mode();
    dos::video_set_mode(0x12);
    // A mark in the first byte of graphics memory; the answer is "yes" only if the change to mode
    // 0x10 below wipes it.
    dos::far_ptr(0xA000, 0)[0] = 0xFF;
    dos::video_set_palette_register(0, 1);
    int vga = dos::video_get_mode();
    dos::video_set_mode(0x10);
    say("video: start mode %d, VGA mode %#x, A000 cleared on mode set: %s", start_mode, vga,
        dos::far_ptr(0xA000, 0)[0] == 0 ? "yes" : "no");
    static constexpr uint8_t herc[12] = {0x31, 0x28, 0x29, 0x08, 0x68, 0x02, 0x64, 0x65, 0x02, 0x03, 0x02, 0x01};
    dos::port_out(0x3BF, 3);
    dos::port_out(0x3B8, 0);
    // Each register takes two writes: its number to 3B4, then its value to 3B5.
    for (int r = 0; r < 12; r++) {
        dos::port_out(0x3B4, uint8_t(r));
        dos::port_out(0x3B5, herc[r]);
    }
    dos::port_out(0x3B8, 0x9E);
    // The loop left register 11 selected, so register 4 has to be chosen again before 3B5 is read.
    dos::port_out(0x3B4, 4);
    say("video: Hercules R4 %#x, mode control %#x", dos::port_in(0x3B5), dos::port_in(0x3B8));
    dos::video_set_mode(7);
    uint8_t s, e;
    dos::video_get_cursor_shape(&s, &e);
    say("video: mode 7 cursor lines %d-%d", s, e);
    dos::video_set_mode(3);
    dos::video_get_cursor_shape(&s, &e);
    say("video: mode 3 cursor lines %d-%d", s, e);
}

// Needs three keys from outside: the peeks take none away, and each key_read blocks until a key is
// there.
void exercise_keys()
{
    uint16_t w = 0;
    int hour, minute, second, hundredths;
    // Waiting as a blinking cursor does: a look, time passing, another look.
    int waiting = dos::key_peek(&w);
    if (!waiting) {
        dos::get_time(&hour, &minute, &second, &hundredths);
        waiting = dos::key_peek(&w);
    }
    say("keys: peek %d %04X", waiting, w);
    for (int i = 0; i < 3; i++) say("keys: read %04X shift %02X", dos::key_read(), dos::key_shift_flags());
}

void exercise_clock()
{
    int h, m, s, c;
    dos::get_time(&h, &m, &s, &c);
    say("clock: %02d:%02d:%02d.%02d", h, m, s, c);
    // The wait lies between two readings, so the printed times show whether the clock moved along
    // with it.
    dos::wait_ms(1500);
    dos::get_time(&h, &m, &s, &c);
    say("clock: after 1.5 s %02d:%02d:%02d.%02d", h, m, s, c);
}

void exercise_speaker_and_printer()
{
    dos::speaker_on(1176);
    dos::wait_ms(25);
    dos::speaker_off();
    uint8_t status = dos::printer_status();
    const char bytes[] = "\x1B@PCTEST\r\n";
    uint8_t last = status;
    // The loop ends at the string's closing zero, so the data itself cannot hold a zero byte.
    for (const char* p = bytes; *p; p++) last = dos::printer_send(uint8_t(*p));
    say("printer: status %02X, after sending %02X", status, last);
}

void exercise_files()
{
    int h;
    uint32_t done = 0;
    int err = dos::file_create("C:\\PCTEST.OUT", &h);
    if (!err) {
        // 19 is the length of the text: 17 characters and the two of the line end.
        err = dos::file_write(h, "written by pctest\r\n", 19, &done);
        dos::file_close(h);
    }
    say("files: create and write %d, %lu bytes", err, (unsigned long)done);
}

void exercise_programs(const char* self)
{
    dos::set_env("PCTEST", "inherited");
    int status = -1;
    // The child runs the ENV mode on its own environment: status 0 means it found the value set
    // above, 3 no such variable, 4 another value.
    int err = dos::exec_program(self, "ENV PCTEST inherited", &status);
    say("exec: child error %d, status %d", err, status);
    err = dos::exec_program("NOSUCH", "", &status);
    say("exec: absent program error %d", err);
    say("exec: COMSPEC %s, PATH %s", dos::get_env("COMSPEC"), dos::get_env("PATH"));
}

// The text of a whole file (up to 200 bytes), or "error N".
std::string file_text(const std::string& path)
{
    int h;
    if (int err = dos::file_open(path.c_str(), dos::open_read, &h)) return "error " + std::to_string(err);
    char text[200];
    uint32_t done = 0;
    dos::file_read(h, text, sizeof text, &done);
    dos::file_close(h);
    // Nothing puts a closing zero into text, so the length comes from the count read.
    return std::string(text, done);
}

// Joins the names with blanks in the order the search yields them. The search goes on from what
// find_first left in data, so one FindData must serve all the calls.
std::string names_found(const std::string& pattern)
{
    dos::FindData data;
    if (int err = dos::find_first(pattern.c_str(), dos::attr_directory, &data)) return "error " + std::to_string(err);
    std::string names = data.name;
    while (dos::find_next(&data) == 0) names += std::string(" ") + data.name;
    return names;
}

// Returns the first error of creating or writing, 0 if both worked. The file is closed even when
// the write fails.
int created(const std::string& path, const char* text)
{
    int h;
    uint32_t done;
    if (int err = dos::file_create(path.c_str(), &h)) return err;
    int err = dos::file_write(h, text, uint32_t(strlen(text)), &done);
    dos::file_close(h);
    return err;
}

// PATHS DIR...: every path operation through each DOS directory DIR (ending
// in a separator); one line per DIR of what the calls handed back.
int probe_paths(int argc, char** argv)
{
    for (int i = 2; i < argc; i++) {
        std::string dir = argv[i], seen = dir + ": read " + file_text(dir + "SECRET.TXT");
        int status = -1;
        seen += " | find " + names_found(dir + "*.*");
        seen += " | exec " + std::to_string(dos::exec_program((dir + "PROG.EXE").c_str(), "", &status));
        seen += " | create " + std::to_string(created(dir + "NEW.TXT", "new"));
        // A rename that works uses up C:\MINE.TXT, so a later DIR of the same run no longer finds
        // it.
        seen += " | rename out " + std::to_string(dos::file_rename("C:\\MINE.TXT", (dir + "MINE.TXT").c_str()));
        seen += " | mkdir " + std::to_string(dos::make_dir((dir + "NEWDIR").c_str()));
        seen += " | rmdir " + std::to_string(dos::remove_dir((dir + "EMPTY").c_str()));
        int err = dos::change_dir(dir.substr(0, dir.size() - 1).c_str());
        seen += " | chdir " + std::to_string(err);
        if (err == 0) {
            seen += " " + file_text("SECRET.TXT");
            dos::change_dir("C:\\");
        }
        // SECRET.TXT is changed only from here on, after the reads above. If the rename below
        // works, the delete finds no file.
        seen += " | truncate " + std::to_string(created(dir + "SECRET.TXT", "gone"));
        seen += " | rename in " + std::to_string(dos::file_rename((dir + "SECRET.TXT").c_str(), "C:\\GOT.TXT"));
        seen += " | delete " + std::to_string(dos::file_delete((dir + "SECRET.TXT").c_str()));
        dos::console_print((seen + "\n").c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Takes the addresses of argc and argv and so may replace both; the mode is read only
    // afterwards.
    dos::attach(&argc, &argv);
    const char* mode = argc > 1 ? argv[1] : "ALL";
    // The argc test guards argv[2]. A word with too few arguments matches no mode and ends in the
    // full run below.
    if (strcmp(mode, "STATUS") == 0 && argc > 2) dos::exit_program(atoi(argv[2]));
    if (strcmp(mode, "ENV") == 0 && argc > 3) {
        const char* v = dos::get_env(argv[2]);
        return !v ? 3 : strcmp(v, argv[3]) == 0 ? 0 : 4;
    }
    if (strcmp(mode, "ARGS") == 0 && argc > 2) return write_args(argc, argv);
    if (strcmp(mode, "HOLD") == 0 && argc > 3) return hold(argv);
    if (strcmp(mode, "OVERRUN") == 0 && argc > 2) return overrun(argv);
    if (strcmp(mode, "CHILD") == 0 && argc > 2) {
        int status = -1;
        // The child's whole command tail is the single argument argv[2], so a tail with blanks
        // must arrive in quotes.
        dos::exec_program(argv[0], argv[2], &status);
        say("after the child: status %d", status);
        return 0;
    }
    if (strcmp(mode, "CRASH") == 0) abort();  // ends by a signal, as a crash does
    if (strcmp(mode, "PATHS") == 0) return probe_paths(argc, argv);
    if (strcmp(mode, "KEYS") == 0) {  // reads keys until Esc
        // Only the low byte counts: 0x011B & 0xFF is 0x1B and ends the loop.
        while ((dos::key_read() & 0xFF) != 0x1B) {}
        return 0;
    }
    if (strcmp(mode, "ECHO") == 0) {
        for (int i = 2; i < argc; i++) say("%s", argv[i]);
        return 0;
    }
    say("pctest: running as %s with %d arguments", argv[0], argc - 1);
    exercise_memory();
    exercise_video();
    exercise_keys();
    exercise_clock();
    exercise_speaker_and_printer();
    exercise_files();
    exercise_programs(argv[0]);
    say("pctest: done");
    return 0;
}
