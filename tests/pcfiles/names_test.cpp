// DOS names, wildcard patterns and path splitting, without a machine.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dos/files_names.h"

namespace {

TEST(DosNames, MadeAsDosMakesThem)
{
    struct Case {
        const char* in;
        bool pattern;
        const char* out;
    };  // out nullptr: refused
    // clang-format off
    const Case cases[] = {
        {"letter.han", false, "LETTER.HAN"},
        {"VeryLongName.text", false, "VERYLONG.TEX"},   // cut to 8.3
        {"readme.", false, "README"},                    // a trailing dot: no extension
        {"$~(x)_!.#&@", false, "$~(X)_!.#&@"},
        {"\x88\x61z.han", false, "\x88\x61Z.HAN"},       // a 2-byte code keeps its second byte
        {"*.han", true, "*.HAN"},
        {"a?.*", true, "A?.*"},
        {"*.han", false, nullptr},
        {"a b.txt", false, nullptr},
        {"a+b", false, nullptr},
        {"a.b.c", false, nullptr},
        {".han", false, nullptr},
        {"", false, nullptr},
    };
    // clang-format on
    for (const Case& c : cases) {
        char out[13] = "?";
        int e = pc::make_dos_name(c.in, c.pattern, out);
        if (c.out) {
            EXPECT_EQ(e, 0) << c.in;
            EXPECT_STREQ(out, c.out) << c.in;
        } else {
            EXPECT_NE(e, 0) << c.in;
        }
    }
}

TEST(DosNames, HostNamesVisibleOnlyWhenValid83)
{
    struct Case {
        const char* name;
        bool visible;
    };
    // clang-format off
    const Case cases[] = {
        {"README.TXT", true}, {"readme.txt", true}, {"Mixed.Han", true}, {"ABCDEFGH.IJK", true},
        {"NOEXT", true},      {"verylongname.txt", false}, {"ABCDEFGHI", false}, {"A.TEXT", false},
        {".git", false},      {"a.b.c", false}, {"name.", false}, {"with space", false},
        {".", false},         {"..", false},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(pc::host_name_visible(c.name), c.visible) << c.name;
}

TEST(DosNames, WildcardsMatchOnTheEightAndThreeParts)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // clang-format off
    const Case cases[] = {
        {"*", "README", true},          {"*", "README.TXT", false},   // "*" alone: no extension
        {"*.*", "README", true},        {"*.*", "README.TXT", true},
        {"*.HAN", "LETTER.HAN", true},  {"*.han", "LETTER.HAN", true},
        {"*.HAN", "LETTER.HA", false},  {"*.HAN", "HAN", false},
        {"A?.TXT", "A.TXT", true},      {"A?.TXT", "AB.TXT", true},   // '?' matches the padding
        {"A?.TXT", "ABC.TXT", false},   {"L*R.HAN", "LETTER.HAN", true},   // after '*': ignored
        {"???", "ABCD", false},         {"LETTER.*", "LETTER", true},
        {"*", ".", true},               {"*", "..", true},
        {"*.*", "..", true},            {"*.HAN", "..", false},
        {"README.TXT", "README.TXT", true}, {"README.TXT", "README.TX", false},
        {"\x88\x61?", "\x88\x61z", true},   // the second byte of a 2-byte code is no letter
        {"\x88\x41*", "\x88\x61", false},
    };
    // clang-format on
    for (const Case& c : cases) {
        char pattern[11], name[11];
        pc::fcb_form(c.pattern, pattern);
        pc::fcb_form(c.name, name);
        EXPECT_EQ(pc::fcb_match(pattern, name), c.match) << c.pattern << " ~ " << c.name;
    }
}

const char* test_cwd(int drive) { return drive == 2 ? "DOCS\\OLD" : ""; }

// "C:\DIR\SUB|LAST" or "error N".
std::string split(const char* path, bool keep_last, bool pattern = false)
{
    pc::DosPath p;
    int e = pc::split_dos_path(path, 2, test_cwd, keep_last, pattern, &p);
    if (e) return "error " + std::to_string(e);
    std::string s(1, char('A' + p.drive));
    s += ":";
    for (int i = 0; i < p.count; i++) s += std::string("\\") + p.parts[i];
    return s + "|" + p.last;
}

TEST(DosPaths, SplitAgainstDriveAndCurrentDirectory)
{
    struct Case {
        const char* path;
        bool keep_last;
        const char* out;
    };
    // clang-format off
    const Case cases[] = {
        {"letter.han", true, "C:\\DOCS\\OLD|LETTER.HAN"},
        {"..\\x", true, "C:\\DOCS|X"},
        {"\\..\\..\\x", true, "C:|X"},                  // ".." at the root stays there
        {"..\\..\\..\\..\\x", true, "C:|X"},
        {"d:x", true, "D:|X"},                          // another drive's own cwd
        {"c:/docs/./a.txt", true, "C:\\DOCS|A.TXT"},   // '/' as well, "." skipped
        {"C:\\DOCS\\", true, "C:\\DOCS|"},             // ends in a directory
        {"C:\\DOCS\\..", true, "C:|"},
        {"c:", false, "C:\\DOCS\\OLD|"},
        {"\\", false, "C:|"},
        {"sub\\deeper", false, "C:\\DOCS\\OLD\\SUB\\DEEPER|"},
        {"\\verylongdir\\f", true, "C:\\VERYLONG|F"},
        {"1:x", true, "error 15"},
        {"", true, "error 3"},
        {"a b", true, "error 3"},
        {"*.txt", true, "error 3"},                     // no wildcards outside a search
        {"dir*\\x", true, "error 3"},
        // A separator after a byte from 0x80 up ends the component: no name holds one.
        {"\\\xEA\xB0\x80/etc\\x", true, "C:\\\xEA\xB0\x80\\ETC|X"},
        {"\\\xB0\\x", true, "C:\\\xB0|X"},
        {"\\\x88\x61/x", true, "C:\\\x88\x61|X"},   // a whole 2-byte code, then '/'
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(split(c.path, c.keep_last), c.out) << c.path;
    EXPECT_EQ(split("..\\*.han", true, true), "C:\\DOCS|*.HAN");
}

TEST(DosPaths, JoinedDirectoryMustFitACurrentDirectory)
{
    pc::DosPath p;
    ASSERT_EQ(pc::split_dos_path("\\AAAAAAAA\\B\\C", 2, test_cwd, false, false, &p), 0);
    char out[68];
    ASSERT_EQ(pc::join_dos_dir(p, p.count, out, sizeof out), 0);
    EXPECT_STREQ(out, "AAAAAAAA\\B\\C");
    std::string deep;
    for (int i = 0; i < 8; i++) deep += "\\ABCDEFGH";  // 71 characters
    ASSERT_EQ(pc::split_dos_path(deep.c_str(), 2, test_cwd, false, false, &p), 0);
    EXPECT_EQ(pc::join_dos_dir(p, p.count, out, sizeof out), 3);
}

}  // namespace
