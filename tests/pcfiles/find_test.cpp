// Find first / find next with DOS's patterns and attribute masks.
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <utime.h>

#include "drive_fixture.h"

namespace {

// Each test starts from this tree, built after the base class has set up the drive. The host names
// mix upper and lower case on purpose, while the searches are expected to report them in upper
// case.
class Find : public DriveTest {
protected:
    void SetUp() override
    {
        DriveTest::SetUp();
        // "verylongname.txt" and ".hidden" do not fit 8.3, so no expected list holds them. Each
        // file is five bytes long, which the size check below relies on.
        for (const char* name :
             {"LETTER.HAN", "note.han", "README", "A.TXT", "ab.txt", "ABC.TXT", "verylongname.txt", ".hidden"})
            write_host(host(name), "12345");
        make_host_dir(host("DOCS"));
        // Stays empty, so a search in it finds "." and ".." with the directory attribute and
        // nothing without it.
        make_host_dir(host("DOCS/OLD"));
        write_host(host("DOCS/MEMO.TXT"), "memo");
        make_host_dir(host("PICS.DIR"));
    }

    // The names found, separated by spaces, or "error N" when nothing was.
    static std::string names(const char* pattern, uint8_t attributes)
    {
        // Not initialised: find_first has to fill in all that find_next needs to carry on.
        dos::FindData data;
        int e = dos::find_first(pattern, attributes, &data);
        if (e) return "error " + std::to_string(e);
        std::string found = data.name;
        while ((e = dos::find_next(&data)) == 0) found += std::string(" ") + data.name;
        // The loop stops on any error, so this tells a normal end (18) from a search that broke
        // off.
        EXPECT_EQ(e, 18) << pattern;
        EXPECT_EQ(dos::find_next(&data), 18) << pattern;  // stays at the end
        return found;
    }
};

// A plain name that is not found gives error 2, but a pattern without matches gives 18. A missing
// directory gives 3 and an unknown drive 15.
TEST_F(Find, PatternsAndAttributeMasks)
{
    struct Case {
        const char* pattern;
        uint8_t attributes;
        // Compared as one string, so the order of the entries counts too: the lists are sorted by
        // name.
        const char* found;
    };
    // clang-format off
    const Case cases[] = {
        {"*.*", 0, "A.TXT AB.TXT ABC.TXT LETTER.HAN NOTE.HAN README"},
        {"*.*", dos::attr_archive, "A.TXT AB.TXT ABC.TXT LETTER.HAN NOTE.HAN README"},
        {"*.*", dos::attr_directory, "A.TXT AB.TXT ABC.TXT DOCS LETTER.HAN NOTE.HAN PICS.DIR README"},
        {"*", dos::attr_directory, "DOCS README"},   // "*" alone: names without an extension
        {"*.han", 0, "LETTER.HAN NOTE.HAN"},
        {"A?.TXT", 0, "A.TXT AB.TXT"},
        {"note.han", dos::attr_archive, "NOTE.HAN"},
        {"DOCS", 0, "error 2"},                          // a directory needs 0x10
        {"DOCS", dos::attr_directory, "DOCS"},
        {"DOCS\\*.*", dos::attr_directory, ". .. MEMO.TXT OLD"},
        {"docs\\*", dos::attr_directory, ". .. OLD"},
        {"DOCS\\*.*", 0, "MEMO.TXT"},
        {"DOCS\\OLD\\*.*", dos::attr_directory, ". .."},
        {"DOCS\\OLD\\*.*", 0, "error 18"},
        {"*.*", dos::attr_volume, "error 18"},           // labels only: no drive has one
        {"*.XYZ", 0, "error 18"},
        {"MISSING.TXT", 0, "error 2"},
        {"VERYLONG.TXT", 0, "error 2"},
        {"NODIR\\*.*", 0, "error 3"},
        {"Q:*.*", 0, "error 15"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(names(c.pattern, c.attributes), c.found) << c.pattern;
}

TEST_F(Find, EntriesCarryAttributesSizeAndDosTime)
{
    struct tm tm = {};
    tm.tm_year = 2021 - 1900;
    // Months count from 0 here but from 1 in a DOS date, so this 5 is the 6 expected below.
    tm.tm_mon = 5;
    tm.tm_mday = 15;
    tm.tm_hour = 13;
    tm.tm_min = 45;
    tm.tm_sec = 31;
    // Lets mktime work out daylight saving, so that the file's local time is 13:45:31.
    tm.tm_isdst = -1;
    struct utimbuf times = {mktime(&tm), mktime(&tm)};
    ASSERT_EQ(utime(host("LETTER.HAN").c_str(), &times), 0);
    chmod(host("ABC.TXT").c_str(), 0444);

    dos::FindData data;
    ASSERT_EQ(dos::find_first("letter.han", 0, &data), 0);
    EXPECT_STREQ(data.name, "LETTER.HAN");
    EXPECT_EQ(data.size, 5u);
    EXPECT_EQ(data.attributes, dos::attr_archive);
    // DOS keeps seconds in steps of two: 31 becomes 15, giving 26624 + 1440 + 15 = 28079.
    EXPECT_EQ(data.time, 13 << 11 | 45 << 5 | 15);
    EXPECT_EQ(data.date, (2021 - 1980) << 9 | 6 << 5 | 15);
    ASSERT_EQ(dos::find_first("ABC.TXT", 0, &data), 0);
    EXPECT_EQ(data.attributes, dos::attr_archive | dos::attr_read_only);
    ASSERT_EQ(dos::find_first("DOCS", dos::attr_directory, &data), 0);
    EXPECT_EQ(data.attributes, dos::attr_directory);  // exactly the directory bit
    EXPECT_EQ(data.size, 0u);
}

TEST_F(Find, SeveralSearchesRunAtOnce)
{
    dos::FindData outer, inner;
    ASSERT_EQ(dos::find_first("*.HAN", 0, &outer), 0);
    ASSERT_EQ(dos::find_first("DOCS\\*.*", dos::attr_directory, &inner), 0);
    EXPECT_STREQ(outer.name, "LETTER.HAN");
    EXPECT_STREQ(inner.name, ".");
    // A search over the same directory started meanwhile does not disturb either.
    dos::FindData again;
    // Run between the first and next calls of the other two, so a position shared between searches
    // would show up below.
    ASSERT_EQ(dos::find_first("README", 0, &again), 0);
    ASSERT_EQ(dos::find_next(&outer), 0);
    EXPECT_STREQ(outer.name, "NOTE.HAN");
    ASSERT_EQ(dos::find_next(&inner), 0);
    EXPECT_STREQ(inner.name, "..");
    EXPECT_EQ(dos::find_next(&outer), 18);
    ASSERT_EQ(dos::find_next(&inner), 0);
    EXPECT_STREQ(inner.name, "MEMO.TXT");
    // A zeroed record that no find_first has filled must report the end.
    dos::FindData blank = {};
    EXPECT_EQ(dos::find_next(&blank), 18);
}

TEST_F(Find, AFileRemovedDuringASearchIsSkipped)
{
    dos::FindData data;
    ASSERT_EQ(dos::find_first("*.TXT", 0, &data), 0);
    EXPECT_STREQ(data.name, "A.TXT");
    // AB.TXT would have been the next match, so the search must step over it instead of failing or
    // returning it.
    ASSERT_EQ(unlink(host("ab.txt").c_str()), 0);
    ASSERT_EQ(dos::find_next(&data), 0);
    EXPECT_STREQ(data.name, "ABC.TXT");
}

TEST_F(Find, LinksLeadingOutAreNotListed)
{
    write_host(outside("SECRET.TXT"), "s");
    ASSERT_EQ(symlink(outside("SECRET.TXT").c_str(), host("LINK.TXT").c_str()), 0);
    // A link whose target lies inside the drive is listed under its own name, so being a link is
    // not what hides LINK.TXT.
    ASSERT_EQ(symlink(host("A.TXT").c_str(), host("IN.TXT").c_str()), 0);
    EXPECT_EQ(names("*.TXT", 0), "A.TXT AB.TXT ABC.TXT IN.TXT");
}

}  // namespace
