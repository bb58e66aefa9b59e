// The window front end without a display (SDL's offscreen driver): host key
// events in, BIOS key words out to a real program of the machine.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bios/boot.h"
#include "dospc.h"
#include "frontend/frontend.h"
#include "frontend/sdl/sdl_audio.h"
#include "frontend/sdl/sdl_keys.h"

namespace {

TEST(SdlKeys, MapHostKeysByPosition)
{
    struct Case {
        SDL_Scancode sc;
        uint8_t scan;
        bool grey;
    };
    // clang-format off
    const Case cases[] = {
        {SDL_SCANCODE_Q, 0x10, false},     {SDL_SCANCODE_P, 0x19, false},
        {SDL_SCANCODE_A, 0x1E, false},     {SDL_SCANCODE_L, 0x26, false},
        {SDL_SCANCODE_Z, 0x2C, false},     {SDL_SCANCODE_M, 0x32, false},
        {SDL_SCANCODE_1, 0x02, false},     {SDL_SCANCODE_0, 0x0B, false},
        {SDL_SCANCODE_SPACE, 0x39, false}, {SDL_SCANCODE_F10, 0x44, false},
        {SDL_SCANCODE_KP_5, 0x4C, false},  {SDL_SCANCODE_KP_0, 0x52, false},
        {SDL_SCANCODE_HOME, 0x47, true},   {SDL_SCANCODE_DELETE, 0x53, true},
        {SDL_SCANCODE_KP_ENTER, 0x1C, true}, {SDL_SCANCODE_KP_DIVIDE, 0x35, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        uint8_t scan = 0;
        bool grey = !c.grey;
        ASSERT_EQ(pc::sdl_key_position(c.sc, &scan, &grey), 1) << SDL_GetScancodeName(c.sc);
        EXPECT_EQ(scan, c.scan) << SDL_GetScancodeName(c.sc);
        EXPECT_EQ(grey, c.grey) << SDL_GetScancodeName(c.sc);
    }
    uint8_t scan;
    bool grey;
    EXPECT_EQ(pc::sdl_key_position(SDL_SCANCODE_APPLICATION, &scan, &grey), 0);
}

// The sound of a tone sequence (the Hangul/English toggle's two short tones):
// each tone for as long as the program held it, however short, then silence.
TEST(SdlAudio, PlaysEveryLoggedToneForItsOwnLength)
{
    pc::Machine* m = static_cast<pc::Machine*>(std::calloc(1, sizeof(pc::Machine)));
    pc::SpeakerSound s;
    s.machine = m;
    s.sample_rate = 10000;  // one sample every 100 us
    auto log = [&](uint64_t at_us, uint32_t hz) {
        pc::SpeakerState& sp = m->speaker;
        sp.log_at_us[sp.log_count % pc::tone_log_size] = at_us;
        sp.log_hz[sp.log_count % pc::tone_log_size] = hz;
        sp.hz = hz;
        sp.log_count++;
    };
    // Transitions of the square wave in samples [from, to), and samples not silent.
    std::vector<int16_t> out(400);
    auto edges = [&](int from, int to) {
        int n = 0;
        for (int i = from + 1; i < to; ++i) n += (out[i] > 0) != (out[i - 1] > 0) && out[i] != 0 && out[i - 1] != 0;
        return n;
    };
    auto sounding = [&](int from, int to) {
        int n = 0;
        for (int i = from; i < to; ++i) n += out[i] != 0;
        return n;
    };
    const uint64_t t = 86400ull * 1000000 - 12000;  // 12 ms before midnight
    log(t, 500);                                    // 10 ms: 5 periods of 20 samples
    log(t + 10000, 1000);                           // 5 ms, past midnight: 5 periods of 10
    log(5000 - 2000, 0);
    log(5000 - 2000 + 10000, 2000);         // after 10 ms of silence, held on
    pc::fill_speaker(&s, out.data(), 400);  // all of it within one buffer
    EXPECT_EQ(sounding(0, 150), 150);
    EXPECT_NEAR(edges(0, 100), 9, 1);
    EXPECT_NEAR(edges(100, 150), 10, 1);
    EXPECT_EQ(sounding(150, 250), 0);
    EXPECT_EQ(sounding(250, 400), 150);
    EXPECT_NEAR(edges(250, 400), 60, 1);  // 2000 Hz: 5 samples per half period
    // A held tone lasts into the next buffer until the program changes it.
    pc::fill_speaker(&s, out.data(), 100);
    EXPECT_EQ(sounding(0, 100), 100);
    log(5000 - 2000 + 30000, 0);
    pc::fill_speaker(&s, out.data(), 100);
    EXPECT_EQ(sounding(0, 100), 0);
    std::free(m);
}

// The device stops while the speaker is silent and starts for a tone or a beep.
TEST(SdlAudio, TheDeviceRunsOnlyForSound)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    pc::Machine* m = static_cast<pc::Machine*>(std::calloc(1, sizeof(pc::Machine)));
    pc::SpeakerSound s;
    ASSERT_EQ(pc::open_speaker(&s, m), 1) << SDL_GetError();
    auto playing = [&] { return SDL_GetAudioDeviceStatus(s.device) == SDL_AUDIO_PLAYING; };
    pc::idle_speaker(&s);
    EXPECT_FALSE(playing()) << "silent from the start";
    pc::SpeakerState& sp = m->speaker;
    sp.log_hz[0] = sp.hz = 440;
    sp.log_count = 1;
    pc::idle_speaker(&s);
    EXPECT_TRUE(playing()) << "a tone";
    for (int i = 0; i < 50 && s.next_change != 1; ++i) SDL_Delay(10);
    pc::idle_speaker(&s);
    EXPECT_TRUE(playing()) << "the tone is held";
    sp.log_hz[1] = sp.hz = 0;
    sp.log_count = 2;
    for (int i = 0; i < 50 && playing(); ++i) {
        SDL_Delay(10);
        pc::idle_speaker(&s);
    }
    EXPECT_FALSE(playing()) << "the speaker turned off";
    pc::beep_speaker(&s);
    pc::idle_speaker(&s);
    EXPECT_TRUE(playing()) << "a beep";
    pc::close_speaker(&s);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::free(m);
}

struct Record {
    uint16_t word;
    uint8_t shift_flags;
};

void push_key(SDL_Scancode sc, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    SDL_PushEvent(&e);
}

// A machine for the window, on SDL's offscreen driver and the real clock.
pc::Machine* boot_for_window()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    pc::BootOptions boot;
    boot.headless = false;
    boot.virtual_clock = false;
    return pc::boot_in_process(boot);
}

