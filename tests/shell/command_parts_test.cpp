// The pieces of COMMAND.COM and the host terminal that need no machine: DOS prompt codes and the
// bytes sent for BIOS keys.
#include <gtest/gtest.h>

#include <string>

#include "host_prompt.h"
#include "terminal/key_bytes.h"

namespace {

TEST(Prompt, DosCodesExpand)
{
    struct Case {
        const char* prompt;
        const char* shown;
    } cases[] = {
        {"$p$g", "C:\\DIR>"},
        {"$P$G", "C:\\DIR>"},
        {"$n$g", "C>"},
        {"Type \"EXIT\" to return to __KEVO__$_$p$g", "Type \"EXIT\" to return to __KEVO__\nC:\\DIR>"},
        {"$l$b$q$$", "<|=$"},
        {"a$xb", "ab"},   // unknown codes are dropped
        {"end$", "end"},  // a lone dollar at the end too
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(command::expand_prompt(c.prompt, "C:\\DIR"), c.shown) << c.prompt;
}

TEST(Prompt, ShellSeesLiteralText)
{
    EXPECT_EQ(command::ps1_literal("C:\\A$B`c`>"), "C:\\\\A\\$B\\`c\\`>");
    EXPECT_EQ(command::shell_quote("it's"), "'it'\\''s'");
}

TEST(Keys, BiosWordsBecomeTerminalBytes)
{
    struct Case {
        uint16_t word;
        std::string bytes;
    } cases[] = {
        {0x1E61, "a"},      {0x1C0D, "\r"},      {0x0E08, "\x7f"},   {0x2308, "\x08"},  // Ctrl-H is no Backspace
        {0x0F09, "\t"},     {0x011B, "\x1b"},    {0x2E03, "\x03"},   {0x4800, "\x1b[A"},   {0x48E0, "\x1b[A"},
        {0x4B00, "\x1b[D"}, {0x5300, "\x1b[3~"}, {0x3B00, "\x1bOP"}, {0x4400, "\x1b[21~"}, {0x2D00, "\x1bx"},
        {0x0F00, "\x1b[Z"}, {0x00E0, "\xe0"},  // character E0h typed with Alt and the keypad
        {0x6800, ""},                          // Alt-F1: nothing a terminal sends
    };
    for (const Case& c : cases) {
        char out[8];
        size_t n = pc::key_bytes(c.word, out);
        EXPECT_EQ(std::string(out, n), c.bytes) << std::hex << c.word;
    }
}

}  // namespace
