// dospc: boots the PC, starts the first DOS program and runs the front end
// until that program ends; ends with its exit status.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bios/boot.h"
#include "bios/teletype.h"
#include "dos/command_tail.h"
#include "dos/mount_drive.h"
#include "dos/program.h"
#include "dospc.h"
#include "frontend/frontend.h"
#include "machine/dos_memory.h"
#include "machine/machine_lock.h"
#include "machine/program_table.h"
#include "machine/rescue.h"
#include "printer/printer_loader.h"

// Runs one DOS program on a virtual PC, from command line to exit status. The options are parsed
// first; then the printer sink is opened, because its descriptor is part of the boot options the
// machine is created from. Drives are mounted and the start directory set before the program is
// looked up and the prompt drawn. The program then runs as a child process while a front end
// serves it, and the shutdown steps follow in a fixed order. A setup error ends the process
// through fail, and the signal handler shares g_end_signal and g_child with main.
extern char** environ;

namespace {

// Also the status of setup errors that fail reports, such as an unmountable drive, not just of a
// bad command line.
constexpr int status_usage = 2;

constexpr char usage[] =
    "usage: dospc [--headless] [--script FILE] [--drive X=DIR[,ro|,removable]]... [--cwd C:\\DIR]\n"
    "             [--env NAME=VALUE]... [--memory KB] [--clock real|virtual] [--time HH:MM:SS]\n"
    "             [--printer FILE|--printer-cmd CMD] [--printer-status BYTE] [--scale N]\n"
    "             [--printer-pdf FILE.pdf|DIR] [--printer-queue[=NAME]] [--paper a4|letter|fanfold]\n"
    "             [--quit-key KEY] [--screenshot FILE.png] [--text-dump FILE]\n"
    "             PROGRAM [DOS arguments]\n"
    "       dospc --help | --version\n";

// Printed straight after the usage text, hence the blank line at its start.
constexpr char help[] =
    "\n"
    "Boots a small virtual PC, runs the DOS program PROGRAM on it and ends with its exit status.\n"
    "\n"
    "  --headless             no window; the virtual clock; a --script feeds the keyboard\n"
    "  --script FILE          the headless script of keys, waits and snapshots\n"
    "  --drive X=DIR[,FLAG]   mount DIR as drive X (ro: write-protected, removable)\n"
    "  --cwd C:\\DIR           the current drive and directory at start (default C:\\)\n"
    "  --env NAME=VALUE       set a variable of the DOS environment (empty VALUE removes it)\n"
    "  --memory KB            conventional memory, 64 to 640 (default 640)\n"
    "  --clock real|virtual   the host's time or the virtual clock\n"
    "  --time HH:MM:SS        the time of day at start\n"
    "  --printer FILE         the printer port writes to FILE\n"
    "  --printer-cmd CMD      the printer port pipes into sh -c CMD\n"
    "  --printer-status BYTE  the printer's status at start (0x90 ready)\n"
    "  --printer-pdf FILE.pdf|DIR  the virtual printer writes each job as PDF\n"
    "  --printer-queue[=NAME] the virtual printer hands each job to the print queue\n"
    "  --paper a4|letter|fanfold   the virtual printer's paper (default a4)\n"
    "  --scale N              the window's scale, 1 to 8 (default 2)\n"
    "  --quit-key KEY         the key typed when the window is closed\n"
    "  --screenshot FILE.png  save the last screen as PNG\n"
    "  --text-dump FILE       save the last 80x25 text screen as UTF-8\n"
    "  --help, --version      show this help or the version and end\n"
    "\n"
    "C: is the current directory and Z: the directory of dospc unless --drive says otherwise;\n"
    "the DOS environment is COMSPEC=Z:\\COMMAND.COM, PATH=Z:\\, PROMPT=$p$g. See dospc(1).\n";

// A host directory under a DOS drive letter. The letter is upper case, since mount_drives compares
// letters exactly, and the flags start from drive_mounted.
struct Mount {
    char letter;
    std::string dir;
    uint8_t flags;
};

// The parsed command line. The plain char pointers point into argv rather than to copies, so argv
// must stay unchanged while this is in use.
struct Options {
    bool headless = false;
    // Null when --clock is not given; the choice then follows headless.
    const char* clock = nullptr;
    const char* cwd = nullptr;
    const char* printer_file = nullptr;
    const char* printer_cmd = nullptr;
    pc::VirtualPrinterOptions virtual_printer;
    bool virtual_printer_on = false;
    std::vector<Mount> mounts;
    std::vector<std::string> variables;  // NAME=VALUE for the DOS environment
    pc::BootOptions boot;
    pc::FrontendOptions frontend;
    int program_arg = 0;  // index of PROGRAM in argv
};

// SIGTERM and SIGHUP end the programs of the run at once; their unsaved
// texts are rescued before dospc ends by the same signal.
volatile sig_atomic_t g_end_signal = 0;
// Stays -1 until the first program has started. The handler must test for that: negating -1 would
// aim the kill at process 1, and using it as it is would aim at every process the user may signal.
volatile pid_t g_child = -1;

// Runs as a signal handler, so it only stores a flag and calls kill, which is allowed there. It
// does not end dospc: the front end returns once the child is gone, and main goes on to rescue
// texts and finish the printing. The group is killed first, then the child by its own number,
// which reaches it even when no such group exists.
void end_programs(int signal)
{
    g_end_signal = signal;
    if (g_child > 0) {
        kill(-g_child, SIGKILL);
        kill(g_child, SIGKILL);
    }
}

void catch_end_signals()
{
    struct sigaction sa {};
    sa.sa_handler = end_programs;
    // Restartable system calls that the signal interrupts carry on instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
}

// The texts of every program that did not end through exit_program.
void rescue_texts(pc::Machine* m)
{
    pc::MachineLock lock(m);
    for (int i = 0; i < m->program_count; i++) pc::rescue_program_texts(m, &m->programs[i]);
}

// The format must hold exactly one %s, filled by the second argument. Callers with a fixed message
// pass "%s" as the format and the message as the argument.
[[noreturn]] void fail(const char* fmt, const char* what)
{
    fprintf(stderr, "dospc: ");
    fprintf(stderr, fmt, what);
    fprintf(stderr, "\n");
    exit(status_usage);
}

// Base 0 lets the user write 0x90 or 144 alike, and a leading zero means octal, so 010 is 8. An
// empty text or trailing characters, as in 12x, are refused. A number too large for long comes
// back from strtol as the nearest limit and so falls outside the callers' ranges. The output is
// written only on success.
bool parse_number(const char* text, long low, long high, long* out)
{
    char* end;
    long v = strtol(text, &end, 0);
    if (!*text || *end || v < low || v > high) return false;
    *out = v;
    return true;
}

// The extra %c catches anything after the seconds: 12:30:00x converts four items instead of three
// and is refused. 01:02:03 gives 3723 seconds.
bool parse_time(const char* text, uint32_t* seconds)
{
    unsigned h, m, s;
    char extra;
    if (sscanf(text, "%u:%u:%u%c", &h, &m, &s, &extra) != 3 || h > 23 || m > 59 || s > 59) return false;
    *seconds = h * 3600 + m * 60 + s;
    return true;
}

Mount parse_drive(const char* text)
{
    // The tests run left to right and stop at the first that fails, so a short or empty text is
    // not read past its terminating zero.
    if (!((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z')) || text[1] != '=' || !text[2])
        fail("--drive needs X=DIR[,ro|,removable], not \"%s\"", text);
    // Clearing bit 0x20 turns a lower-case ASCII letter into upper case, so c and C name the same
    // drive.
    Mount mount{char(text[0] & ~0x20), text + 2, pc::drive_mounted};
    // Only a known flag after the last comma is a flag: a directory's own name may hold commas.
    size_t comma = mount.dir.rfind(',');
    // One flag at most is taken: D=/a,b,ro mounts /a,b write-protected, while D=/a,b keeps the
    // whole text as the directory.
    if (comma != std::string::npos) {
        std::string flag = mount.dir.substr(comma + 1);
        uint8_t bit = flag == "ro" ? pc::drive_read_only : flag == "removable" ? pc::drive_removable : 0;
        if (bit) {
            mount.flags |= bit;
            mount.dir.resize(comma);
        }
    }
    return mount;
}

// Reads options up to the first argument that does not begin with two dashes; that one is PROGRAM,
// and whatever follows belongs to the DOS program even if it looks like an option. Bad input does
// not return from here but exits.
Options parse_options(int argc, char** argv)
{
    Options o;
    // Set before the loop so that --paper can replace it.
    pc::paper_by_name("a4", &o.virtual_printer.paper);
    int i = 1;
    for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; i++) {
        std::string name = argv[i];
        // A bare double dash ends the options, so a program name may itself begin with dashes.
        if (name == "--") {
            i++;
            break;
        }
        // Only the first equals sign separates option and value: --env=A=B gives the name --env
        // and the value A=B.
        const char* value = nullptr;
        size_t eq = name.find('=');
        if (eq != std::string::npos) {
            value = argv[i] + eq + 1;
            name.resize(eq);
        }
        if (name == "--headless") {
            o.headless = true;
            continue;
        }
        if (name == "--help") {
            fputs(usage, stdout);
            fputs(help, stdout);
            exit(0);
        }
        if (name == "--version") {
            puts("dospc " KEVO_VERSION);
            exit(0);
        }
        // The print queue's name is optional, so it comes only with "=".
        if (name == "--printer-queue") {
            o.virtual_printer.queue = o.virtual_printer_on = true;
            o.virtual_printer.queue_name = value ? value : "";
            continue;
        }
        static constexpr const char* with_value[] = {"--script",      "--drive",          "--cwd",         "--env",
                                                     "--memory",      "--clock",          "--time",        "--printer",
                                                     "--printer-cmd", "--printer-status", "--scale",       "--quit-key",
                                                     "--screenshot",  "--text-dump",      "--printer-pdf", "--paper"};
        bool known = false;
        for (const char* v : with_value) known = known || name == v;
        if (!known) fail("unknown option %s (see dospc --help)", name.c_str());
        // Without an equals sign the next argument is the value, whatever it looks like, and i
        // moves past it so the loop does not read it as an option.
        if (!value) {
            if (i + 1 >= argc) fail("%s needs a value", name.c_str());
            value = argv[++i];
        }
        long n;
        if (name == "--script")
            o.frontend.script = value;
        else if (name == "--drive")
            o.mounts.push_back(parse_drive(value));
        else if (name == "--cwd")
            o.cwd = value;
        else if (name == "--env") {
            // Refuses a missing equals sign and an empty name. set_variable relies on the sign
            // being there when it splits the text.
            const char* eq = strchr(value, '=');
            if (!eq || eq == value) fail("--env needs NAME=VALUE, not \"%s\"", value);
            o.variables.push_back(value);
        } else if (name == "--memory") {
            if (!parse_number(value, 64, 640, &n)) fail("--memory takes 64 to 640 (KB), not \"%s\"", value);
            o.boot.memory_kb = uint32_t(n);
        } else if (name == "--clock") {
            if (strcmp(value, "real") != 0 && strcmp(value, "virtual") != 0)
                fail("--clock is real or virtual, not \"%s\"", value);
            o.clock = value;
        } else if (name == "--time") {
            if (!parse_time(value, &o.boot.start_seconds)) fail("--time takes HH:MM:SS, not \"%s\"", value);
            o.boot.start_given = true;
        } else if (name == "--printer")
            o.printer_file = value;
        else if (name == "--printer-cmd")
            o.printer_cmd = value;
        else if (name == "--printer-pdf") {
            o.virtual_printer.pdf = value;
            o.virtual_printer_on = true;
        } else if (name == "--paper") {
            if (!pc::paper_by_name(value, &o.virtual_printer.paper))
                fail("--paper is a4, letter or fanfold, not \"%s\"", value);
        } else if (name == "--printer-status") {
            if (!parse_number(value, 0, 255, &n))
                fail("--printer-status takes a byte (0 to 255, 0x90 ready), not \"%s\"", value);
            o.boot.printer_status = uint8_t(n);
        } else if (name == "--scale") {
            if (!parse_number(value, 1, 8, &n)) fail("--scale takes 1 to 8, not \"%s\"", value);
            o.frontend.scale = int(n);
        } else if (name == "--quit-key") {
            // The call needs somewhere to put the shift flags, but only the key word is kept. Lock
            // keys and Ctrl-Break are refused too, as they have no word to type.
            uint8_t flags;
            if (pc::key_from_name(value, &o.frontend.quit_key, &flags) != pc::key_is_word)
                fail("--quit-key: unknown key name \"%s\"", value);
        } else if (name == "--screenshot")
            o.frontend.screenshot = value;
        else if (name == "--text-dump")
            o.frontend.text_dump = value;
    }
    if (i >= argc) {
        fputs(usage, stderr);
        exit(status_usage);
    }
    if (o.printer_file && o.printer_cmd) fail("%s", "--printer and --printer-cmd exclude each other");
    if (o.virtual_printer_on && (o.printer_file || o.printer_cmd))
        fail("%s", "--printer-pdf and --printer-queue exclude --printer and --printer-cmd");
    o.program_arg = i;
    o.boot.headless = o.headless;
    // An explicit --clock wins; otherwise a headless run gets the virtual clock and a window the
    // real one.
    o.boot.virtual_clock = o.clock ? strcmp(o.clock, "virtual") == 0 : o.headless;
    return o;
}

// Sets NAME=VALUE in a DOS environment block (NAME upper-cased; an empty VALUE
// removes it), keeping the order of the others.
void set_variable(char* env, const std::string& assignment)
{
    std::string name = assignment.substr(0, assignment.find('='));
    for (char& c : name) c = char(toupper(uint8_t(c)));
    // Upper-casing keeps the length, so the name's size still locates the value in the original
    // text.
    std::string value = assignment.substr(name.size() + 1);
    std::vector<std::string> entries;
    // The block is a run of zero-terminated strings ended by an empty one. The comparison includes
    // the equals sign, so setting PATH leaves PATHX alone. The old entry is dropped here, and a
    // new value goes to the end.
    for (const char* e = env; *e; e += strlen(e) + 1)
        if (strncmp(e, (name + '=').c_str(), name.size() + 1) != 0) entries.push_back(e);
    if (!value.empty()) entries.push_back(name + '=' + value);
    std::string block;
    for (const std::string& e : entries) block += e + '\0';
    // The extra byte is the empty string that closes the block. An added PATH=C:\BIN takes 12
    // bytes, 11 characters and its zero.
    if (block.size() + 1 > size_t(pc::env_size))
        fail("--env: the DOS environment is full at \"%s\"", assignment.c_str());
    // Clearing the whole block first supplies that closing zero and removes the remains of a
    // longer earlier content.
    memset(env, 0, pc::env_size);
    memcpy(env, block.data(), block.size());
}

// The printer port's sink: a file, or a pipe into `sh -c CMD`.
int open_printer(const Options& o, pid_t* command)
{
    *command = -1;
    // The three kinds of sink exclude each other, which parse_options has already checked. With
    // none chosen the result is -1, and main then has no descriptor to close.
    if (o.virtual_printer_on) {
        std::string error;
        int fd = pc::load_virtual_printer(o.virtual_printer, &error);
        if (fd < 0) fail("%s", error.c_str());
        return fd;
    }
    if (o.printer_file) {
        int fd = open(o.printer_file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) fail("cannot open the printer file %s", o.printer_file);
        return fd;
    }
    if (!o.printer_cmd) return -1;
    int p[2];
    if (pipe(p) != 0) fail("%s", "cannot make the printer pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The command reads the pipe as its standard input. It must also close its copy of the write
    // end, or it would hold the pipe open itself and never see the end of the data.
    posix_spawn_file_actions_adddup2(&actions, p[0], 0);
    posix_spawn_file_actions_addclose(&actions, p[0]);
    posix_spawn_file_actions_addclose(&actions, p[1]);
    char sh[] = "sh", c[] = "-c";
    char* argv[] = {sh, c, const_cast<char*>(o.printer_cmd), nullptr};
    if (posix_spawn(command, "/bin/sh", &actions, nullptr, argv, environ) != 0)
        fail("cannot start the printer command %s", o.printer_cmd);
    posix_spawn_file_actions_destroy(&actions);
    // Only the command reads the pipe, so the parent keeps just the write end, which becomes the
    // printer port's descriptor.
    close(p[0]);
    return p[1];
}

// The host directory that holds the dospc executable, used as the default for Z:. /usr/bin/dospc
// gives /usr/bin, and /dospc keeps its slash and gives /. When the link cannot be read, the
// current directory stands in.
std::string program_directory()
{
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    // readlink does not terminate its result; the size passed to it left room for this zero.
    path[n] = 0;
    char* slash = strrchr(path, '/');
    if (slash) *(slash == path ? slash + 1 : slash) = 0;
    return path;
}

void mount_drives(const Options& o)
{
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) fail("%s", "cannot read the current directory");
    std::vector<Mount> mounts = {{'C', cwd, pc::drive_mounted}, {'Z', program_directory(), pc::drive_mounted}};
    for (const Mount& m : o.mounts) {
        bool replaced = false;
        // A drive given by the user takes the place of a default or earlier one with the same
        // letter, so the last --drive for a letter counts.
        for (Mount& d : mounts)
            if (d.letter == m.letter) {
                d = m;
                replaced = true;
            }
        if (!replaced) mounts.push_back(m);
    }
    char error[300];
    for (const Mount& m : mounts)
        if (pc::mount_drive(m.letter, m.dir.c_str(), m.flags, error, sizeof error) != 0) fail("%s", error);
    if (o.cwd) {
        const char* dir = o.cwd;
        int count;
        if (dir[0] && dir[1] == ':') {
            // Drives count from A as 0, so D: is 3. The current drive is read back to confirm the
            // switch, and the count is not used.
            if (dos::set_drive((dir[0] & ~0x20) - 'A', &count) != 0 || dos::get_drive() != (dir[0] & ~0x20) - 'A')
                fail("--cwd: no drive %s", dir);
        }
        if (dos::change_dir(dir) != 0) fail("--cwd: no directory %s", dir);
    }
}

// The DOS screen the program starts on: the prompt and the command typed.
void draw_prompt(pc::Machine* m, int argc, char** argv, int program_arg)
{
    char dir[64] = "";
    dos::get_current_dir(0, dir);
    // The letter, colon and root backslash are added in front of the directory: WORK on drive C
    // shows as C:\WORK> before the command.
    std::string line(1, char('A' + dos::get_drive()));
    line += ":\\";
    line += dir;
    line += '>';
    line += argv[program_arg];
    if (program_arg + 1 < argc) {
        line += ' ';
        line += pc::join_command_tail(argc - program_arg - 1, argv + program_arg + 1);
    }
    line += "\r\n";
    pc::MachineLock lock(m);
    for (char c : line) pc::teletype_put(m, uint8_t(c));
}

}  // namespace

int main(int argc, char** argv)
{
    Options o = parse_options(argc, argv);
    pid_t printer_command;
    o.boot.printer_fd = open_printer(o, &printer_command);
    char error[300];
    pc::Machine* m = pc::create_machine(o.boot, error, sizeof error);
    if (!m) fail("%s", error);
    mount_drives(o);

    std::string tail = pc::join_command_tail(argc - o.program_arg - 1, argv + o.program_arg + 1);
    char env[pc::env_size];
    pc::default_environment(env);
    // Applied in command-line order on top of the defaults, so a later --env for the same name
    // wins.
    for (const std::string& v : o.variables) set_variable(env, v);
    pc::FoundProgram found;
    if (pc::resolve_program(argv[o.program_arg], "Z:\\", &found) != 0)
        fail("no DOS program %s (looked in the current directory, then Z:\\)", argv[o.program_arg]);
    draw_prompt(m, argc, argv, o.program_arg);
    // The first key the program wants is already the script's to give.
    if (o.headless && o.frontend.script) m->script.active = 1;
    pid_t child;
    int index;
    // Installed before the program starts, so that a signal during the start is recorded rather
    // than ending dospc with a child left running.
    catch_end_signals();
    int err = pc::start_program(m, found, tail.c_str(), env, true, &child, &index);
    if (err == 1) fail("the DOS command tail is longer than 126 characters: %s", tail.c_str());
    if (err != 0) fail("cannot run %s: not a program of this PC", found.dos_path);
    g_child = child;
    // A signal that came before g_child was set found no child to kill and only left its number;
    // this repeats the handler's work now that the child is known.
    if (g_end_signal) end_programs(g_end_signal);

    int status = o.headless ? pc::run_headless(m, o.frontend, child) : pc::run_window(m, o.frontend, child);
    rescue_texts(m);
    // The port is closed and the last print job finished before a caught signal ends the PC.
    if (o.boot.printer_fd >= 0) close(o.boot.printer_fd);
    pc::unload_virtual_printer();
    if (g_end_signal) {
        // With the default action back in place, raising the signal ends dospc by it, so the
        // parent process sees a death by signal and not an exit status. The steps below are then
        // not reached.
        signal(g_end_signal, SIG_DFL);
        raise(g_end_signal);
    }
    // The inner block releases the machine lock before a damaged chain is reported.
    int chain;
    {
        pc::MachineLock lock(m);
        chain = pc::mem_check(m);
    }
    if (chain) pc::stop_on_damaged_chain(found.dos_path);
    // Waiting comes after the port is closed, because a command that reads to the end of its input
    // would otherwise not finish. Its own exit status is not used.
    if (printer_command > 0)
        while (waitpid(printer_command, nullptr, 0) == -1 && errno == EINTR) {}
    return status;
}
