// KEVO on the Mighty adapter (type 9), whose screen shows its four banks in the
// order 0, 2, 1, 3: on the start that runs TEPU and on every later one, the
// editor shows what it shows on VGA.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "scenario.h"
#include "screen_fixture.h"

#ifdef TEPU_WITH_KEVO
namespace {

// The adapter dialog's keys for VGA and for the Mighty, then " 저장후 끝냄".
const std::string choose_vga = "key Down\nkey Enter\n";
const std::string choose_mighty = "key End\nkey Up\nkey Up\nkey Enter\n";
const std::string save_keys = "key End\nkey Up\nkey Enter\n";

// Hangul with its first syllable made Hanja, English letters with descenders and a
// box line, then a snapshot; then the question on quitting, whose texts do not start
// on a line that is a multiple of 4, and a snapshot of it; the document is left unsaved.
std::string edit_and_snap(const std::string& png, const std::string& question_png)
{
    return "key Esc\ntype gksrmf\nkey Home\nkey F9\nkey Enter\nkey End\n"
           "key Shift-Space\ntype  KEVO 2.2 gjpqy\nkey Enter\n"
           "key Alt-L\nkey Right\nkey Right\nkey Right\nkey Down\nkey Down\nkey Esc\n"
           "wait 100\nsnap " +
           png + "\nkey Alt-X\nwait 100\nsnap " + question_png + "\nkey Right\nkey Enter\n";
}

// Which dots of a snapshot are lit (white on blue or on black), line by line; the
// picture of `lines` lines sits in the middle of whatever frames it.
struct Lit {
    int lines = 0;
    std::vector<bool> dots;
    bool at(int x, int y) const { return dots[size_t(y) * 640 + x]; }
};

Lit read_lit(const std::string& png, int lines)
{
    Lit lit;
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    if (!screen_test::read_png(png, &pixels, &width, &height) || width < 640 || height < lines) return lit;
    const int left = (width - 640) / 2, top = (height - lines) / 2;
    lit.lines = lines;
    for (int y = 0; y < lines; ++y)
        for (int x = 0; x < 640; ++x)
            lit.dots.push_back((pixels[size_t(y + top) * width + x + left] >> 16 & 0xFF) >= 0x80);
    return lit;
}

// Dots that differ over `count` lines from line a of one picture and line b of the other,
// leaving out the cells of dots [skip_from, skip_to).
int differing(const Lit& one, int a, const Lit& other, int b, int count, int skip_from = 0, int skip_to = 0)
{
    int n = 0;
    for (int i = 0; i < count; ++i)
        for (int x = 0; x < 640; ++x)
            if (x < skip_from || x >= skip_to) n += one.at(x, a + i) != other.at(x, b + i);
    return n;
}

struct Dirs {
    std::string program, work;
};

// A program directory with KEVO, its fonts and the Hanja dictionary, and a starting
// directory with TEPU.
Dirs fresh_dirs(const std::string& name)
{
    const std::string root = tepu_test::fresh_dir(name);
    Dirs d{root + "/prog", root + "/work"};
    std::filesystem::create_directories(d.program);
    std::filesystem::create_directories(d.work);
    for (const char* file : {"KEVO.EXE", "KEVO.FNT", "KEVOHJ.FNT", "KEVO.DIC"})
        tepu_test::copy_from_dist(file, d.program);
    tepu_test::copy_from_dist("TEPU.EXE", d.work);
    return d;
}

tepu_test::DosRun run_kevo(const Dirs& d, const std::string& script)
{
    return tepu_test::run_dospc(d.work, script, "Z:\\KEVO.EXE", "--drive Z=" + d.program);
}

TEST(KevoOnTheMighty, EveryStartShowsWhatVgaShows)
{
    const Dirs vga = fresh_dirs("kevo_vga"), mighty = fresh_dirs("kevo_mighty");
    const std::string starts[3] = {"vga", "mighty_first_start", "mighty_later_start"};
    std::string png[3], question_png[3];
    for (int i = 0; i < 3; ++i) {
        png[i] = tepu_test::snapshot_path("kevo_" + starts[i] + ".png");
        question_png[i] = tepu_test::snapshot_path("kevo_" + starts[i] + "_question.png");
        std::filesystem::remove(png[i]);
        std::filesystem::remove(question_png[i]);
    }

    EXPECT_EQ(run_kevo(vga, choose_vga + save_keys + edit_and_snap(png[0], question_png[0])).status, 0);
    // The first start makes the configuration with TEPU, which reorders the glyph rows;
    // the second finds KEVO.CNF and reorders them itself.
    EXPECT_EQ(run_kevo(mighty, choose_mighty + save_keys + edit_and_snap(png[1], question_png[1])).status, 0);
    ASSERT_TRUE(tepu_test::exists(mighty.work + "/KEVO.CNF"));
    EXPECT_EQ(run_kevo(mighty, edit_and_snap(png[2], question_png[2])).status, 0);

    const Lit on_vga = read_lit(png[0], 480), question_on_vga = read_lit(question_png[0], 480);
    ASSERT_EQ(on_vga.lines, 480) << png[0];
    ASSERT_EQ(question_on_vga.lines, 480) << question_png[0];
    for (int i = 1; i < 3; ++i) {
        SCOPED_TRACE(png[i]);
        const Lit on_mighty = read_lit(png[i], 400), question_on_mighty = read_lit(question_png[i], 400);
        ASSERT_EQ(on_mighty.lines, 400);
        ASSERT_EQ(question_on_mighty.lines, 400);
        // The window's 24 rows, the status line under each window with its greyed
        // name, and the question box over the window.
        EXPECT_EQ(differing(on_mighty, 0, on_vga, 0, 384), 0);
        EXPECT_EQ(differing(on_mighty, 384, on_vga, 464, 16), 0);
        EXPECT_EQ(differing(question_on_mighty, 0, question_on_vga, 0, 384), 0);
        int text = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 160; ++x) text += on_mighty.at(x, y);
        EXPECT_GT(text, 150);  // the first row holds the typed text
    }
}

}  // namespace
#endif
