// The printer port's byte stream and status, and the speaker's tone log.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "machine/clock.h"
#include "machine_fixture.h"

namespace {

struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() { EXPECT_EQ(pipe2(fd, O_NONBLOCK), 0); }
    ~Pipe()
    {
        for (int f : fd)
            if (f >= 0) close(f);
    }
    std::string drain()
    {
        std::string s;
        char buf[64];
        ssize_t n;
        while ((n = read(fd[0], buf, sizeof buf)) > 0) s.append(buf, size_t(n));
        return s;
    }
};

}  // namespace

using PrinterTest = MachineTest;

TEST_F(PrinterTest, BytesReachTheSinkOnlyWhileThePrinterIsReady)
{
    Pipe sink;
    pc::BootOptions o;
    o.printer_fd = sink.fd[1];
    boot(o);
    EXPECT_EQ(dos::printer_status(), 0x90);
    for (uint8_t b : {0x1B, 0x40, 0x00, 0x0D}) EXPECT_EQ(dos::printer_send(b), 0x90);
    // The port holds the bytes after the first until the program asks for the status.
    EXPECT_EQ(dos::printer_status(), 0x90);
    EXPECT_EQ(sink.drain(), std::string("\x1B\x40\x00\x0D", 4));

    for (uint8_t status : {0x18, 0x38, 0x08, 0x10}) {
        m->printer.status = status;  // as --printer-status or a script sets it
        EXPECT_EQ(dos::printer_send('x'), status);
        EXPECT_EQ(dos::printer_status(), status);
    }
    EXPECT_EQ(sink.drain(), "");
}

TEST_F(PrinterTest, ASinkThatGoesAwayShowsThePrinterDisconnected)
{
    Pipe sink;
    pc::BootOptions o;
    o.printer_fd = sink.fd[1];
    boot(o);
    close(sink.fd[0]);
    sink.fd[0] = -1;
    EXPECT_EQ(dos::printer_send('a'), 0x88);  // no SIGPIPE: the program goes on
    EXPECT_EQ(dos::printer_status(), 0x88);
}

// The port holds bytes for large writes and hands them on, in order, as soon
// as the program asks for the status, waits (a printer behind --printer-cmd
// starts at once), runs another program or has a full buffer.
TEST_F(PrinterTest, HeldBytesGoOnWhenTheProgramAsksOrWaits)
{
    struct Case {
        const char* what;
        std::function<void()> point;
    };
    const Case cases[] = {
        {"status", [] { dos::printer_status(); }},
        {"init", [] { dos::printer_init(); }},
        {"a look at the keyboard",
         [] {
             uint16_t w;
             dos::key_peek(&w);
         }},
        {"a wait", [] { dos::wait_ms(1); }},
        {"another program",
         [] {
             int status;
             dos::exec_program("Z:\\PCTEST.EXE", "STATUS 0", &status);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pipe sink;
        pc::BootOptions o;
        o.printer_fd = sink.fd[1];
        boot(o);
        for (char b : std::string("first")) EXPECT_EQ(dos::printer_send(uint8_t(b)), 0x90);
        m->printer.status = 0x18;  // off line now: what it took still goes on
        EXPECT_EQ(sink.drain(), "f");
        c.point();
        EXPECT_EQ(sink.drain(), "irst");
        EXPECT_EQ(m->printer.bytes_sent, 5u);
    }
}

TEST_F(PrinterTest, AFullBufferGoesOnByItself)
{
    char name[] = "/tmp/pcprint-XXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    pc::BootOptions o;
    o.printer_fd = fd;
    boot(o);
    for (int i = 0; i < 200000; i++) ASSERT_EQ(dos::printer_send(uint8_t(i)), 0x90);
    off_t written = lseek(fd, 0, SEEK_CUR);
    EXPECT_GT(written, 100000);  // without a single query
    EXPECT_LT(written, 200000);  // the rest waits
    EXPECT_EQ(dos::printer_status(), 0x90);
    ASSERT_EQ(lseek(fd, 0, SEEK_CUR), 200000);
    std::string all(200000, 0);
    ASSERT_EQ(pread(fd, all.data(), all.size(), 0), 200000);
    for (int i = 0; i < 200000; i++) ASSERT_EQ(uint8_t(all[size_t(i)]), uint8_t(i)) << i;
    close(fd);
    unlink(name);
}

TEST_F(PrinterTest, SpeakerLogsEveryToneWithTheMachineTime)
{
    uint32_t first = m->speaker.log_count;
    uint64_t t0 = pc::clock_now_us(m);
    dos::speaker_on(1176);
    dos::wait_ms(25);
    dos::speaker_on(1568);
    dos::wait_ms(25);
    dos::speaker_off();
    ASSERT_EQ(m->speaker.log_count, first + 3);
    const uint32_t hz[] = {1176, 1568, 0};
    for (uint32_t i = 0; i < 3; i++) {
        uint32_t slot = (first + i) % pc::tone_log_size;
        EXPECT_EQ(m->speaker.log_hz[slot], hz[i]);
        EXPECT_EQ(m->speaker.log_at_us[slot], t0 + i * 25000);
    }
    EXPECT_EQ(m->speaker.hz, 0u);
    // The log is a ring: the newest entries overwrite the oldest.
    for (int i = 0; i < pc::tone_log_size + 5; i++) dos::speaker_on(100 + i);
    EXPECT_EQ(m->speaker.log_hz[(m->speaker.log_count - 1) % pc::tone_log_size], uint32_t(100 + pc::tone_log_size + 4));
}
