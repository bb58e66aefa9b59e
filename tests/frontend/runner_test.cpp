// The headless runner against a real program of the machine: a forked child
// that reads keys through the BIOS calls, as every DOS program does.
#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bios/boot.h"
#include "dospc.h"
#include "frontend/frontend.h"
#include "machine/machine_lock.h"

namespace {

using pc::Machine;

// A forked child plays the DOS program while the parent feeds it a script through
// pc::run_headless; the tests then compare the returned status, the data the child wrote to a
// pipe, and the files and machine state left behind. SetUp boots the machine before the fork, so
// both processes reach it, the parent through m and the child through pc::machine(). A test calls
// start(), then run(), and reads the pipe only afterwards.
struct Record {
    uint16_t word;
    uint8_t shift_flags;
    uint64_t steps_done;
};

// Unique per test process, as CTest runs the tests side by side.
std::string temp_path(const char* name)
{
    return testing::TempDir() + "/runner_" + std::to_string(getpid()) + "_" + name;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class RunnerTest : public testing::Test {
protected:
    Machine* m = nullptr;
    // start() sets the write end back to -1 once it has closed it, so TearDown does not close that
    // descriptor number twice.
    int pipe_fds[2] = {-1, -1};
    pc::FrontendOptions options;
    std::string script_path = temp_path("script.txt");

    void SetUp() override
    {
        pc::BootOptions boot;
        boot.headless = true;
        boot.virtual_clock = true;
        m = pc::boot_in_process(boot);
        ASSERT_EQ(pipe(pipe_fds), 0);
    }
    void TearDown() override
    {
        close(pipe_fds[0]);
        if (pipe_fds[1] >= 0) close(pipe_fds[1]);
    }

    // Starts `program` as the run's first program, in its own process group.
    pid_t start(const std::function<int(int out)>& program)
    {
        pid_t child = fork();
        if (child == 0) {
            // Child and parent both set the group, since either may run first after fork();
            // whichever comes second changes nothing.
            setpgid(0, 0);
            close(pipe_fds[0]);
            // _exit() keeps the child from returning into the test runner and running the
            // remaining tests a second time.
            _exit(program(pipe_fds[1]));
        }
        setpgid(child, child);
        // If the parent kept its write end, records() would never see the end of the pipe and
        // would block after the last record.
        close(pipe_fds[1]);
        pipe_fds[1] = -1;
        return child;
    }

    int run(pid_t child, const std::string& script)
    {
        write_file(script_path, script);
        options.script = script_path.c_str();
        return pc::run_headless(m, options, child);
    }

    std::vector<Record> records()
    {
        std::vector<Record> r;
        Record rec;
        while (read(pipe_fds[0], &rec, sizeof rec) == ssize_t(sizeof rec)) r.push_back(rec);
        return r;
    }

    // ECHILD means the child has already been reaped; one still running would give 0, and one
    // ended but not yet reaped would give its pid.
    static bool gone(pid_t child) { return waitpid(child, nullptr, WNOHANG) < 0 && errno == ECHILD; }
};

// Reads keys until Esc, recording each with the shift state and the steps run so far.
int read_until_esc(int out)
{
    for (;;) {
        Record r{};
        r.word = dos::key_read();
        r.shift_flags = dos::key_shift_flags();
        // Read after key_read() has returned, so the count includes the step that supplied this
        // key.
        r.steps_done = pc::machine()->script.steps_done;
        if (write(out, &r, sizeof r) != ssize_t(sizeof r)) return 1;
        if (r.word == 0x011B) return 7;
    }
}

TEST_F(RunnerTest, RunsOneStepPerRequestAndReturnsTheExitStatus)
{
    pid_t child = start(read_until_esc);
    EXPECT_EQ(run(child, "key a b\ntype xA\nkey Shift-Space\nkey Esc\n"), 7);
    // `key a b` is one step typed ahead; `type xA` is two.
    // clang-format off
    const Record expected[] = {
        {0x1E61, 0, 1}, {0x3062, 0, 1}, {0x2D78, 0, 2},
        {0x1E41, 2, 3}, {0x3920, 2, 4}, {0x011B, 0, 5},
    };
    // clang-format on
    std::vector<Record> got = records();
    ASSERT_EQ(got.size(), std::size(expected));
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].word, expected[i].word) << i;
        // The low four bits are the held Shift, Ctrl and Alt keys, 0x02 being left Shift; the lock
        // states above them are left out.
        EXPECT_EQ(got[i].shift_flags & 0x0F, expected[i].shift_flags) << i;
        EXPECT_EQ(got[i].steps_done, expected[i].steps_done) << i;
    }
    EXPECT_TRUE(gone(child));
}

TEST_F(RunnerTest, EndsTheRunWhenTheScriptIsUsedUp)
{
    std::string shot = temp_path("last.png"), text = temp_path("last.txt");
    unlink(shot.c_str());
    options.screenshot = shot.c_str();
    options.text_dump = text.c_str();
    // The child takes `a`, then asks for a second key that no step supplies. It would wait there
    // for good, so the runner has to end it and report status_script_exhausted.
    pid_t child = start([](int out) {
        dos::console_print("waiting forever");
        return read_until_esc(out);
    });
    EXPECT_EQ(run(child, "key a\n"), pc::status_script_exhausted);
    EXPECT_EQ(records().size(), 1u);
    EXPECT_TRUE(gone(child));
    // A PNG file starts with the byte 0x89 and then the letters PNG, hence the offset of 1.
    EXPECT_EQ(read_file(shot).substr(1, 3), "PNG");
    EXPECT_NE(read_file(text).find("waiting forever"), std::string::npos);
}

