// Name completion, the directory listing, the grid chooser's keys, walking
// through directories in the file list, and changing drive and directory.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogs_fixture.h"
#include "dospc.h"
#include "files/change_directory.h"
#include "files/file_list.h"
#include "files/file_names.h"
#include "widgets/errors.h"
#include "widgets/grid_chooser.h"

namespace dialogs_test {

namespace {

using namespace kevo;

// Inside this class its own name hides the editor's type of the same name, so the listing type has
// to be written as kevo::FileList.
class FileList : public DialogTest {
protected:
    void make_dir(const std::string& relative) { std::filesystem::create_directories(host(relative)); }
    std::vector<std::string> listed(const char* folder, const char* pattern)
    {
        kevo::FileList list{};
        EXPECT_EQ(list_directory(folder, pattern, &list), 1);
        std::vector<std::string> names;
        for (int i = 0; i < list.count; ++i) names.push_back(list.entries[i]);
        // Kept for the test to check after the call; it counts the directory entries, the parent
        // entry included.
        directories = list.directories;
        return names;
    }
    int directories = 0;
};

// Resolves typed names from the current directory C:\DOCS. A bare name gets that path and the
// default extension, leading blanks are dropped, and a final dot stands for "no extension", so
// nothing is added to "\X.".
TEST_F(FileList, ResolvesNamesTheDosWay)
{
    make_dir("DOCS/OLD");
    ASSERT_EQ(dos::change_dir("\\DOCS"), 0);
    struct Case {
        const char* typed;
        const char* full;
    };
    // clang-format off
    const Case cases[] = {
        {"LETTER", "C:\\DOCS\\LETTER.HAN"},
        {"  LETTER.TXT", "C:\\DOCS\\LETTER.TXT"},
        {"OLD\\A", "C:OLD\\A.HAN"},           // a given directory is kept as typed
        {"\\X.", "C:\\X."},
        {"C:LETTER", "C:\\DOCS\\LETTER.HAN"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Resolved in place, so the buffer must have room for a full path and not just for the
        // typed text.
        char name[path_size];
        std::snprintf(name, sizeof name, "%s", c.typed);
        ASSERT_NE(resolve_file_name(name), nullptr) << c.typed;
        EXPECT_STREQ(name, c.full);
        EXPECT_STREQ(last_path, name);
    }
}

TEST_F(FileList, ListsFilesThenDirectoriesThenParent)
{
    // Writing SUB/IN.HAN also creates SUB. IN.HAN must not turn up in the listings, which cover
    // one directory.
    for (const char* f : {"B.HAN", "A.HAN", "AB.HAN", "Z.TXT", "SUB/IN.HAN"})
        write_host(host("DOCS/" + std::string(f)), "x");
    make_dir("DOCS/OLD");
    make_dir("DOCS/SUB");
    // A directory with an extension is left out of the lists, even for the pattern *.*.
    make_dir("DOCS/DIR.EXT");
    write_host(host("ROOT.HAN"), "x");
    std::vector<std::string> want = {"A.HAN", "AB.HAN", "B.HAN", "OLD\\", "SUB\\", "..\\"};
    EXPECT_EQ(listed("C:\\DOCS\\", "*.HAN"), want);
    // OLD, SUB and the parent entry.
    EXPECT_EQ(directories, 3);
    EXPECT_STREQ(last_path, "C:\\DOCS\\*.HAN");
    want = {"A.HAN", "AB.HAN", "B.HAN", "Z.TXT", "OLD\\", "SUB\\", "..\\"};
    EXPECT_EQ(listed("C:\\DOCS\\", "*.*"), want);
    want = {"ROOT.HAN", "DOCS\\"};  // no ..\ in the root
    EXPECT_EQ(listed("C:\\", "*.HAN"), want);
}

TEST_F(FileList, KeepsAtMost200EntriesAndTheWayOut)
{
    // Numbers from 1000 to 1209 have equal width, so sorting by name keeps them in numeric order.
    for (int i = 0; i < 210; ++i) write_host(host("BIG/F" + std::to_string(1000 + i) + ".HAN"), "x");
    make_dir("BIG/SUB");
    std::vector<std::string> names = listed("C:\\BIG\\", "*.HAN");
    ASSERT_EQ(names.size(), 200u);
    EXPECT_EQ(names[0], "F1000.HAN");
    EXPECT_EQ(names[198], "F1198.HAN");
    EXPECT_EQ(names[199], "..\\");
}

// The expected numbers follow from four items to a row and nine rows to a page, 36 items in view.
// Nine times Down goes from 0 to 36, one row below the page, so the top moves to 4. End gives item
// 49 in row 12, which puts row 4, item 16, at the top.
TEST_F(FileList, GridKeys)
{
    std::vector<char> items(50 * grid_slot, 0);
    // Items 7, 17, 27, 37 and 47 start with M, the others with A. Four presses of "m" therefore
    // stop at 37, outside the first page.
    for (int i = 0; i < 50; ++i) std::snprintf(&items[i * grid_slot], grid_slot, "%c%02d", i % 10 == 7 ? 'M' : 'A', i);
    struct Case {
        std::initializer_list<const char*> keys;
        int chosen, top;
    };
    // clang-format off
    const Case cases[] = {
        {{"End", "Enter"}, 49, 16},
        {{"PgDn", "Enter"}, 36, 36},
        {{"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Enter"}, 36, 4},
        {{"Right", "Space", "Enter"}, 2, 0},
        {{"Left", "Enter"}, 0, 0},
        {{"End", "Home", "Enter"}, 0, 0},
        {{"End", "PgUp", "Enter"}, 33, 0},
        {{"End", "Up", "Enter"}, 45, 16},
        {{"PgDn", "PgDn", "Enter"}, 48, 36},      // no more below: lowest item of the column
        {{"m", "Enter"}, 7, 0},
        {{"m", "m", "m", "m", "Enter"}, 37, 36},   // beyond the page: its row becomes the top
        {{"Esc"}, -1, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Both are globals that keep the last position, so a case would otherwise start where the
        // one before it ended.
        grid_top = grid_pos = 0;
        cell_width = 13;
        keys(c.keys);
        EXPECT_EQ(grid_choose(88, 156, items.data(), 50, 0), c.chosen);
        EXPECT_EQ(grid_top, c.top);
    }
}

TEST_F(FileList, LetterSearchWrapsAndSkipsTheUnsearched)
{
    // The last argument below is 4, which leaves item 4, the directory entry, out of the search.
    const char items[5][grid_slot] = {"MA", "B", "MB", "C", "M\\"};
    const char* p = &items[0][0];
    // The search begins after the cursor, so from "MA" it goes on to "MB" instead of finding the
    // same item again.
    EXPECT_EQ(first_letter_search('M', p, 0, 4), 2);
    EXPECT_EQ(first_letter_search('M', p, 2, 4), 0);   // wraps to the start
    EXPECT_EQ(first_letter_search('B', p, 1, 4), -1);  // only the item under the cursor
    EXPECT_EQ(first_letter_search('M', p, 3, 4), 0);   // the directory entry is never found
    EXPECT_EQ(first_letter_search('C', p, 3, 4), 3);   // the last one finds itself
}

TEST_F(FileList, WalksIntoAndOutOfDirectories)
{
    for (const char* f : {"A.HAN", "B.HAN", "OLD/X.HAN"}) write_host(host("DOCS/" + std::string(f)), "x");
    // DOCS: A.HAN B.HAN OLD\ ..\ ; OLD: X.HAN ..\ .
    keys({"End", "Left", "Enter", "End", "Enter", "Right", "Enter"});
    snapshot_at_next_key("file_list");
    char name[path_size] = "C:\\DOCS\\*.HAN";
    // A name with a wildcard opens the list. The choice replaces the pattern in the buffer, while
    // last_path keeps the folder and the pattern.
    ASSERT_NE(resolve_file_name(name), nullptr);
    EXPECT_STREQ(name, "C:\\DOCS\\B.HAN");
    EXPECT_STREQ(last_path, "C:\\DOCS\\*.HAN");
    keys({"End", "Left", "Enter", "Enter"});
    std::snprintf(name, sizeof name, "C:\\DOCS\\*.HAN");
    ASSERT_NE(resolve_file_name(name), nullptr);
    EXPECT_STREQ(name, "C:\\DOCS\\OLD\\X.HAN");
    // The remembered path follows the walk into OLD, with the pattern unchanged.
    EXPECT_STREQ(last_path, "C:\\DOCS\\OLD\\*.HAN");
}

TEST_F(FileList, ChangesDriveAndDirectory)
{
    make_dir("DOCS/OLD");
    std::string d = mount('D', 0);
    std::filesystem::create_directory(d + "/WORK");
    struct Case {
        const char* typed;                         // replaces the proposed path, which is shown selected
        std::initializer_list<const char*> after;  // keys after Enter: the message box's ESC
        int result;
        char drive;
        const char* dir;
    };
    // clang-format off
    const Case cases[] = {
        {"\\DOCS\\OLD", {}, 1, 'C', "DOCS\\OLD"},
        {"DOCS", {}, 1, 'C', "DOCS"},
        {"D:", {}, 1, 'D', ""},
        {"D:\\WORK", {}, 1, 'D', "WORK"},
        {"\\NOPE", {"Esc"}, 0, 'C', ""},
        {"D:\\NOPE", {"Esc"}, 0, 'D', ""},   // the drive change stays
        {"Q:", {}, 0, 'C', ""},                // no such drive: silently undone
    };
    // clang-format on
    int count;
    for (const Case& c : cases) {
        // A drive keeps a current directory of its own and change_dir acts on the current drive,
        // so D: is selected and reset first. C: comes last because the cases start from there.
        dos::set_drive(3, &count);
        ASSERT_EQ(dos::change_dir("\\"), 0);
        dos::set_drive(2, &count);
        ASSERT_EQ(dos::change_dir("\\"), 0);
        type(c.typed);
        keys({"Enter"});
        // An empty list queues nothing, so those cases must finish without a message box.
        keys(c.after);
        EXPECT_EQ(change_directory(), c.result) << c.typed;
        EXPECT_EQ('A' + dos::get_drive(), c.drive) << c.typed;
        char current[64];
        // Drive 0 means the current one. The path comes without drive letter or leading backslash,
        // so the root is an empty string.
        ASSERT_EQ(dos::get_current_dir(0, current), 0);
        EXPECT_STREQ(current, c.dir) << c.typed;
        EXPECT_TRUE(all_keys_used()) << c.typed;
    }
    // The proposal is the current path: Enter keeps it, ESC changes nothing.
    ASSERT_EQ(dos::change_dir("\\DOCS"), 0);
    keys({"Enter"});
    EXPECT_EQ(change_directory(), 1);
    // Changes the proposed path before leaving with Esc, to show that an edited proposal is
    // dropped.
    keys({"Home", "Del", "Esc"});
    EXPECT_EQ(change_directory(), 0);
    char current[64];
    ASSERT_EQ(dos::get_current_dir(0, current), 0);
    EXPECT_STREQ(current, "DOCS");
    EXPECT_EQ(dos::get_drive(), 2);
}

TEST_F(FileList, AnEmptyListShowsMessage38)
{
    keys({"Esc"});
    char name[path_size] = "C:*.HAN";
    EXPECT_EQ(resolve_file_name(name), nullptr);
    EXPECT_EQ(error_code, 0);  // shown and cleared
    EXPECT_TRUE(all_keys_used());
}

}  // namespace

}  // namespace dialogs_test
