// The shared block itself: what a fresh machine looks like to a program, the
// descriptor children inherit, and a lock that survives a program dying.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bios/push_key.h"
#include "machine/machine_lock.h"
#include "machine/machine_map.h"
#include "machine_fixture.h"

using MachineBlockTest = MachineTest;

TEST_F(MachineBlockTest, AFreshMachineIsAnEmptyModeThreeScreen)
{
    EXPECT_EQ(dos::video_get_mode(), 3);
    for (int cell = 0; cell < 2000; cell++) {
        ASSERT_EQ(dos::memory()[0xB8000 + cell * 2], 0x20);
        ASSERT_EQ(dos::memory()[0xB8000 + cell * 2 + 1], 0x07);
    }
    uint16_t w;
    m->headless = 0;
    EXPECT_EQ(dos::key_peek(&w), 0);
    EXPECT_STREQ(dos::program_path(), "C:\\TEST.EXE");
    // Every segment:offset pair can be dereferenced, FFFF:FFFF included.
    dos::far_ptr(0xFFFF, 0xFFFF)[0] = 1;
    EXPECT_EQ(dos::memory()[0x10FFEF], 1);
}

TEST_F(MachineBlockTest, TheBlockIsInheritedAndBadSizesAreRefused)
{
    int fd = pc::machine_fd();
    ASSERT_GE(fd, 0);
    EXPECT_EQ(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    pc::BootOptions o;
    char error[200] = "";
    for (uint32_t kb : {0u, 63u, 641u, 1024u}) {
        o.memory_kb = kb;
        EXPECT_EQ(pc::create_machine(o, error, sizeof error), nullptr) << kb;
        EXPECT_NE(strstr(error, "640"), nullptr) << error;
    }
}

TEST_F(MachineBlockTest, TheLockSurvivesAProgramThatDiedHoldingIt)
{
    pid_t pid = fork();
    if (pid == 0) {
        pthread_mutex_lock(&m->lock);
        _exit(0);
    }
    int status;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // Both a plain call and a waiter get the lock back.
    EXPECT_EQ(dos::video_get_mode(), 3);
    pc::push_key(0x1C0D);
    EXPECT_EQ(dos::key_read(), 0x1C0D);
}