TEST_F(RunnerTest, ReturnsCrashAsStatus255)
{
    pid_t child = start([](int out) {
        dos::key_read();
        signal(SIGABRT, SIG_DFL);
        abort();
        return 0;
    });
    EXPECT_EQ(run(child, "key a\nkey b\n"), 255);
    EXPECT_TRUE(gone(child));
}

TEST_F(RunnerTest, AMalformedScriptEndsTheRunBeforeAnyStep)
{
    pid_t child = start(read_until_esc);
    EXPECT_EQ(run(child, "key Esc\nkey Nokey\n"), 2);
    EXPECT_TRUE(records().empty());
    EXPECT_TRUE(gone(child));
}

TEST_F(RunnerTest, StepsChangeTheMachine)
{
    std::string text = temp_path("screen.txt"), tones = temp_path("tones.txt");
    pid_t child = start([](int out) {
        Machine* m = pc::machine();
        dos::console_print("HELLO");
        dos::speaker_on(440);
        dos::speaker_off();
        // Taken before key_read(), because the steps ahead of Enter run while the child waits
        // inside that one call: the 1500 ms wait appears as 1500000 us.
        uint64_t before = m->clock.virtual_us;
        dos::key_read();
        uint64_t passed = m->clock.virtual_us - before;
        return write(out, &passed, sizeof passed) == ssize_t(sizeof passed) ? 0 : 1;
    });
    EXPECT_EQ(run(child, "wait 1500\ntext " + text + "\ntones " + tones +
                             "\ndoor B open\nfull C on\nprinter 0x10\nkey Enter\n"),
              0);
    uint64_t passed = 0;
    ASSERT_EQ(read(pipe_fds[0], &passed, sizeof passed), ssize_t(sizeof passed));
    EXPECT_EQ(passed, 1500000u);
    EXPECT_NE(read_file(text).find("HELLO"), std::string::npos);
    std::istringstream log(read_file(tones));
    std::vector<uint32_t> hz;
    // Each log entry is a time and a frequency; the time only drives the loop, and speaker_off()
    // is logged as 0 Hz.
    for (uint64_t at; log >> at;) {
        uint32_t h;
        log >> h;
        hz.push_back(h);
    }
    EXPECT_EQ(hz, (std::vector<uint32_t>{440, 0}));
    EXPECT_TRUE(m->drives[1].flags & pc::drive_door_open);
    EXPECT_TRUE(m->drives[2].flags & pc::drive_full);
    EXPECT_EQ(m->printer.status, 0x10);
}

TEST_F(RunnerTest, ServesAProgramThatLookedBeforeTheScriptWasActive)
{
    std::string shot = temp_path("early.png");
    unlink(shot.c_str());
    pid_t child = start(read_until_esc);
    // The child finds no script yet and reports itself stalled.
    for (int i = 0; i < 500 && !__atomic_load_n(&m->script.stalled, __ATOMIC_SEQ_CST); ++i) usleep(10000);
    ASSERT_EQ(m->script.stalled, 1);
    EXPECT_EQ(run(child, "snap " + shot + "\nkey Esc\n"), 7);
    EXPECT_EQ(read_file(shot).substr(1, 3), "PNG");
}

// A snapshot shows the screen as the monitor does: with a coloured border
// around the picture, which keeps its dots.
TEST_F(RunnerTest, SnapshotsShowTheBorder)
{
    std::string shot = temp_path("border.png"), expected = temp_path("border_expected.png");
    pid_t child = start([](int out) {
        dos::video_set_mode(0x12);
        dos::video_set_overscan(4);
        // Row 10 at 80 bytes a row, byte 3: the four dots from x = 24 to 27 are set, so the
        // compared picture is not blank.
        pc::machine()->mem[0xA0000 + 80 * 10 + 3] = 0xF0;
        return read_until_esc(out);
    });
    EXPECT_EQ(run(child, "snap " + shot + "\nkey Esc\n"), 7);
    std::string png = read_file(shot);
    ASSERT_GE(png.size(), 24u);
    // PNG numbers are big-endian, with the width at byte 16 and the height at 20. The uint8_t
    // casts stop a signed char from spreading its sign bit over the other bytes.
    auto word = [&](size_t at) {
        return uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
               uint32_t(uint8_t(png[at + 2])) << 8 | uint8_t(png[at + 3]);
    };
    EXPECT_EQ(word(16), 640u + 2 * pc::border_dots);
    EXPECT_EQ(word(20), 480u + 2 * pc::border_dots);
    // The same dots as the framed screen of the machine the program left.
    auto screen = std::make_unique<pc::Screen>();
    pc::render_with_border(*m, screen.get(), true);
    ASSERT_EQ(pc::save_png(*screen, expected.c_str()), 1);
    EXPECT_EQ(png, read_file(expected));
}

}  // namespace
