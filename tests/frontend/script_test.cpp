// Parsing of headless scripts: the steps a script makes, and the line a mistake is on.
#include <gtest/gtest.h>

#include <string>

#include "frontend/headless/script.h"

namespace {

using pc::Script;

// The parser turns script text into a list of steps and returns 1, or returns 0 and leaves a
// message of the form file:line: reason. Most tests hand it text directly, with t.txt or s.txt as
// the name for messages and /base as the directory for relative paths, then compare the steps or
// the message; the last one goes through a file path instead.
TEST(ParseScript, MakesOneStepPerLineAndPerTypedKey)
{
    const char* text =
        "# a comment line\n"
        "key Alt-X Enter   # trailing comment\n"
        "\n"
        "type a #b\r\n"
        "wait 1500\n"
        "snap shots/one.png\n"
        "text /tmp/abs.txt\n"
        "tones tones.log\n"
        "door a: open\n"
        "full C on\n"
        "ioerror c off\n"
        "printer 0x10\n";
    Script s;
    char error[256] = "";
    ASSERT_EQ(pc::parse_script_text(text, "t.txt", "/base", &s, error, sizeof error), 1) << error;
    // One for key, four for the characters of `a #b`, and one for each of the eight lines from
    // wait to printer. Comment and blank lines make no step but still count in the line numbers,
    // and the \r is not typed.
    ASSERT_EQ(s.steps.size(), 13u);
    EXPECT_EQ(s.steps[0].kind, pc::step_keys);
    EXPECT_EQ(s.steps[0].line, 2);
    EXPECT_EQ(s.steps[0].keys, (std::vector<std::string>{"Alt-X", "Enter"}));
    std::string typed;
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(s.steps[i].kind, pc::step_type);
        EXPECT_EQ(s.steps[i].line, 4);
        typed += s.steps[i].typed;
    }
    EXPECT_EQ(typed, "a #b");  // type takes the rest of the line, '#' included
    EXPECT_EQ(s.steps[5].kind, pc::step_wait);
    EXPECT_EQ(s.steps[5].number, 1500u);
    EXPECT_EQ(s.steps[6].path, "/base/shots/one.png");
    // An absolute path stays as it is; the relative ones get /base in front.
    EXPECT_EQ(s.steps[7].path, "/tmp/abs.txt");
    EXPECT_EQ(s.steps[8].kind, pc::step_tones);
    EXPECT_EQ(s.steps[8].path, "/base/tones.log");
    EXPECT_EQ(s.steps[9].kind, pc::step_door);
    // The script says `a:`, so a lower-case letter with a colon is accepted and stored as a plain
    // capital.
    EXPECT_EQ(s.steps[9].drive, 'A');
    EXPECT_TRUE(s.steps[9].on);
    EXPECT_EQ(s.steps[10].kind, pc::step_full);
    EXPECT_TRUE(s.steps[10].on);
    EXPECT_EQ(s.steps[11].kind, pc::step_io_error);
    EXPECT_EQ(s.steps[11].drive, 'C');
    EXPECT_FALSE(s.steps[11].on);
    EXPECT_EQ(s.steps[12].kind, pc::step_printer);
    EXPECT_EQ(s.steps[12].number, 0x10u);
}

// The clipboard's text is the rest of the line, UTF-8 as written, with \n a
// line end and \\ a backslash; clipboard-save names a file.
TEST(ParseScript, ClipboardStepsTakeTheirText)
{
    const char* text =
        "clipboard 가나 #1\\n다\\\\n \\x\n"
        "clipboard\n"
        "clipboard-save out/clip.txt\n";
    Script s;
    char error[256] = "";
    ASSERT_EQ(pc::parse_script_text(text, "t.txt", "/base", &s, error, sizeof error), 1) << error;
    ASSERT_EQ(s.steps.size(), 3u);
    EXPECT_EQ(s.steps[0].kind, pc::step_clipboard);
    // The script holds `\n` and then `\\n`: the first becomes a line end, the second a backslash
    // followed by a plain n, and the unknown `\x` stays as written.
    EXPECT_EQ(s.steps[0].text, "가나 #1\n다\\n \\x");
    EXPECT_EQ(s.steps[1].kind, pc::step_clipboard);
    // Without a text the step is still valid and carries an empty string, unlike type, which needs
    // one.
    EXPECT_EQ(s.steps[1].text, "");
    EXPECT_EQ(s.steps[2].kind, pc::step_clipboard_save);
    EXPECT_EQ(s.steps[2].path, "/base/out/clip.txt");

    char bad[256] = "";
    EXPECT_EQ(pc::parse_script_text("clipboard-save\n", "s.txt", "/base", &s, bad, sizeof bad), 0);
    EXPECT_EQ(std::string(bad), "s.txt:1: usage: clipboard-save FILE");
}

TEST(ParseScript, NamesTheFileAndLineOfAMistake)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // The 16 keys a to p are one more than the limit of 15, and the two-byte character after `caf`
    // is reported by its first byte, 0xC3.
    const Case cases[] = {
        {"key Enter\nkey Entr\n", "s.txt:2: unknown key name \"Entr\""},
        {"key\n", "s.txt:1: key needs at least one key name"},
        {"key a b c d e f g h i j k l m n o p\n", "s.txt:1: more keys than the keyboard buffer holds (15)"},
        {"# c\n\ntype\n", "s.txt:3: type needs a text"},
        {"type caf\xC3\xA9\n", "s.txt:1: cannot type character 0xC3"},
        {"wait\n", "s.txt:1: usage: wait MS"},
        {"wait 10ms\n", "s.txt:1: wait needs milliseconds, not \"10ms\""},
        {"wait -5\n", "s.txt:1: wait needs milliseconds"},
        {"snap\n", "s.txt:1: usage: snap FILE"},
        {"snap a.png b.png\n", "s.txt:1: usage: snap FILE"},
        {"door 1 open\n", "s.txt:1: \"1\" is no drive letter"},
        {"door A ajar\n", "s.txt:1: door A: say open or closed"},
        {"full C maybe\n", "s.txt:1: full C: say on or off"},
        {"printer 256\n", "s.txt:1: printer status must be a byte"},
        {"\n\n\nsleep 5\n", "s.txt:4: unknown command \"sleep\""},
    };
    for (const Case& c : cases) {
        Script s;
        char error[256] = "";
        EXPECT_EQ(pc::parse_script_text(c.text, "s.txt", "/base", &s, error, sizeof error), 0) << c.text;
        // rfind() from position 0 tests for a prefix, so an entry in the table need not spell out
        // a message to its end.
        EXPECT_EQ(std::string(error).rfind(c.error, 0), 0u) << "got: " << error;
    }
}

TEST(ParseScript, ReportsAMissingFile)
{
    Script s;
    char error[256] = "";
    EXPECT_EQ(pc::parse_script("/nonexistent/script.txt", "/base", &s, error, sizeof error), 0);
    EXPECT_NE(std::string(error).find("/nonexistent/script.txt"), std::string::npos) << error;
}

}  // namespace
