// Key names of scripts and --quit-key, and the keys that type characters:
// the words must be exactly those an AT BIOS returns from INT 16h function 00h.
#include <gtest/gtest.h>

#include "frontend/frontend.h"

namespace {

// Checks the translation from key names and characters to BIOS keyboard words, table by table. A
// name goes in through key_from_name, or through key_from_name_locked with lock keys already on,
// and comes back as a kind, a word and the shift flags held while it is pressed. Names that are
// lock keys, Ctrl-Break or unknown must be told apart by the kind. key_from_char is the
// counterpart for single characters and answers 1 or 0 instead of a kind.
struct NameCase {
    const char* name;
    // Lock keys already on, as bits of the BIOS shift flags: 0x20 NumLock, 0x40 CapsLock.
    uint8_t locks;
    // Scan code in the high byte, character in the low byte: "a" is 0x1E61, scan code 0x1E and
    // 0x61. Keys without a character, such as F1 with 0x3B00, have a low byte of 0.
    uint16_t word;
    // Only what the name itself holds down: 0x02 Shift, 0x04 Ctrl, 0x08 Alt. Locks are not
    // repeated here, so "a" under CapsLock gives the capital's word with flags 0.
    uint8_t flags;
};

TEST(KeyNames, GiveTheBiosWordsAndHeldShiftFlags)
{
    // clang-format off
    const NameCase cases[] = {
        {"a", 0, 0x1E61, 0x00},          {"A", 0, 0x1E41, 0x02},
        {"z", 0, 0x2C7A, 0x00},          {"1", 0, 0x0231, 0x00},
        {"!", 0, 0x0221, 0x02},          {";", 0, 0x273B, 0x00},
        {":", 0, 0x273A, 0x02},          {"/", 0, 0x352F, 0x00},
        {"~", 0, 0x297E, 0x02},          {"Enter", 0, 0x1C0D, 0x00},
        {"Esc", 0, 0x011B, 0x00},        {"Backspace", 0, 0x0E08, 0x00},
        {"Tab", 0, 0x0F09, 0x00},        {"Shift-Tab", 0, 0x0F00, 0x02},
        {"Space", 0, 0x3920, 0x00},      {"Shift-Space", 0, 0x3920, 0x02},
        {"Ctrl-Enter", 0, 0x1C0A, 0x04}, {"F1", 0, 0x3B00, 0x00},
        {"F10", 0, 0x4400, 0x00},        {"Shift-F1", 0, 0x5400, 0x02},
        {"Ctrl-F10", 0, 0x6700, 0x04},   {"Alt-F1", 0, 0x6800, 0x08},
        {"Alt-F3", 0, 0x6A00, 0x08},     {"Alt-F5", 0, 0x6C00, 0x08},
        {"Alt-X", 0, 0x2D00, 0x08},      {"alt-x", 0, 0x2D00, 0x08},
        {"Alt-B", 0, 0x3000, 0x08},      {"Alt-1", 0, 0x7800, 0x08},
        {"Alt-5", 0, 0x7C00, 0x08},      {"Alt-0", 0, 0x8100, 0x08},
        {"Ctrl-A", 0, 0x1E01, 0x04},     {"Ctrl-K", 0, 0x250B, 0x04},
        {"Ctrl-Z", 0, 0x2C1A, 0x04},     {"Home", 0, 0x4700, 0x00},
        {"End", 0, 0x4F00, 0x00},        {"PgUp", 0, 0x4900, 0x00},
        {"PgDn", 0, 0x5100, 0x00},       {"Ins", 0, 0x5200, 0x00},
        {"Del", 0, 0x5300, 0x00},        {"Up", 0, 0x4800, 0x00},
        {"Left", 0, 0x4B00, 0x00},       {"Ctrl-Left", 0, 0x7300, 0x04},
        {"Ctrl-Right", 0, 0x7400, 0x04}, {"Ctrl-Home", 0, 0x7700, 0x04},
        {"Ctrl-End", 0, 0x7500, 0x04},   {"Ctrl-PgUp", 0, 0x8400, 0x04},
        {"Ctrl-PgDn", 0, 0x7600, 0x04},  {"Kp5", 0, 0x4C00, 0x00},
        {"Kp8", 0, 0x4800, 0x00},        {"Kp+", 0, 0x4E2B, 0x00},
        {"Kp-", 0, 0x4A2D, 0x00},        {"Kp*", 0, 0x372A, 0x00},
        {"KpEnter", 0, 0x1C0D, 0x00},    {"Hangul", 0, 0x3920, 0x02},
        {"Hanja", 0, 0x4300, 0x00},
        // The clipboard keys: Ins with Shift held, and the AT keyboard's Ctrl+Ins.
        {"Shift-Ins", 0, 0x5200, 0x02},  {"Ctrl-Ins", 0, 0x9200, 0x04},
        {"Ctrl-Kp0", 0, 0x9200, 0x04},   {"Shift-Kp0", 0, 0x5230, 0x02},
        // NumLock: the keypad types digits with its own scan codes; grey keys stay.
        {"Kp5", 0x20, 0x4C35, 0x00},     {"Kp0", 0x20, 0x5230, 0x00},
        {"Kp7", 0x20, 0x4737, 0x00},     {"Kp.", 0x20, 0x532E, 0x00},
        {"Shift-Kp8", 0x20, 0x4800, 0x02}, {"Home", 0x20, 0x4700, 0x00},
        // CapsLock turns letters only, and Shift turns them back.
        {"a", 0x40, 0x1E41, 0x00},       {"A", 0x40, 0x1E61, 0x02},
        {"1", 0x40, 0x0231, 0x00},
    };
    // clang-format on
    for (const NameCase& c : cases) {
        uint16_t word = 0;
        // 0xFF matches no row, so a call that leaves the flags unwritten fails the comparison.
        uint8_t flags = 0xFF;
        ASSERT_EQ(pc::key_from_name_locked(c.name, c.locks, &word, &flags), pc::key_is_word) << c.name;
        EXPECT_EQ(word, c.word) << c.name << " locks " << int(c.locks);
        EXPECT_EQ(flags, c.flags) << c.name;
    }
}

// These keys are recognised but put no word in the keyboard buffer. A lock key reports the flag
// bit it toggles, and Ctrl-Break reports Ctrl as held.
TEST(KeyNames, LockKeysAndBreakAreNoWords)
{
    struct Case {
        const char* name;
        int kind;
        uint8_t flags;
    };
    const Case cases[] = {
        {"NumLock", pc::key_is_lock, 0x20},
        {"CapsLock", pc::key_is_lock, 0x40},
        {"ScrollLock", pc::key_is_lock, 0x10},
        {"Ctrl-Break", pc::key_is_break, 0x04},
    };
    for (const Case& c : cases) {
        // Starts at 1 so that the check for 0 proves the function cleared it.
        uint16_t word = 1;
        uint8_t flags = 0;
        EXPECT_EQ(pc::key_from_name(c.name, &word, &flags), c.kind) << c.name;
        EXPECT_EQ(word, 0) << c.name;
        EXPECT_EQ(flags, c.flags) << c.name;
    }
}

TEST(KeyNames, RejectNamesWithoutABiosWord)
{
    // Unknown, or combinations that function 00h drops (Alt-Esc, Ctrl-Up, F11).
    for (const char* name : {"", "Foo", "Alt-Esc", "Ctrl-Up", "Alt-Kp5", "F11", "Shift-NumLock", "Break", "Ctrl-",
                             "Alt-Hangul", " ", "é"}) {
        // Left unset, because for an unknown name only the returned kind is checked.
        uint16_t word;
        uint8_t flags;
        EXPECT_EQ(pc::key_from_name(name, &word, &flags), pc::key_unknown) << '"' << name << '"';
    }
}

TEST(KeyFromChar, TypesPrintableAsciiOnAUsKeyboard)
{
    struct Case {
        char c;
        uint16_t word;
        uint8_t flags;
    };
    // clang-format off
    const Case cases[] = {
        {'a', 0x1E61, 0}, {'Q', 0x1051, 2}, {'0', 0x0B30, 0}, {')', 0x0B29, 2},
        {' ', 0x3920, 0}, {'"', 0x2822, 2}, {'\'', 0x2827, 0}, {'\\', 0x2B5C, 0},
        {'|', 0x2B7C, 2}, {'_', 0x0C5F, 2}, {'+', 0x0D2B, 2}, {'?', 0x353F, 2},
        {'{', 0x1A7B, 2}, {'`', 0x2960, 0}, {'\t', 0x0F09, 0},
    };
    // Unlike a key name, a character brings its own Shift: 'Q' gives 0x1051 with flag 2, while '0'
    // and ')' share scan code 0x0B and differ in the low byte and the flag.
    for (const Case& c : cases) {
        uint16_t word = 0;
        uint8_t flags = 0xFF;
        ASSERT_EQ(pc::key_from_char(c.c, &word, &flags), 1) << c.c;
        EXPECT_EQ(word, c.word) << c.c;
        EXPECT_EQ(flags, c.flags) << c.c;
    }
    // Every printable character can be typed and gives itself.
    for (int c = 0x20; c < 0x7F; ++c) {
        uint16_t word = 0;
        uint8_t flags = 0;
        ASSERT_EQ(pc::key_from_char(char(c), &word, &flags), 1) << c;
        // The low byte is the character itself, whatever key it sits on, so the whole range can be
        // checked without a table of scan codes.
        EXPECT_EQ(word & 0xFF, c);
    }
    uint16_t word;
    uint8_t flags;
    // Tab is accepted in the table above, but a newline is refused, as are the other control
    // character, DEL and a byte beyond ASCII.
    for (char c : {'\x01', '\x7F', '\xE9', '\n'})
        EXPECT_EQ(pc::key_from_char(c, &word, &flags), 0) << int(c);
}
// clang-format on

}  // namespace
