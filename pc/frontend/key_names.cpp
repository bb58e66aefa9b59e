// Key names of scripts and --quit-key, and the keys that type a character.
#include <cstring>
#include <strings.h>

#include "frontend/bios_keys.h"
#include "frontend/frontend.h"

namespace pc {

namespace {

// Translates key names and single characters into BIOS key words with the shift flags that go with
// them. A name first loses its modifier prefixes; what is left is resolved to a scan code, or to
// one of a few special keys with fixed results. bios_key_word then gives the word for that scan
// code under the held modifiers and locks. Plain characters skip the names and share the search
// through the main keys.
struct NamedKey {
    const char* name;
    uint8_t scan;
    // Tells apart keys that share a scan code: Home and Kp7 are both 0x47.
    bool grey;
};

// clang-format off
constexpr NamedKey named_keys[] = {
    {"Esc", 0x01, false},       {"Escape", 0x01, false},    {"Backspace", 0x0E, false},
    {"Tab", 0x0F, false},       {"Enter", 0x1C, false},     {"Return", 0x1C, false},
    {"Space", 0x39, false},     {"F1", 0x3B, false},        {"F2", 0x3C, false},
    {"F3", 0x3D, false},        {"F4", 0x3E, false},        {"F5", 0x3F, false},
    {"F6", 0x40, false},        {"F7", 0x41, false},        {"F8", 0x42, false},
    {"F9", 0x43, false},        {"F10", 0x44, false},       {"Home", 0x47, true},
    {"Up", 0x48, true},         {"PgUp", 0x49, true},       {"PageUp", 0x49, true},
    {"Left", 0x4B, true},       {"Right", 0x4D, true},      {"End", 0x4F, true},
    {"Down", 0x50, true},       {"PgDn", 0x51, true},       {"PageDown", 0x51, true},
    {"Ins", 0x52, true},        {"Insert", 0x52, true},     {"Del", 0x53, true},
    {"Delete", 0x53, true},     {"Kp7", 0x47, false},       {"Kp8", 0x48, false},
    {"Kp9", 0x49, false},       {"Kp-", 0x4A, false},       {"Kp4", 0x4B, false},
    {"Kp5", 0x4C, false},       {"Kp6", 0x4D, false},       {"Kp+", 0x4E, false},
    {"Kp1", 0x4F, false},       {"Kp2", 0x50, false},       {"Kp3", 0x51, false},
    {"Kp0", 0x52, false},       {"Kp.", 0x53, false},       {"Kp*", 0x37, false},
    {"Kp/", 0x35, true},        {"KpEnter", 0x1C, true},
};
// clang-format on

struct LockKey {
    const char* name;
    uint8_t bit;
};
constexpr LockKey lock_keys[] = {
    {"NumLock", flag_num_lock}, {"CapsLock", flag_caps_lock}, {"ScrollLock", flag_scroll_lock}};

// The dash belongs to the prefix, so a bare "Ctrl" is not taken as a modifier.
struct Modifier {
    const char* prefix;
    uint8_t bit;
};
constexpr Modifier modifiers[] = {{"Shift-", flag_left_shift}, {"Ctrl-", flag_ctrl}, {"Alt-", flag_alt}};

// The main key that types character c, and whether it needs Shift.
bool key_of_char(char c, uint8_t* scan, bool* shifted)
{
    // Searches backwards by asking for the word of each key, unshifted before shifted, so the
    // lowest scan code that gives c wins.
    for (uint8_t s = 0x02; s <= 0x39; ++s)
        for (int shift = 0; shift < 2; ++shift) {
            uint16_t w = bios_key_word(s, false, shift ? flag_left_shift : 0);
            // The low byte of a key word is its character. Control characters are kept out because
            // keys such as Esc, Backspace and Enter lie in this scan range too.
            if (w && (w & 0xFF) == uint8_t(c) && c >= 0x20) {
                *scan = s;
                *shifted = shift;
                return true;
            }
        }
    return false;
}

}  // namespace

// Returns the kind of key; word and shift_flags are written only when the name is known.
int key_from_name_locked(const char* name, uint8_t locks, uint16_t* word, uint8_t* shift_flags)
{
    uint8_t held = 0;
    // Passes repeat until none strips a prefix, so "Alt-Shift-F1" works in either order. Each
    // modifier counts once, and something must follow it: "Ctrl-" alone stays whole and ends as
    // unknown.
    for (bool more = true; more;) {
        more = false;
        for (const Modifier& mod : modifiers) {
            size_t n = std::strlen(mod.prefix);
            if (strncasecmp(name, mod.prefix, n) == 0 && name[n] && !(held & mod.bit)) {
                held |= mod.bit;
                name += n;
                more = true;
            }
        }
    }
    locks &= flags_locks;
    uint8_t scan = 0;
    bool grey = false;
    if (name[0] && !name[1]) {
        char c = name[0];
        if (held && c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');  // Alt-X and Ctrl-K name the letter key
        bool shifted = false;
        if (c == ' ' || !key_of_char(c, &scan, &shifted)) return key_unknown;
        // A plain "A" is found as the shifted letter key and so reports left Shift, as if
        // "Shift-a" had been given.
        if (shifted) held |= flag_left_shift;
    } else if (!held && strcasecmp(name, "Hangul") == 0) {
        // The Korean keyboard's Hangul/English key types Shift+Space.
        *word = 0x3920;
        *shift_flags = flag_left_shift;
        return key_is_word;
    } else if (!held && strcasecmp(name, "Hanja") == 0) {
        *word = 0x4300;  // the Hanja key types F9
        *shift_flags = 0;
        return key_is_word;
    } else if (held == flag_ctrl && strcasecmp(name, "Break") == 0) {
        *word = 0;
        *shift_flags = flag_ctrl;
        return key_is_break;
    } else {
        for (const LockKey& k : lock_keys)
            if (strcasecmp(name, k.name) == 0) {
                // A lock key takes no modifiers. Its flag bit goes back in shift_flags, with no
                // key word.
                if (held) return key_unknown;
                *word = 0;
                *shift_flags = k.bit;
                return key_is_lock;
            }
        const NamedKey* found = nullptr;
        for (const NamedKey& k : named_keys)
            if (strcasecmp(name, k.name) == 0) found = &k;
        if (!found) return key_unknown;
        scan = found->scan;
        grey = found->grey;
    }
    // Locks influence the word but are not reported in shift_flags. A zero word means the
    // combination types nothing.
    uint16_t w = bios_key_word(scan, grey, uint8_t(locks | held));
    if (!w) return key_unknown;
    *word = w;
    *shift_flags = held;
    return key_is_word;
}

int key_from_name(const char* name, uint16_t* word, uint8_t* shift_flags)
{
    return key_from_name_locked(name, 0, word, shift_flags);
}

// Returns 1 or 0, not a key kind. Tab has its own case because the search refuses characters below
// 0x20; a line end therefore has no key here.
int key_from_char(char c, uint16_t* word, uint8_t* shift_flags)
{
    uint8_t scan = 0;
    bool shifted = false;
    if (c == '\t') {
        *word = 0x0F09;
        *shift_flags = 0;
        return 1;
    }
    if (!key_of_char(c, &scan, &shifted)) return 0;
    *shift_flags = shifted ? flag_left_shift : 0;
    *word = bios_key_word(scan, false, *shift_flags);
    return 1;
}

}  // namespace pc
