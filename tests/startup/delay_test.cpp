// The speed check, the calibrated wait and the error signal on a booted PC
// with the virtual clock (a time read costs 50 microseconds).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bios/boot.h"
#include "delay.h"
#include "dospc.h"
#include "random.h"
#include "startup/delay_calibration.h"

namespace {

// Boots at a time of day in seconds, then lets extra_us pass so that a test can begin inside a
// second. A failed boot returns null without waiting.
pc::Machine* boot_at(uint32_t seconds, uint32_t extra_us)
{
    pc::BootOptions options;
    options.start_seconds = seconds;
    pc::Machine* m = pc::boot_in_process(options);
    if (m && extra_us) dos::wait_us(extra_us);
    return m;
}

// Reads the field directly, so measuring does not itself cost a 50 microsecond time read.
uint64_t clock_us(pc::Machine* m) { return m->clock.virtual_us; }

TEST(CalibrateDelay, CountsOneSecondOfClockReadsWhereverTheSecondFalls)
{
    struct Start {
        const char* what;
        uint32_t seconds, extra_us;
    };
    // The last two begin at 08:00:59.5 and 23:59:59.9, so minute and day change while the count is
    // running.
    const Start starts[] = {
        {"on a whole second", 8 * 3600, 0},
        {"across a minute", 8 * 3600 + 59, 500000},
        {"across midnight", 23 * 3600 + 59 * 60 + 59, 900000},
    };
    for (const Start& s : starts) {
        SCOPED_TRACE(s.what);
        pc::Machine* m = boot_at(s.seconds, s.extra_us);
        ASSERT_NE(m, nullptr);
        const uint64_t before = clock_us(m);
        kevo::calibrate_delay();
        // 20000 reads of 50 microseconds fill the second: 20000 / 30.
        EXPECT_EQ(shared::delay_unit, 666);
        // Within 10 ms of one second: waiting for the next whole second before counting would add
        // half a second to the second case and fail.
        EXPECT_NEAR(double(clock_us(m) - before), 1e6, 1e4);

        // The generator starts from 666 x 11.
        const int first = shared::next_random();
        shared::seed_random(uint16_t(666 * 11));
        EXPECT_EQ(first, shared::next_random());

        // The message line is blank again.
        const uint8_t* row = dos::far_ptr(0xB800, 0);
        std::string text;
        // Text memory holds a character and an attribute per cell, hence the step of two.
        for (int c = 0; c < 80; ++c) text += char(row[2 * c]);
        EXPECT_EQ(text, std::string(80, ' '));
        EXPECT_EQ(row[1], 0x07);
    }
}

TEST(ErrorBeep, SoundsThreeTonesOf50UnitsEach)
{
    pc::Machine* m = boot_at(8 * 3600, 0);
    ASSERT_NE(m, nullptr);
    const uint32_t first = m->speaker.log_count;
    const uint64_t start = clock_us(m);
    shared::error_beep();
    std::vector<uint32_t> tones;
    std::vector<uint64_t> at;
    for (uint32_t i = first; i < m->speaker.log_count; ++i) {
        // The log is a ring and its count keeps growing, so the index is wrapped.
        tones.push_back(m->speaker.log_hz[i % pc::tone_log_size]);
        at.push_back(m->speaker.log_at_us[i % pc::tone_log_size]);
    }
    ASSERT_EQ(tones, (std::vector<uint32_t>{0, 1176, 0, 1176, 0, 1568, 0}));
    // Entry 0 is a silence, then tones and silences alternate: tones start at 1, 3 and 5 and stop
    // at 2, 4 and 6. Each lasts 50 units of 500 microseconds, 25000; the total of 75000 leaves no
    // room for gaps.
    for (int tone = 0; tone < 3; ++tone) EXPECT_EQ(at[2 + 2 * tone] - at[1 + 2 * tone], 25000u) << tone;
    EXPECT_EQ(clock_us(m) - start, 75000u);
}

TEST(BusyDelay, WaitsHalfAMillisecondPerUnit)
{
    pc::Machine* m = boot_at(8 * 3600, 0);
    ASSERT_NE(m, nullptr);
    // Zero must cost no time at all, and the largest 16-bit count must take the full 32,767,500
    // microseconds.
    for (uint16_t n : {0, 1, 3, 50, 65535}) {
        const uint64_t start = clock_us(m);
        shared::busy_delay(n);
        EXPECT_EQ(clock_us(m) - start, uint64_t(n) * 500) << n;
    }
}

}  // namespace
