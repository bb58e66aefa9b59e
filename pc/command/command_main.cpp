// COMMAND.COM: the PC's command interpreter, a bridge to the host shell.
//   COMMAND.COM /C CMD   runs CMD with /bin/sh -c and ends with its status
//   COMMAND.COM          runs an interactive host shell until it exits
// Both run in the host directory of the current DOS drive and directory, on
// a pseudo-terminal shown on the text screen.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dos/drives.h"
#include "dospc.h"
#include "host_prompt.h"
#include "machine/machine_lock.h"
#include "machine/program_table.h"
#include "terminal/pty_terminal.h"

namespace {

constexpr const char* host_shell = "/bin/sh";

void say(const std::string& text) { dos::console_print(text.c_str()); }

// The command tail as typed: /C and the command keep their spacing and quotes.
std::string raw_tail()
{
    char tail[128] = "";
    pc::Machine* m = pc::machine();
    pc::MachineLock lock(m);
    pc::read_psp_tail(m, pc::current_psp(), tail);
    return tail;
}

// "C:\DIR" of the current drive and directory.
std::string dos_directory()
{
    char dir[64] = "";
    dos::get_current_dir(0, dir);
    return std::string(1, char('A' + dos::get_drive())) + ":\\" + dir;
}

// The command after /C; one wholly quoted command loses its quotes, as the
// PC's own command line quotes an argument with spaces.
std::string command_after_switch(const std::string& rest)
{
    size_t start = rest.find_first_not_of(" \t");
    if (start == std::string::npos) return "";
    size_t end = rest.find_last_not_of(" \t");
    std::string command = rest.substr(start, end - start + 1);
    if (command.size() >= 2 && command.front() == '"' && command.back() == '"' &&
        command.find('"', 1) == command.size() - 1)
        command = command.substr(1, command.size() - 2);
    return command;
}

// The shell's status as a host shell reports it: 128 + the signal for one killed.
int exit_status_of(int status)
{
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return (128 + WTERMSIG(status)) & 0xFF;
    return 255;
}

// A start-up file for the interactive shell that sets its prompt: shells
// set their own prompt over an inherited PS1, but read the file named by ENV.
std::string write_prompt_file(const std::string& ps1)
{
    char path[] = "/tmp/dospc-prompt-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return "";
    std::string text;
    if (const char* user_env = getenv("ENV"); user_env && *user_env)
        text += ". " + command::shell_quote(user_env) + "\n";
    text += "PS1=" + command::shell_quote(ps1) + "\n";
    bool ok = write(fd, text.data(), text.size()) == ssize_t(text.size());
    close(fd);
    if (!ok) {
        unlink(path);
        return "";
    }
    return path;
}

}  // namespace

int main(int argc, char** argv)
{
    dos::attach(&argc, &argv);
    std::string tail = raw_tail();
    size_t at = tail.find_first_not_of(" \t");
    bool one_command =
        at != std::string::npos && tail[at] == '/' && at + 1 < tail.size() && (tail[at + 1] | 0x20) == 'c';
    if (at != std::string::npos && !one_command) {
        say("Usage: COMMAND.COM [/C command]\n");
        dos::exit_program(1);
    }

    pc::Located here;
    if (int err = pc::locate(".", false, false, false, &here)) {
        say("COMMAND.COM: the current drive cannot be read (DOS error " + std::to_string(err) + ")\n");
        dos::exit_program(1);
    }
    pc::text_mode_for_terminal();

    std::string dos_dir = dos_directory();
    const char* prompt = dos::get_env("PROMPT");
    std::string ps1 = command::ps1_literal(command::expand_prompt(prompt ? prompt : "$n$g", dos_dir));
    std::vector<std::string> extra = {"PS1=" + ps1};
    std::vector<std::string> args;
    std::string prompt_file;
    if (one_command) {
        args = {host_shell, "-c", command_after_switch(tail.substr(at + 2))};
    } else {
        prompt_file = write_prompt_file(ps1);
        if (!prompt_file.empty()) extra.push_back("ENV=" + prompt_file);
        args = {host_shell, "-i"};
        // The interactive prompt starts on a line of its own, as DOS shows it.
        int row, col;
        dos::video_get_cursor_pos(&row, &col);
        if (col) say("\n");
    }
    int status = pc::run_on_terminal(args, here.dir.c_str(), pc::host_environment(extra));
    if (!prompt_file.empty()) unlink(prompt_file.c_str());
    if (status < 0) {
        say(std::string("COMMAND.COM: no terminal for the host shell: ") + strerror(errno) + "\n");
        dos::exit_program(1);
    }
    dos::exit_program(exit_status_of(status));
}
