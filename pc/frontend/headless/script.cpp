// Parsing of headless scripts. Every line is checked before the run starts, so
// a typing mistake is reported with its line instead of midway through a test.
#include "frontend/headless/script.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <errno.h>

#include "frontend/frontend.h"

namespace pc {

namespace {

// Turns script text into a list of steps and stops at the first malformed line. A script file is
// read whole, cut into lines, and each line is matched against the commands, which append zero or
// more steps. One LineParser goes through all the lines with the name, the line number and the
// caller's error buffer, so that each message gets its place. After a failure the steps parsed so
// far stay in the script, so callers must go by the return value.
struct LineParser {
    const char* name;
    int line;
    char* error;
    size_t error_size;

    // Returns 0 so that a caller can report and fail in one statement. snprintf gives the length
    // the prefix wanted, not what fitted, so the message is added only when the prefix left room
    // for it.
    int fail(const char* format, ...)
    {
        int n = std::snprintf(error, error_size, "%s:%d: ", name, line);
        va_list args;
        va_start(args, format);
        if (n >= 0 && size_t(n) < error_size) std::vsnprintf(error + n, error_size - n, format, args);
        va_end(args);
        return 0;
    }
};

// Words of a line; a word that starts with '#' begins a comment.
std::vector<std::string> split_words(const std::string& line)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        // A '#' inside a word stays: "snap a#1.png # first" gives "snap" and "a#1.png".
        if (i >= line.size() || line[i] == '#') break;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Base 0 lets the prefix choose the radix: "0x10" is 16 and "010" is 8. Signs are refused
// beforehand because strtoull accepts a minus and wraps the value round.
bool parse_number(const std::string& s, uint32_t max, uint32_t* value)
{
    if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    // strtoull sets errno on overflow but does not clear it on success.
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(s.c_str(), &end, 0);
    if (errno || *end || v > max) return false;
    *value = uint32_t(v);
    return true;
}

// "a", "A" and "a:" all store 'A'; "AB" is refused.
bool parse_drive(const std::string& s, char* drive)
{
    if (s.empty() || s.size() > 2 || (s.size() == 2 && s[1] != ':')) return false;
    char c = s[0];
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') return false;
    *drive = c;
    return true;
}

std::string full_path(const std::string& path, const char* base_dir)
{
    if (path[0] == '/' || !base_dir || !*base_dir) return path;
    return std::string(base_dir) + "/" + path;
}

int parse_line(LineParser& p, const std::string& line, const char* base_dir, Script* script)
{
    // `type` takes the rest of the line as it stands, spaces and '#' included.
    size_t lead = line.find_first_not_of(" \t");
    // The word must end here, so "typed x" is not taken for `type` and fails later as an unknown
    // command. compare() stops at the end of a short line.
    if (lead != std::string::npos && line.compare(lead, 4, "type") == 0 &&
        (line.size() == lead + 4 || line[lead + 4] == ' ' || line[lead + 4] == '\t')) {
        // Only the one blank after the word is dropped: "type  a" with two blanks types a space
        // and then "a".
        std::string text = line.size() > lead + 5 ? line.substr(lead + 5) : "";
        if (text.empty()) return p.fail("type needs a text");
        // Each character becomes a step of its own, all with the same line number. The lookup only
        // proves that a key exists; its word and flags are dropped.
        for (char c : text) {
            uint16_t word;
            uint8_t flags;
            if (!key_from_char(c, &word, &flags))
                return p.fail("cannot type character 0x%02X on a US keyboard", uint8_t(c));
            ScriptStep step;
            step.kind = step_type;
            step.line = p.line;
            step.typed = c;
            script->steps.push_back(step);
        }
        return 1;
    }
    // `clipboard` takes the rest of the line too; "\n" in it is a line end, "\\" a backslash.
    if (lead != std::string::npos && line.compare(lead, 9, "clipboard") == 0 &&
        (line.size() == lead + 9 || line[lead + 9] == ' ' || line[lead + 9] == '\t')) {
        ScriptStep step;
        step.kind = step_clipboard;
        step.line = p.line;
        // Unlike `type`, an empty text is accepted and sets an empty clipboard.
        const std::string given = line.size() > lead + 10 ? line.substr(lead + 10) : "";
        for (size_t i = 0; i < given.size(); ++i) {
            // Stepping past the escaped character keeps a doubled backslash from escaping what
            // follows: C:\\new gives C:\new, while C:\new breaks the line before "ew". Any other
            // backslash stays as it is.
            if (given[i] == '\\' && i + 1 < given.size() && (given[i + 1] == 'n' || given[i + 1] == '\\')) {
                step.text += given[++i] == 'n' ? '\n' : '\\';
                continue;
            }
            step.text += given[i];
        }
        script->steps.push_back(step);
        return 1;
    }
    std::vector<std::string> w = split_words(line);
    if (w.empty()) return 1;
    const std::string& cmd = w[0];
    ScriptStep step;
    step.line = p.line;
    // w counts the command itself, hence n + 1. The message is already written when this returns
    // false, so callers just return 0.
    auto want_args = [&](size_t n, const char* usage) {
        if (w.size() != n + 1) {
            p.fail("usage: %s", usage);
            return false;
        }
        return true;
    };
    if (cmd == "key") {
        if (w.size() < 2) return p.fail("key needs at least one key name");
        int words = 0;
        for (size_t i = 1; i < w.size(); ++i) {
            uint16_t word;
            uint8_t flags;
            int kind = key_from_name(w[i].c_str(), &word, &flags);
            if (kind == key_unknown) return p.fail("unknown key name \"%s\"", w[i].c_str());
            // Only keys that put a word into the buffer count; lock keys and Ctrl-Break do not.
            if (kind == key_is_word && ++words > keybuf_words - 1)
                return p.fail("more keys than the keyboard buffer holds (%d)", keybuf_words - 1);
            // The name is kept, not the word found, so running the step needs a second lookup.
            step.keys.push_back(w[i]);
        }
    } else if (cmd == "wait") {
        step.kind = step_wait;
        if (!want_args(1, "wait MS")) return 0;
        // The limit is 24 hours.
        if (!parse_number(w[1], 86400000, &step.number))
            return p.fail("wait needs milliseconds, not \"%s\"", w[1].c_str());
    } else if (cmd == "snap" || cmd == "text" || cmd == "tones" || cmd == "clipboard-save") {
        step.kind = cmd == "snap"    ? step_snap
                    : cmd == "text"  ? step_text
                    : cmd == "tones" ? step_tones
                                     : step_clipboard_save;
        if (!want_args(1, (cmd + " FILE").c_str())) return 0;
        step.path = full_path(w[1], base_dir);
    } else if (cmd == "door") {
        step.kind = step_door;
        if (!want_args(2, "door X open|closed")) return 0;
        if (!parse_drive(w[1], &step.drive)) return p.fail("\"%s\" is no drive letter", w[1].c_str());
        if (w[2] != "open" && w[2] != "closed") return p.fail("door %s: say open or closed", w[1].c_str());
        step.on = w[2] == "open";
    } else if (cmd == "full" || cmd == "ioerror") {
        step.kind = cmd == "full" ? step_full : step_io_error;
        if (!want_args(2, (cmd + " X on|off").c_str())) return 0;
        if (!parse_drive(w[1], &step.drive)) return p.fail("\"%s\" is no drive letter", w[1].c_str());
        if (w[2] != "on" && w[2] != "off") return p.fail("%s %s: say on or off", cmd.c_str(), w[1].c_str());
        step.on = w[2] == "on";
    } else if (cmd == "printer") {
        step.kind = step_printer;
        if (!want_args(1, "printer STATUS")) return 0;
        if (!parse_number(w[1], 255, &step.number))
            return p.fail("printer status must be a byte, not \"%s\"", w[1].c_str());
    } else {
        return p.fail("unknown command \"%s\"", cmd.c_str());
    }
    script->steps.push_back(step);
    return 1;
}

}  // namespace

int parse_script_text(const char* text, const char* name, const char* base_dir, Script* script, char* error,
                      size_t error_size)
{
    script->steps.clear();
    LineParser p{name, 0, error, error_size};
    const char* s = text;
    while (*s) {
        const char* end = std::strchr(s, '\n');
        size_t len = end ? size_t(end - s) : std::strlen(s);
        std::string line(s, len);
        // Without this, the '\r' of a CRLF line would stick to the last word or count as a
        // character to type.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ++p.line;
        if (!parse_line(p, line, base_dir, script)) return 0;
        s += len + (end ? 1 : 0);
    }
    return 1;
}

int parse_script(const char* path, const char* base_dir, Script* script, char* error, size_t error_size)
{
    FILE* f = std::fopen(path, "rb");
    if (!f) {
        std::snprintf(error, error_size, "%s: %s", path, std::strerror(errno));
        return 0;
    }
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
    // The parser takes a C string and would silently stop at the first NUL, dropping the rest of
    // the script, so such a file is refused.
    if (text.find('\0') != std::string::npos) {
        std::snprintf(error, error_size, "%s: not a text file", path);
        return 0;
    }
    return parse_script_text(text.c_str(), path, base_dir, script, error, error_size);
}

}  // namespace pc
