// TEPU.EXE run as a user runs it, and as the word processor runs it, under the
// headless PC: the keys of a script in, KEVO.CNF, exit status and screens out.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mighty_reorder.h"
#include "scenario.h"

namespace {

using tepu_test::DosRun;
using Bytes = std::vector<uint8_t>;

const std::string tepu = "Z:\\TEPU.EXE";

// Keys that end every scenario which saves: from menu 0, item 4 " 저장후 끝냄".
const std::string save_keys = "key End\nkey Up\nkey Enter\n";
// From the start: VGA in the adapter dialog.
const std::string choose_vga = "key Down\nkey Enter\n";

// The file as written with the defaults and adapter `adapter`, byte by byte.
Bytes default_file(uint8_t adapter)
{
    const std::string header = "[KEVO] Configuration file.  Ver 2.1 ";
    Bytes b(header.begin(), header.end());
    b.push_back(0x1A);
    for (uint8_t x : {adapter, uint8_t(0)}) b.push_back(x);
    for (char c : std::string("HAN", 4)) b.push_back(uint8_t(c));
    for (uint8_t x : {4, 0}) b.push_back(x);
    std::string frame("LUMOK.EXE");
    frame.resize(13, '\0');
    for (char c : frame) b.push_back(uint8_t(c));
    b.resize(b.size() + 18, 0);
    return b;
}

// Record offsets of the fields the tests look at.
constexpr int record = 37;
constexpr int ext_at = record + 2, tab_at = record + 6, frame_at = record + 8, printer_at = record + 21,
              print_font_at = record + 23, spacing_at = record + 25, hangul_font_at = record + 27,
              english_font_at = record + 29, keyboard_at = record + 31, marks_at = record + 33, clock_at = record + 35,
              background_at = record + 37;

int word_at(const Bytes& b, int at) { return b[at] | b[at + 1] << 8; }
std::string text_at(const Bytes& b, int at) { return std::string(reinterpret_cast<const char*>(&b[at])); }

// A directory with KEVO.FNT, where TEPU runs by itself.
std::string tepu_dir(const std::string& name)
{
    std::string dir = tepu_test::fresh_dir(name);
    tepu_test::copy_from_dist("KEVO.FNT", dir);
    return dir;
}

Bytes config_of(const std::string& dir) { return tepu_test::read_bytes(dir + "/KEVO.CNF"); }

std::string snap(const std::string& name) { return "snap " + tepu_test::snapshot_path(name) + "\n"; }

TEST(TepuScenario, SavingVgaAloneWritesTheDefaultFile)
{
    std::string dir = tepu_dir("save_vga");
    std::string dump = tepu_test::snapshot_path("adapter_dialog.txt");
    DosRun run = tepu_test::run_dospc(
        dir, snap("adapter_dialog.png") + "text " + dump + "\n" + choose_vga + snap("menu0.png") + save_keys, tepu);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(config_of(dir), default_file(2));

    // The text screen as drawn: rows 6 to 19 hold the dialog, every other row is blank.
    const std::string pad(28, ' ');
    std::string expected(5, '\n');
    expected += pad + " Select Graphic Card\n" + pad + "╓───────────────────╖\n";
    for (const char* item : {"Hercules  640*400", "VGA       640*480", "EGA       640*350", "EGAMONO   640*350",
                             "PC24      640*400", "AT&T      640*400", "Corona    640*400", "Toshiba   640*400",
                             "Mighty    640*400", "SPC       640*400", "Televideo 640*400"})
        expected += pad + "║ " + item + " ║\n";
    expected += pad + "╙───────────────────╜\n" + std::string(6, '\n');
    auto lines = tepu_test::read_bytes(dump);
    EXPECT_EQ(std::string(lines.begin(), lines.end()), expected);
}

TEST(TepuScenario, WritesIntoTheCurrentDirectory)
{
    // Run in its own directory Z:\, which holds KEVO.FNT and gets KEVO.CNF; C:
    // stays untouched.
    std::string root = tepu_test::fresh_dir("program_dir");
    std::string program_dir = root + "/prog", work_dir = root + "/work";
    std::filesystem::create_directories(work_dir);
    std::filesystem::create_directories(program_dir);
    for (const char* name : {"TEPU.EXE", "KEVO.FNT"}) tepu_test::copy_from_dist(name, program_dir);
    DosRun run =
        tepu_test::run_dospc(work_dir, choose_vga + save_keys, tepu, "--drive Z=" + program_dir + " --cwd 'Z:\\'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(config_of(program_dir), default_file(2));
    EXPECT_FALSE(tepu_test::exists(work_dir + "/KEVO.CNF"));
}

TEST(TepuScenario, OldFileIsTakenOnlyWithItsOwnHeader)
{
    // An old record: adapter 3, "TXT", tab 8, "FRAME.EXE", spacing 2, background 1.
    Bytes old = default_file(3);
    old[ext_at] = 'T', old[ext_at + 1] = 'X', old[ext_at + 2] = 'T';
    old[tab_at] = 8;
    std::string frame = "FRAME.EXE";
    std::copy(frame.begin(), frame.end() + 1, old.begin() + frame_at);
    old[spacing_at] = 2;
    old[background_at] = 1;

    Bytes taken = old;
    taken[record] = 2;  // the adapter is chosen again in any case
    Bytes newer = old;
    newer[34] = '2';  // "Ver 2.2"
    Bytes short_file(old.begin(), old.begin() + 30);

    struct Case {
        const char* name;
        Bytes file;
        Bytes expected;
    };
    const Case cases[] = {
        {"ver21", old, taken},
        {"ver22", newer, default_file(2)},
        {"short", short_file, default_file(2)},
    };
    for (const Case& c : cases) {
        std::string dir = tepu_dir(std::string("old_") + c.name);
        tepu_test::write_bytes(dir + "/KEVO.CNF", c.file);
        DosRun run = tepu_test::run_dospc(dir, choose_vga + save_keys, tepu);
        EXPECT_EQ(run.status, 0) << c.name << run.output;
        EXPECT_EQ(config_of(dir), c.expected) << c.name;
    }
}

TEST(TepuScenario, EscInTheAdapterDialogReturnsToTheFirstItem)
{
    std::string dir = tepu_dir("adapter_esc");
    DosRun run =
        tepu_test::run_dospc(dir,
                             "key Down\nkey Down\nkey Down\n" + snap("adapter_bar.png") + "key Esc\nkey Esc\n" +
                                 snap("adapter_after_esc.png") + "key Enter\n" + snap("menu0_hercules.png") + save_keys,
                             tepu);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(config_of(dir), default_file(1));
}

TEST(TepuScenario, AdapterListWrapsAndJumps)
{
    // Each key line moves the bar; the adapter saved shows where it ended.
    struct Case {
        const char* keys;
        uint8_t adapter;
    };
    // clang-format off
    const Case cases[] = {
        {"key Up\n", 11},          {"key Left\n", 11},       {"key End\nkey Space\n", 1},
        {"key PgDn\nkey Up\n", 10}, {"key Right\nkey Right\nkey Home\n", 1}, {"key End\nkey PgUp\nkey Down\n", 2},
        {"key x\nkey F1\nkey Down\n", 2},
    };
    // clang-format on
    int i = 0;
    for (const Case& c : cases) {
        std::string dir = tepu_dir("adapter_keys_" + std::to_string(i++));
        DosRun run = tepu_test::run_dospc(dir, std::string(c.keys) + "key Enter\n" + save_keys, tepu);
        EXPECT_EQ(run.status, 0) << c.keys << run.output;
        EXPECT_EQ(config_of(dir), default_file(c.adapter)) << c.keys;
    }
}

TEST(TepuScenario, LeftAndRightWrapBetweenMenus)
{
    // Left in menu 0 opens menu 2, whose first item sets the screen Hangul font;
    // Right there opens menu 0 again, where the save item is.
    std::string dir = tepu_dir("menu_wrap");
    DosRun run =
        tepu_test::run_dospc(dir,
                             choose_vga + "key Left\n" + snap("menu2.png") + "key Enter\n" +
                                 snap("menu2_hangul_font.png") + "key Down\nkey Enter\nkey Right\n" +
                                 snap("menu0_again.png") + "key Right\n" + snap("menu1.png") + "key Left\n" + save_keys,
                             tepu);
    EXPECT_EQ(run.status, 0) << run.output;
    Bytes file = config_of(dir);
    ASSERT_EQ(file.size(), 76u);
    EXPECT_EQ(word_at(file, hangul_font_at), 1);
}

TEST(TepuScenario, EscInAMenuDoesNothing)
{
    // After Down, Esc and two more Downs the bar stands on item 4 only when Esc did nothing.
    std::string dir = tepu_dir("menu_esc");
    DosRun run = tepu_test::run_dospc(dir, choose_vga + "key Down\nkey Esc\nkey Down\nkey Down\nkey Enter\n", tepu);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(config_of(dir), default_file(2));
}

TEST(TepuScenario, TextFieldsAreStoredInCapitalsAndCut)
{
    std::string dir = tepu_dir("text_fields");
    DosRun run = tepu_test::run_dospc(
        dir,
        choose_vga + "key Enter\n" + snap("ask_extension.png") + "type abcdef\n" + snap("ask_extension_typed.png") +
            "key Enter\nkey Down\nkey Down\nkey Enter\ntype picture.exe12345\nkey Enter\n" + save_keys,
        tepu);
    EXPECT_EQ(run.status, 0) << run.output;
    Bytes file = config_of(dir);
    ASSERT_EQ(file.size(), 76u);
    EXPECT_EQ(std::string(&file[ext_at], &file[ext_at + 4]), std::string("ABC", 4));
    EXPECT_EQ(std::string(&file[frame_at], &file[frame_at + 13]), std::string("PICTURE.EXE1", 13));
}

TEST(TepuScenario, TextEditingKeys)
{
    // The proposal "HAN": End then typing appends; Left, Del and Backspace edit at the
    // cursor; Ctrl-Y empties; Esc keeps the old text.
    struct Case {
        const char* keys;
        const char* ext;
    };
    // clang-format off
    const Case cases[] = {
        {"key End\ntype x\nkey Enter\n", "HAN"},            // cut to three
        {"key Home\ntype x\nkey Enter\n", "XHA"},
        {"key Left\nkey Backspace\nkey Enter\n", "HN"},
        {"key Home\nkey Del\nkey Enter\n", "AN"},
        {"key Right\nkey Backspace\nkey Enter\n", "HA"},
        {"key Ctrl-Y\ntype d\nkey Enter\n", "D"},
        {"type q\nkey Esc\n", "HAN"},
        {"key Enter\n", "HAN"},
    };
    // clang-format on
    int i = 0;
    for (const Case& c : cases) {
        std::string dir = tepu_dir("edit_keys_" + std::to_string(i++));
        DosRun run = tepu_test::run_dospc(dir, choose_vga + "key Enter\n" + c.keys + save_keys, tepu);
        EXPECT_EQ(run.status, 0) << c.keys << run.output;
        Bytes file = config_of(dir);
        ASSERT_EQ(file.size(), 76u) << c.keys;
        EXPECT_EQ(text_at(file, ext_at), c.ext) << c.keys;
    }
}

TEST(TepuScenario, NumberDialogsReadTheFieldAfterEnterAndEsc)
{
    // From an old file with tab size 8 and spacing 2.
    Bytes old = default_file(2);
    old[tab_at] = 8;
    old[spacing_at] = 2;
    const std::string tab = "key Down\nkey Enter\n";
    const std::string spacing = "key Right\nkey End\nkey Enter\n";
    struct Case {
        std::string keys;
        int tab_size, spacing;
    };
    const Case cases[] = {
        {tab + "type 9\nkey Esc\n", 4, 2},
        {tab + "type 12\nkey Enter\n", 12, 2},
        {tab + "type 64\nkey Enter\n", 64, 2},
        {tab + "type 65\nkey Enter\n", 8, 2},
        {tab + "type 600\nkey Enter\n", 8, 2},
        {tab + "key Ctrl-Y\nkey Enter\n", 8, 2},
        {spacing + snap("ask_spacing.png") + "key Esc\nkey Left\n", 8, 0},
        {spacing + "type 5\nkey Enter\nkey Left\n", 8, 2},
        {spacing + "type 1\nkey Enter\nkey Left\n", 8, 1},
    };
    int i = 0;
    for (const Case& c : cases) {
        std::string dir = tepu_dir("numbers_" + std::to_string(i++));
        tepu_test::write_bytes(dir + "/KEVO.CNF", old);
        DosRun run = tepu_test::run_dospc(dir, choose_vga + c.keys + save_keys, tepu);
        EXPECT_EQ(run.status, 0) << c.keys << run.output;
        Bytes file = config_of(dir);
        ASSERT_EQ(file.size(), 76u) << c.keys;
        EXPECT_EQ(word_at(file, tab_at), c.tab_size) << c.keys;
        EXPECT_EQ(word_at(file, spacing_at), c.spacing) << c.keys;
    }
}

TEST(TepuScenario, AnOldFileOutOfRangeIsTakenInRange)
{
    // A hand-edited file: tab size 600, spacing 65522, printer type 9, no end to the extension.
    Bytes old = default_file(2);
    old[tab_at] = 600 & 0xFF;
    old[tab_at + 1] = 600 >> 8;
    old[spacing_at] = 0xF2;
    old[spacing_at + 1] = 0xFF;
    old[printer_at] = 9;
    for (int i = 0; i < 4; ++i) old[ext_at + i] = 'W';
    std::string dir = tepu_dir("old_out_of_range");
    tepu_test::write_bytes(dir + "/KEVO.CNF", old);
    // The printer list opens at the value read, and ESC keeps it.
    DosRun run = tepu_test::run_dospc(dir, choose_vga + "key Right\nkey Enter\nkey Esc\nkey Left\n" + save_keys, tepu);
    EXPECT_EQ(run.status, 0) << run.output;
    Bytes file = config_of(dir);
    ASSERT_EQ(file.size(), 76u);
    struct Word {
        int at, value;
    };
    for (const Word w : {Word{tab_at, 64}, Word{spacing_at, 2}, Word{printer_at, 2}})
        EXPECT_EQ(word_at(file, w.at), w.value) << "record offset " << w.at - record;
    EXPECT_EQ(text_at(file, ext_at), "WWW");
}

TEST(TepuScenario, ListsStoreThePositionChosen)
{
    const std::string keys = "key Right\nkey Enter\n" + snap("printer_list.png") +
                             "key End\nkey Enter\n"                                  // printer: last
                             "key Down\nkey Enter\nkey Up\nkey Enter\n"              // print font: wraps to last
                             "key Right\nkey Down\nkey Enter\nkey End\nkey Enter\n"  // English font: last
                             "key Down\nkey Enter\nkey Down\nkey Enter\n"            // keyboard: three-set
                             "key Down\nkey Enter\nkey Right\nkey Enter\n"           // marks shown
                             "key Down\nkey Enter\nkey Down\nkey Esc\n"              // clock: Esc keeps 0
                             "key Down\nkey Enter\nkey Left\nkey Enter\n"            // background: wraps to white
                             "key Right\n";
    std::string dir = tepu_dir("lists");
    DosRun run = tepu_test::run_dospc(dir, choose_vga + keys + save_keys, tepu);
    EXPECT_EQ(run.status, 0) << run.output;
    Bytes file = config_of(dir);
    ASSERT_EQ(file.size(), 76u);
    EXPECT_EQ(word_at(file, printer_at), 2);
    EXPECT_EQ(word_at(file, print_font_at), 2);
    EXPECT_EQ(word_at(file, hangul_font_at), 0);
    EXPECT_EQ(word_at(file, english_font_at), 5);
    EXPECT_EQ(word_at(file, keyboard_at), 1);
    EXPECT_EQ(word_at(file, marks_at), 1);
    EXPECT_EQ(word_at(file, clock_at), 0);
    EXPECT_EQ(word_at(file, background_at), 1);
}

TEST(TepuScenario, QuitLeavesTheOldFileAndEndsWith255)
{
    std::string dir = tepu_dir("quit");
    Bytes old = default_file(5);
    tepu_test::write_bytes(dir + "/KEVO.CNF", old);
    DosRun run = tepu_test::run_dospc(dir, choose_vga + "key Up\nkey Enter\n", tepu);
    EXPECT_EQ(run.status, 255) << run.output;
    EXPECT_EQ(config_of(dir), old);
}

TEST(TepuScenario, FontContainerBesideTepuServesAnotherCurrentDirectory)
{
    // As the kevo wrapper runs it: Y:\ current (the user's configuration directory),
    // KEVO.FNT only in the program directory Z:\, which gets nothing.
    std::string root = tepu_test::fresh_dir("fonts_beside");
    std::string program_dir = root + "/prog", config_dir = root + "/config";
    std::filesystem::create_directories(program_dir);
    std::filesystem::create_directories(config_dir);
    for (const char* name : {"TEPU.EXE", "KEVO.FNT"}) tepu_test::copy_from_dist(name, program_dir);
    DosRun run = tepu_test::run_dospc(root, choose_vga + save_keys, tepu,
                                      "--drive Z=" + program_dir + ",ro --drive Y=" + config_dir + " --cwd 'Y:\\'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(config_of(config_dir), default_file(2));
    EXPECT_FALSE(tepu_test::exists(program_dir + "/KEVO.CNF"));
}

TEST(TepuScenario, MissingFontContainerEndsWith255)
{
    // KEVO.FNT neither in the current directory nor beside TEPU.EXE.
    std::string dir = tepu_test::fresh_dir("no_fonts");
    std::string program_dir = tepu_test::fresh_dir("no_fonts_prog");
    tepu_test::copy_from_dist("TEPU.EXE", program_dir);
    DosRun run = tepu_test::run_dospc(dir, "", tepu, "--drive Z=" + program_dir);
    EXPECT_EQ(run.status, 255) << run.output;
    EXPECT_NE(run.output.find("Fatal Error H1734 :  <KEVO Font read file not found..!"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Fatal Error H1734 : Font not found..!"), std::string::npos) << run.output;
    EXPECT_FALSE(tepu_test::exists(dir + "/KEVO.CNF"));
}

TEST(TepuScenario, FullDiskLeavesNoHalfFile)
{
    std::string dir = tepu_dir("full_disk");
    DosRun run = tepu_test::run_dospc(dir, choose_vga + "key End\nkey Up\nfull C on\nkey Enter\n", tepu);
    EXPECT_EQ(run.status, 255) << run.output;
    EXPECT_NE(run.output.find("KEVO.CNF could not be written"), std::string::npos) << run.output;
    EXPECT_FALSE(tepu_test::exists(dir + "/KEVO.CNF"));
}

TEST(TepuScenario, QuitWithHandedFontsLeavesThemInPlace)
{
    // FONTKEEP.EXE hands over its areas as the word processor does; after "  그만  두기"
    // they hold what KEVO.FNT put there, reordered in place for the Mighty (type 9).
    struct Case {
        const char* adapter_keys;
        bool reordered;
    };
    const Case cases[] = {{"key Down\n", false}, {"key End\nkey Up\nkey Up\n", true}};
    for (const Case& c : cases) {
        std::string dir = tepu_test::fresh_dir(c.reordered ? "handed_fonts_mighty" : "handed_fonts_vga");
        DosRun run = tepu_test::run_dospc(dir, std::string(c.adapter_keys) + "key Enter\nkey Up\nkey Enter\n",
                                          "Y:\\FONTKEEP.EXE", std::string("--drive Y=") + TEPU_FIXTURE_DIR);
        EXPECT_EQ(run.status, 255) << c.adapter_keys << run.output;
        EXPECT_FALSE(tepu_test::exists(dir + "/KEVO.CNF"));
        Bytes before = tepu_test::read_bytes(dir + "/BEFORE.BIN"), after = tepu_test::read_bytes(dir + "/AFTER.BIN");
        ASSERT_EQ(before.size(), 30752u + 11776u + 4096u);
        Bytes expected = before;
        if (c.reordered) {
            shared::mighty_reorder(expected.data(), expected.data() + 30752, expected.data() + 30752 + 11776);
            EXPECT_NE(expected, before);
        }
        EXPECT_TRUE(after == expected) << c.adapter_keys;
    }
}

TEST(TepuScenario, MemoryTooShortForTheScreenEndsWith255)
{
    // All memory but N bytes is taken before TEPU starts (its own start needs some 300):
    // with 320 the menu bar's block fails, with 3000 the help-line box; with 20000
    // everything fits.
    struct Case {
        int leave;
        int status;
        bool written;
    };
    const Case cases[] = {{320, 255, false}, {3000, 255, false}, {20000, 0, true}};
    for (const Case& c : cases) {
        std::string dir = tepu_test::fresh_dir("short_memory_" + std::to_string(c.leave));
        DosRun run = tepu_test::run_dospc(dir, choose_vga + save_keys, "Y:\\FONTKEEP.EXE " + std::to_string(c.leave),
                                          std::string("--drive Y=") + TEPU_FIXTURE_DIR);
        EXPECT_EQ(run.status, c.status) << c.leave << run.output;
        EXPECT_EQ(tepu_test::exists(dir + "/KEVO.CNF"), c.written) << c.leave;
    }
}

#ifdef TEPU_WITH_KEVO
// The height of a PNG snapshot: 480 for VGA graphics, 400 for the text screen.
int png_height(const std::string& path)
{
    Bytes png = tepu_test::read_bytes(path);
    if (png.size() < 24) return 0;
    return png[20] << 24 | png[21] << 16 | png[22] << 8 | png[23];
}

TEST(TepuScenario, KevoWithoutConfigRunsTepuAndGoesOnWithItsFile)
{
    // KEVO looks for KEVO.CNF in its program directory, so it gets one of its own.
    std::string root = tepu_test::fresh_dir("kevo_first_start");
    std::string program_dir = root + "/prog", work_dir = root + "/work";
    std::filesystem::create_directories(program_dir);
    std::filesystem::create_directories(work_dir);
    for (const char* name : {"KEVO.EXE", "KEVO.FNT"}) tepu_test::copy_from_dist(name, program_dir);
    tepu_test::copy_from_dist("TEPU.EXE", work_dir);

    std::string shot = tepu_test::snapshot_path("kevo_after_tepu.png");
    std::filesystem::remove(shot);
    DosRun run = tepu_test::run_dospc(work_dir, choose_vga + save_keys + "snap " + shot + "\nkey Esc\n", "Z:\\KEVO.EXE",
                                      "--drive Z=" + program_dir);
    EXPECT_EQ(config_of(work_dir), default_file(2));
    EXPECT_EQ(run.output.find("H1756"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Cannot Read"), std::string::npos) << run.output;
    EXPECT_EQ(png_height(shot), 480) << "KEVO did not enter the VGA screen of the file TEPU wrote";
}
#endif

}  // namespace
