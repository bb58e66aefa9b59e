// The time of day: the virtual clock moves only when read (50 us a read) or
// waited on; the real clock follows the host and its waits really pass.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "machine/clock.h"
#include "machine_fixture.h"

namespace {

uint64_t read_us()
{
    int h, m, s, c;
    dos::get_time(&h, &m, &s, &c);
    return ((uint64_t(h) * 60 + m) * 60 + s) * 1000000 + uint64_t(c) * 10000;
}

struct Time {
    int h, m, s, c;
};

Time read_time()
{
    Time t;
    dos::get_time(&t.h, &t.m, &t.s, &t.c);
    return t;
}

}  // namespace

using ClockTest = MachineTest;

TEST_F(ClockTest, VirtualClockAdvancesOnlyByReadsAndWaits)
{
    pc::BootOptions o;
    o.start_seconds = 12 * 3600 + 34 * 60 + 56;
    boot(o);
    Time t = read_time();
    EXPECT_EQ(t.h, 12);
    EXPECT_EQ(t.m, 34);
    EXPECT_EQ(t.s, 56);
    EXPECT_EQ(t.c, 0);
    // A second holds 20000 reads: the start-up speed check counts them.
    uint64_t start = read_us();
    int reads = 0;
    while (read_us() < start + 1000000) reads++;
    EXPECT_NEAR(reads, 20000, 201);
    uint64_t before = pc::clock_now_us(m);
    dos::wait_ms(1234);
    dos::wait_us(5);
    EXPECT_EQ(pc::clock_now_us(m) - before, 1234005u);
}

TEST_F(ClockTest, VirtualClockWrapsAtMidnight)
{
    pc::BootOptions o;
    o.start_seconds = 23 * 3600 + 59 * 60 + 59;
    boot(o);
    dos::wait_ms(1500);
    Time t = read_time();
    EXPECT_EQ(t.h, 0);
    EXPECT_EQ(t.m, 0);
    EXPECT_EQ(t.s, 0);
    EXPECT_EQ(t.c, 50);
}

TEST_F(ClockTest, RealClockFollowsTheHostAndWaitsWithoutSpinning)
{
    pc::BootOptions o;
    o.virtual_clock = false;
    boot(o);
    int64_t diff = int64_t(read_us()) - int64_t(pc::host_time_of_day_us());
    EXPECT_LT(std::llabs(diff), 2000000);  // allow a midnight-free second either side

    auto wall = std::chrono::steady_clock::now();
    std::clock_t cpu = std::clock();
    dos::wait_ms(60);
    for (int i = 0; i < 100; i++) read_us();  // 100 reads cost at least 5 ms
    double elapsed_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count();
    double cpu_ms = double(std::clock() - cpu) * 1000 / CLOCKS_PER_SEC;
    EXPECT_GE(elapsed_ms, 65);
    EXPECT_LT(cpu_ms, elapsed_ms / 2);

    // Back to back, reads keep to 50 us each: the speed check's count holds.
    // Reads that came late may catch up on up to 10 ms, so 2000 take 90 ms at least.
    wall = std::chrono::steady_clock::now();
    for (int i = 0; i < 2000; i++) read_us();
    elapsed_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count();
    EXPECT_GE(elapsed_ms, 90);
    EXPECT_LT(elapsed_ms, 300);  // room for a loaded host; a read of 1 ms would give 2000

    o.start_seconds = 3 * 3600;
    o.start_given = true;
    boot(o);
    EXPECT_LT(std::llabs(int64_t(read_us()) - int64_t(3ull * 3600 * 1000000)), 2000000);
}