// The program has read every key typed so far (read from another thread than the machine's).
bool keyboard_empty(pc::Machine* m)
{
    return __atomic_load_n(&m->keyboard.head, __ATOMIC_SEQ_CST) == __atomic_load_n(&m->keyboard.tail, __ATOMIC_SEQ_CST);
}

TEST(SdlWindow, TypesHostKeysAndTheQuitKeyOnClose)
{
    pc::Machine* m = boot_for_window();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        for (;;) {
            Record r{dos::key_read(), dos::key_shift_flags()};
            if (write(fds[1], &r, sizeof r) != ssize_t(sizeof r)) _exit(1);
            if (r.word == 0x2D00)  // Alt-X, the quit key
                _exit(5);
        }
    }
    setpgid(child, child);
    close(fds[1]);
    std::vector<Record> got;
    // A held modifier is let go only once the program has read the key it goes with.
    auto read_records = [&](int n) {
        Record r;
        for (int i = 0; i < n && read(fds[0], &r, sizeof r) == ssize_t(sizeof r); ++i) got.push_back(r);
    };
    std::thread typist([&] {
        while (!SDL_WasInit(SDL_INIT_VIDEO)) usleep(10000);
        usleep(100000);
        const SDL_Scancode keys[] = {SDL_SCANCODE_KP_5, SDL_SCANCODE_HOME, SDL_SCANCODE_LANG2, SDL_SCANCODE_F1};
        push_key(SDL_SCANCODE_LSHIFT, true);
        push_key(SDL_SCANCODE_A, true);
        read_records(1);
        push_key(SDL_SCANCODE_A, false);
        push_key(SDL_SCANCODE_LSHIFT, false);
        for (SDL_Scancode sc : keys) {
            push_key(sc, true);
            push_key(sc, false);
        }
        push_key(SDL_SCANCODE_LCTRL, true);
        push_key(SDL_SCANCODE_RIGHT, true);
        read_records(std::size(keys) + 1);
        push_key(SDL_SCANCODE_LCTRL, false);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    pc::FrontendOptions options;
    options.scale = 1;
    options.quit_key = 0x2D00;
    int status = pc::run_sdl(m, options, child);
    typist.join();
    EXPECT_EQ(status, 5);
    read_records(INT_MAX);
    close(fds[0]);
    // clang-format off
    const Record expected[] = {
        {0x1E41, 0x02},   // Shift+A, read while Shift is down
        {0x4C00, 0x00},   // keypad 5 without NumLock
        {0x4700, 0x00},   // grey Home
        {0x4300, 0x00},   // the Hanja key types F9
        {0x3B00, 0x00},
        {0x7400, 0x04},   // Ctrl+Right
        {0x2D00, 0x00},   // closing the window types the quit key
    };
    // clang-format on
    ASSERT_EQ(got.size(), std::size(expected));
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].word, expected[i].word) << i;
        EXPECT_EQ(got[i].shift_flags & 0x0F, expected[i].shift_flags) << i;
    }
}

