#include "terminal/pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "dospc.h"
#include "machine/machine_state.h"
#include "terminal/key_bytes.h"
#include "text/cp437.h"

extern char** environ;

namespace pc {

namespace {

constexpr int rows = 25;
constexpr int cols = 80;
constexpr int key_poll_ms = 20;  // how often the keyboard is looked at
// Keys are taken only once the program has been quiet this long, so that a
// command that simply runs to its end leaves typed-ahead keys to the caller.
constexpr int quiet_ms = 50;
// On the virtual clock a script takes its next step at that look, so the host
// program, however slow a loaded machine makes it, must have answered the last key.
constexpr int scripted_quiet_ms = 400;
constexpr int drain_ms = 100;  // output still read after the program ended

int g_master = -1;  // the pseudo-terminal, for the Ctrl-Break handler

// Ctrl-Break interrupts the host program as Ctrl-C does on a host terminal.
void send_interrupt()
{
    if (g_master >= 0 && write(g_master, "\x03", 1) < 0) {}
}

void write_all(int fd, const char* bytes, size_t length)
{
    while (length) {
        ssize_t n = write(fd, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        length -= size_t(n);
    }
}

// Replies of the emulator (cursor reports, device attributes) go back to the program.
void terminal_output(const char* bytes, size_t length, void* user)
{
    write_all(*static_cast<int*>(user), bytes, length);
}

int g_cursor_visible = 1;

int set_property(VTermProp prop, VTermValue* value, void*)
{
    if (prop == VTERM_PROP_CURSORVISIBLE) g_cursor_visible = value->boolean;
    return 1;
}

uint8_t* text_screen() { return dos::far_ptr(dos::video_get_mode() == 7 ? 0xB000 : 0xB800, 0); }

// The text-mode byte for a Unicode character ('?' when code page 437 has none).
uint8_t cp437_of(uint32_t c)
{
    if (c == 0 || c == ' ') return ' ';
    if (c < 0x7F && c >= 0x20) return uint8_t(c);
    for (int b = 1; b < 256; b++)
        if (dos::cp437_unicode[b] == c) return uint8_t(b);
    return '?';
}

// An emulator colour as a CGA colour number (0-15).
int cga_colour(VTermScreen* screen, VTermColor c, int fallback)
{
    static constexpr int ansi_to_cga[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    if (VTERM_COLOR_IS_INDEXED(&c) && c.indexed.idx < 16) return ansi_to_cga[c.indexed.idx & 7] | (c.indexed.idx & 8);
    vterm_screen_convert_color_to_rgb(screen, &c);
    int r = c.rgb.red >= 128, g = c.rgb.green >= 128, b = c.rgb.blue >= 128;
    int bright = c.rgb.red >= 192 || c.rgb.green >= 192 || c.rgb.blue >= 192;
    int colour = (r << 2) | (g << 1) | b;
    return colour || bright ? colour | (bright << 3) : fallback;
}

uint8_t cell_attribute(VTermScreen* screen, const VTermScreenCell& cell, bool mono)
{
    int fg = VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) ? 7 : cga_colour(screen, cell.fg, 7);
    int bg = VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) ? 0 : cga_colour(screen, cell.bg, 0);
    if (cell.attrs.bold) fg |= 8;
    if (mono) {  // the monochrome adapter knows normal, bright, underlined and reverse
        if (cell.attrs.reverse || bg) return 0x70;
        return uint8_t((fg & 8) | (cell.attrs.underline ? 0x01 : 0x07));
    }
    if (cell.attrs.reverse) return uint8_t(((fg & 7) << 4) | bg);
    return uint8_t(((bg & 7) << 4) | fg);
}

// The emulator's cells and cursor onto the PC's text screen.
void draw(VTerm* vt, VTermScreen* screen)
{
    bool mono = dos::video_get_mode() == 7;
    uint8_t* cells = text_screen();
    for (int row = 0; row < rows; row++)
        for (int col = 0; col < cols; col++) {
            VTermScreenCell cell;
            if (!vterm_screen_get_cell(screen, VTermPos{row, col}, &cell)) continue;
            uint8_t* at = cells + (row * cols + col) * 2;
            at[0] = cp437_of(cell.chars[0]);
            at[1] = cell_attribute(screen, cell, mono);
        }
    VTermPos cursor;
    vterm_state_get_cursorpos(vterm_obtain_state(vt), &cursor);
    dos::video_set_cursor_pos(cursor.row, cursor.col);
}

// The emulator starts with what the text screen shows, the cursor where it is,
// so that the program's output follows the DOS screen as it would in DOS.
void load_screen(VTerm* vt)
{
    const uint8_t* cells = text_screen();
    std::string text;
    for (int row = 0; row < rows; row++) {
        char move[16];
        snprintf(move, sizeof move, "\x1b[%d;1H", row + 1);
        text += move;
        int end = cols;
        while (end > 0 && (cells[(row * cols + end - 1) * 2] == ' ' || !cells[(row * cols + end - 1) * 2])) end--;
        for (int col = 0; col < end; col++) {
            char utf8[4];
            size_t n = pc::cp437_to_utf8(cells[(row * cols + col) * 2], utf8);
            text.append(utf8, n);
        }
    }
    int row, col;
    dos::video_get_cursor_pos(&row, &col);
    char move[32];
    snprintf(move, sizeof move, "\x1b[%d;%dH", row + 1, col + 1);
    text += move;
    vterm_input_write(vt, text.data(), text.size());
}

// Keys waiting in the BIOS buffer go to the program. The clock read first
// tells the PC that this program waits for keys.
void pass_keys(int master)
{
    int h, m, s, hs;
    dos::get_time(&h, &m, &s, &hs);
    uint16_t word;
    while (dos::key_peek(&word)) {
        dos::key_read();
        char bytes[8];
        if (size_t n = key_bytes(word, bytes)) write_all(master, bytes, n);
    }
}

long now_ms()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return long(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

[[noreturn]] void start_child(char* const argv[], const char* dir, char* const envp[])
{
    for (int fd = 3; fd < 1024; fd++) close(fd);
    signal(SIGINT, SIG_DFL);
    signal(SIGPIPE, SIG_DFL);
    if (chdir(dir) != 0) {
        fprintf(stderr, "dospc: cannot enter %s: %s\r\n", dir, strerror(errno));
        _exit(126);
    }
    execve(argv[0], argv, envp);
    fprintf(stderr, "dospc: cannot start %s: %s\r\n", argv[0], strerror(errno));
    _exit(127);
}

}  // namespace

void text_mode_for_terminal()
{
    int mode = dos::video_get_mode();
    if (mode != 2 && mode != 3 && mode != 7) dos::video_set_mode(3);
}

std::vector<std::string> host_environment(const std::vector<std::string>& extra)
{
    std::vector<std::string> vars;
    for (char** e = environ; *e; e++) {
        bool replaced = strncmp(*e, "DOSPC_", 6) == 0 || strncmp(*e, "TERM=", 5) == 0;
        for (const std::string& x : extra) replaced = replaced || strncmp(*e, x.c_str(), x.find('=') + 1) == 0;
        if (!replaced) vars.push_back(*e);
    }
    vars.push_back("TERM=xterm");
    vars.insert(vars.end(), extra.begin(), extra.end());
    return vars;
}

int run_on_terminal(const std::vector<std::string>& args, const char* dir, const std::vector<std::string>& env)
{
    text_mode_for_terminal();
    // Copies made before the fork: the child only calls what is safe there.
    std::vector<std::string> arg_copy = args, env_copy = env;
    std::vector<char*> argv = pointers(arg_copy), envp = pointers(env_copy);

    winsize size{};
    size.ws_row = rows;
    size.ws_col = cols;
    int master;
    pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) return -1;
    if (pid == 0) start_child(argv.data(), dir, envp.data());

