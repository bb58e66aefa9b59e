// The BIOS keyboard buffer, Ctrl-Break delivery, and the program's side of
// the hand-shake with the headless script runner (played here by a thread).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "bios/push_key.h"
#include "machine/machine_lock.h"
#include "machine_fixture.h"

using KeyboardTest = MachineTest;

TEST_F(KeyboardTest, BufferHoldsFifteenKeysInOrderAndBeepsOnTheSixteenth)
{
    for (uint16_t i = 0; i < 15; i++) ASSERT_EQ(pc::push_key(0x1E61 + i), 1);
    uint32_t tones = m->speaker.log_count;
    EXPECT_EQ(pc::push_key(0x2064), 0);
    EXPECT_GT(m->speaker.log_count, tones);
    EXPECT_EQ(m->speaker.hz, 0u);  // the beep does not leave the speaker on

    uint16_t w;
    ASSERT_EQ(dos::key_peek(&w), 1);
    EXPECT_EQ(w, 0x1E61);
    for (uint16_t i = 0; i < 15; i++) EXPECT_EQ(dos::key_read(), 0x1E61 + i);
    // The ring wraps: keys pushed after the buffer went round come out in
    // order, each with the modifiers held when it was typed.
    m->keyboard.shift_flags = 0x20 | 0x08;  // Num Lock on, Alt held
    pc::push_key(0x2D00);                   // Alt-X
    m->keyboard.shift_flags = 0x20;
    pc::push_key(0x1C0D);
    EXPECT_EQ(dos::key_read(), 0x2D00);
    EXPECT_EQ(dos::key_shift_flags(), 0x28);
    EXPECT_EQ(dos::key_read(), 0x1C0D);
    EXPECT_EQ(dos::key_shift_flags(), 0x20);
    pc::push_key(0x011B);
    dos::key_flush();
    m->script.active = 1;
    m->script.exhausted = 1;
    EXPECT_EQ(dos::key_peek(&w), 0);
}

namespace {

std::atomic<int> g_breaks{0};
void on_break() { g_breaks++; }

// The runner's side: serves `steps` step requests, pushing keys[i] (0 = none)
// for step i, and records whether the program was blocked in key_read.
struct Runner {
    pc::Machine* m;
    std::vector<uint16_t> keys;
    std::vector<int> waiting;
    std::thread thread;

    void start()
    {
        thread = std::thread([this] {
            for (uint16_t key : keys) {
                pc::MachineLock lock(m);
                while (!m->script.step_wanted) lock.wait(10000);
                waiting.push_back(m->script.program_waiting);
                if (key) pc::push_key_locked(m, key);
                m->script.steps_done++;
                m->script.step_wanted = 0;
                lock.broadcast();
            }
        });
    }
    void join() { thread.join(); }
};

// Starts a runner that types 'a', then 'b', and lets the program wait for a
// key as a blinking cursor does (a look, a clock read, another look) until
// 'a' is there.
void wait_for_a(pc::Machine* m, Runner& runner)
{
    m->script.active = 1;
    runner.m = m;
    runner.keys = {0x1E61, 0x3062};
    runner.start();
    int h, mi, s, hs;
    uint16_t w = 0;
    EXPECT_EQ(dos::key_peek(&w), 0);
    dos::get_time(&h, &mi, &s, &hs);
    EXPECT_EQ(dos::key_peek(&w), 1);
    EXPECT_EQ(w, 0x1E61);
}

}  // namespace

