// The headless script parser and the key names. Any text either parses or
// is refused with "NAME:LINE: ..." naming a line of the text; every parsed
// key step names keys that exist and fit the keyboard buffer, every typed
// character has a key. Each line is also tried as a key name: a name that is
// a key gives a BIOS word, and its lock form agrees when no lock is on.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frontend/frontend.h"
#include "frontend/headless/script.h"

namespace {

void fail(const char* what, const std::string& text)
{
    fprintf(stderr, "script: %s: \"%s\"\n", what, text.c_str());
    abort();
}

int line_count(const std::string& text)
{
    int n = 1;
    for (char c : text) n += c == '\n';
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    if (text.find('\0') != std::string::npos) return 0;
    pc::Script script;
    char error[512] = "";
    int ok = pc::parse_script_text(text.c_str(), "fuzz.script", "/nonexistent", &script, error, sizeof error);
    if (!ok) {
        int line = 0;
        if (sscanf(error, "fuzz.script:%d:", &line) != 1 || line < 1 || line > line_count(text))
            fail("refusal names no line of the text", error);
    } else {
        for (const pc::ScriptStep& s : script.steps) {
            if (s.line < 1 || s.line > line_count(text)) fail("step outside the text", text);
            if (s.kind == pc::step_keys) {
                if (s.keys.empty() || s.keys.size() >= size_t(pc::keybuf_words)) fail("key step size", text);
                for (const std::string& k : s.keys) {
                    uint16_t word;
                    uint8_t flags;
                    if (pc::key_from_name(k.c_str(), &word, &flags) == pc::key_unknown) fail("unknown key accepted", k);
                }
            } else if (s.kind == pc::step_type) {
                uint16_t word;
                uint8_t flags;
                if (!pc::key_from_char(s.typed, &word, &flags)) fail("untypable character accepted", text);
            } else if (s.kind == pc::step_door || s.kind == pc::step_full || s.kind == pc::step_io_error) {
                if (s.drive < 'A' || s.drive > 'Z') fail("drive letter", text);
            }
        }
    }
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string name = text.substr(at, end - at);
        uint16_t word = 0, locked_word = 0;
        uint8_t flags = 0, locked_flags = 0;
        int kind = pc::key_from_name(name.c_str(), &word, &flags);
        int locked = pc::key_from_name_locked(name.c_str(), 0, &locked_word, &locked_flags);
        if (kind < pc::key_unknown || kind > pc::key_is_break) fail("key kind", name);
        if (kind != locked || (kind == pc::key_is_word && (word != locked_word || flags != locked_flags)))
            fail("lock form differs with no lock on", name);
        if (kind == pc::key_is_word && word == 0) fail("a key without a word", name);
        at = end + 1;
    }
    return 0;
}