    VTerm* vt = vterm_new(rows, cols);
    vterm_set_utf8(vt, 1);
    vterm_output_set_callback(vt, terminal_output, &master);
    VTermScreen* screen = vterm_obtain_screen(vt);
    static const VTermScreenCallbacks callbacks = {nullptr, nullptr, nullptr, set_property,
                                                   nullptr, nullptr, nullptr, nullptr};
    vterm_screen_set_callbacks(screen, &callbacks, nullptr);
    vterm_screen_reset(screen, 1);
    load_screen(vt);
    uint8_t shape_start, shape_end;
    dos::video_get_cursor_shape(&shape_start, &shape_end);

    g_master = master;
    void (*caller_break_handler)() = dos::set_break_handler(send_interrupt);
    int status = 0;
    bool ended = false, first = true;
    long ended_at = 0, keys_at = 0, output_at = now_ms();
    const int quiet = machine()->clock.is_virtual ? scripted_quiet_ms : quiet_ms;
    for (;;) {
        if (!ended && waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            ended_at = now_ms();
        }
        // Once the program has ended, what it wrote is read until the
        // terminal is closed or quiet (a background child may keep it open).
        if (ended && now_ms() - ended_at > drain_ms) break;
        pollfd p{master, POLLIN, 0};
        int ready = poll(&p, 1, ended ? 10 : key_poll_ms);
        bool closed = false, changed = first;
        first = false;
        if (ready > 0) {
            char buffer[4096];
            ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0) {
                vterm_input_write(vt, buffer, size_t(n));
                changed = true;
                output_at = now_ms();
            } else if (n == 0 || errno != EINTR)
                closed = true;  // EIO: every writer of the terminal is gone
        }
        if (changed) {
            draw(vt, screen);
            dos::video_set_cursor_shape(g_cursor_visible ? shape_start : 0x20, shape_end);
        }
        if (closed && !ended) {
            while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {}
            break;
        }
        if (closed) break;
        if (!ended && now_ms() - keys_at >= key_poll_ms && now_ms() - output_at >= quiet) {
            pass_keys(master);
            keys_at = now_ms();
        }
    }
    dos::set_break_handler(caller_break_handler);
    g_master = -1;
    dos::video_set_cursor_shape(shape_start, shape_end);
    close(master);
    vterm_free(vt);
    return status;
}

}  // namespace pc