TEST_F(KeyboardTest, AnEmptyBufferAsksTheScriptForOneStepAtATime)
{
    m->script.active = 1;
    // Step 1 only waits (no key), step 2 types 'a', step 3 is asked by a peek.
    Runner runner;
    runner.m = m;
    runner.keys = {0, 0x1E61, 0x3062};
    runner.start();
    EXPECT_EQ(dos::key_read(), 0x1E61);
    uint16_t w = 0;
    int h, mi, s, hs;
    EXPECT_EQ(dos::key_peek(&w), 0);  // the first look after a key only starts the count
    dos::get_time(&h, &mi, &s, &hs);  // a program that waits reads the clock between looks
    EXPECT_EQ(dos::key_peek(&w), 1);
    EXPECT_EQ(w, 0x3062);
    runner.join();
    EXPECT_EQ(runner.waiting, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(m->script.steps_done, 3u);
    EXPECT_EQ(m->script.stalled, 0);
}

TEST_F(KeyboardTest, PeeksWhileDrawingRunNoStepUntilTheProgramWaits)
{
    Runner runner;
    wait_for_a(m, runner);
    uint16_t w = 0;
    EXPECT_EQ(dos::key_read(), 0x1E61);
    for (int i = 0; i < 999; i++)  // a redraw looking for typed-ahead keys
        ASSERT_EQ(dos::key_peek(&w), 0);
    EXPECT_EQ(m->script.steps_done, 1u);
    EXPECT_EQ(dos::key_peek(&w), 1);  // a poll loop without the clock gets one at last
    EXPECT_EQ(w, 0x3062);
    runner.join();
}

// A key wait with the status-line clock: the clock is read after the key has
// come and before it is taken, and again while the screen is drawn for a key
// that asks for a whole status line. Neither makes the redraw's looks count.
TEST_F(KeyboardTest, AClockReadAroundATakenKeyRunsNoStepUntilTheProgramWaitsAgain)
{
    Runner runner;
    wait_for_a(m, runner);
    int h, mi, s, hs;
    uint16_t w = 0;
    dos::get_time(&h, &mi, &s, &hs);  // the clock is shown once more
    EXPECT_EQ(dos::key_read(), 0x1E61);
    dos::get_time(&h, &mi, &s, &hs);  // the status line drawn anew, clock and all
    for (int i = 0; i < 5; i++)       // the line of 'a' drawn, looking for typed-ahead keys
        ASSERT_EQ(dos::key_peek(&w), 0);
    EXPECT_EQ(m->script.steps_done, 1u);
    dos::get_time(&h, &mi, &s, &hs);  // back in the key wait
    EXPECT_EQ(dos::key_peek(&w), 1);
    EXPECT_EQ(w, 0x3062);
    runner.join();
}

TEST_F(KeyboardTest, AnExhaustedScriptStallsAReadAtOnceAndAPeekAfterAThousand)
{
    m->script.active = 1;
    m->script.exhausted = 1;
    std::atomic<int> phase{0};
    std::thread runner([&] {
        for (int round = 0; round < 2; round++) {
            pc::MachineLock lock(m);
            while (!m->script.stalled) lock.wait(10000);
            phase = round + 1;
            m->script.stalled = 0;
            pc::push_key_locked(m, 0x2C7A);  // the test frees the program again
        }
    });
    EXPECT_EQ(dos::key_read(), 0x2C7A);
    EXPECT_EQ(phase.load(), 1);
    uint16_t w;
    for (int i = 0; i < 999; i++) ASSERT_EQ(dos::key_peek(&w), 0);
    EXPECT_EQ(m->script.stalled, 0);
    EXPECT_EQ(phase.load(), 1);
    EXPECT_EQ(dos::key_peek(&w), 1);  // the thousandth stalls until the key comes
    EXPECT_EQ(phase.load(), 2);
    EXPECT_EQ(m->script.idle_peeks, 0u);
    runner.join();
}

TEST_F(KeyboardTest, CtrlBreakRunsTheHandlerOnceFromTheNextCall)
{
    g_breaks = 0;
    dos::set_break_handler(on_break);
    m->keyboard.break_pending = 1;
    EXPECT_EQ(g_breaks, 0);
    int h, mi, s, c;
    dos::get_time(&h, &mi, &s, &c);
    dos::get_time(&h, &mi, &s, &c);
    EXPECT_EQ(g_breaks, 1);
    // A break that arrives while the program waits for a key is delivered
    // there, and the wait goes on.
    std::thread typist([&] {
        {
            pc::MachineLock lock(m);
            m->keyboard.break_pending = 1;
            lock.broadcast();
        }
        while (g_breaks < 2) std::this_thread::yield();
        pc::push_key(0x1C0D);
    });
    m->headless = 0;
    EXPECT_EQ(dos::key_read(), 0x1C0D);
    typist.join();
    EXPECT_EQ(g_breaks, 2);
    dos::set_break_handler(nullptr);
    m->keyboard.break_pending = 1;
    uint16_t w;
    dos::key_peek(&w);
    EXPECT_EQ(m->keyboard.break_pending, 0);
    EXPECT_EQ(g_breaks, 2);
}