TEST(SdlWindow, ASecondCloseEndsAProgramThatDoesNotQuit)
{
    struct Case {
        uint16_t quit_key;
        int closes;
    };
    for (Case c : {Case{0x2D00, 2}, Case{0, 1}}) {
        SCOPED_TRACE(c.quit_key);
        pc::Machine* m = boot_for_window();
        pid_t child = fork();
        if (child == 0) {
            setpgid(0, 0);
            for (;;) dos::key_read();  // takes the quit key and goes on
        }
        setpgid(child, child);
        std::thread closer([c, m] {
            while (!SDL_WasInit(SDL_INIT_VIDEO)) usleep(10000);
            for (int i = 0; i < c.closes; ++i) {
                usleep(200000);
                // The second close comes once the program has read the quit key of the first.
                for (int t = 0; t < 500 && !keyboard_empty(m); ++t) usleep(10000);
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
        });
        pc::FrontendOptions options;
        options.quit_key = c.quit_key;
        EXPECT_EQ(pc::run_sdl(m, options, child), 0);
        closer.join();
        EXPECT_EQ(m->keyboard.head, m->keyboard.tail);   // the quit key was read
        EXPECT_LT(waitpid(child, nullptr, WNOHANG), 0);  // ended and reaped
    }
}

// The window's last screen, written as --screenshot, carries the border the
// program set around its picture.
TEST(SdlWindow, ShowsTheBorderAroundThePicture)
{
    pc::Machine* m = boot_for_window();
    pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        dos::video_set_mode(0x10);
        dos::video_set_overscan(4);
        for (;;) dos::key_read();
    }
    setpgid(child, child);
    std::thread closer([m] {
        while (!SDL_WasInit(SDL_INIT_VIDEO) || __atomic_load_n(&m->video.overscan, __ATOMIC_SEQ_CST) != 4)
            usleep(10000);
        usleep(100000);  // a few frames in the window
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    std::string shot = testing::TempDir() + "/sdl_border_" + std::to_string(getpid()) + ".png";
    pc::FrontendOptions options;
    options.scale = 1;
    options.screenshot = shot.c_str();
    EXPECT_EQ(pc::run_sdl(m, options, child), 0);
    closer.join();
    unsigned char head[24] = {};
    FILE* f = std::fopen(shot.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fread(head, 1, sizeof head, f), sizeof head);
    std::fclose(f);
    auto word = [&](int at) {
        return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 | head[at + 3];
    };
    EXPECT_EQ(word(16), 640u + 2 * pc::border_dots);
    EXPECT_EQ(word(20), 350u + 2 * pc::border_dots);
}

}  // namespace

// The desktop's clipboard and the machine's: Shift+Ins finds the desktop's
// text in the machine, and what a program puts there reaches the desktop.
TEST(SdlWindow, SharesTheDesktopClipboard)
{
    pc::Machine* m = boot_for_window();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string desktop = "가을 하늘 ┌─┐", program = "漢字 from the program";
    pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        if (dos::key_read() != 0x5200 || !(dos::key_shift_flags() & 0x03)) _exit(1);
        char text[64];
        uint32_t length = 0;
        dos::clipboard_get(0, text, sizeof text, &length);
        if (write(fds[1], text, length) != ssize_t(length)) _exit(1);
        close(fds[1]);
        dos::clipboard_set(0, program.data(), uint32_t(program.size()));
        for (;;) dos::key_read();
    }
    setpgid(child, child);
    close(fds[1]);
    std::string seen_by_desktop, pasted;
    std::thread user([&] {
        while (!SDL_WasInit(SDL_INIT_VIDEO)) usleep(10000);
        usleep(100000);
        SDL_SetClipboardText(desktop.c_str());
        push_key(SDL_SCANCODE_LSHIFT, true);
        push_key(SDL_SCANCODE_INSERT, true);
        // Shift is let go once the program has read Shift+Ins and sent back what it pasted.
        char buffer[64];
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) pasted.append(buffer, size_t(n));
        push_key(SDL_SCANCODE_INSERT, false);
        push_key(SDL_SCANCODE_LSHIFT, false);
        for (int i = 0; i < 100 && seen_by_desktop != program; ++i) {
            usleep(20000);
            char* text = SDL_GetClipboardText();
            seen_by_desktop = text ? text : "";
            SDL_free(text);
        }
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    pc::FrontendOptions options;
    options.scale = 1;
    pc::run_sdl(m, options, child);
    user.join();
    close(fds[0]);
    EXPECT_EQ(pasted, desktop);
    EXPECT_EQ(seen_by_desktop, program);
}
