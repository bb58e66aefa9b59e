// The DOS allocator: first fit, joining of free neighbours, resizing in
// place, ownership, and the figures a program reads.
#include <gtest/gtest.h>

#include "machine/dos_memory.h"
#include "machine/machine_lock.h"
#include "machine/program_table.h"
#include "machine_fixture.h"

using MemoryTest = MachineTest;

TEST_F(MemoryTest, ExhaustionReportsTheLargestBlockWhichCanThenBeHad)
{
    uint32_t total = dos::mem_total_free();
    EXPECT_EQ(total, dos::mem_largest_free());
    EXPECT_GT(total, 600u * 1024);
    EXPECT_LT(total, 640u * 1024);

    uint16_t seg, largest = 0;
    EXPECT_EQ(dos::mem_alloc(0xFFFF, &seg, &largest), 8);
    EXPECT_EQ(uint32_t(largest) * 16, dos::mem_largest_free());
    ASSERT_EQ(dos::mem_alloc(largest, &seg, nullptr), 0);
    EXPECT_EQ(dos::mem_largest_free(), 0u);
    EXPECT_EQ(dos::mem_alloc(1, &seg, &largest), 8);
    EXPECT_EQ(largest, 0);
}

TEST_F(MemoryTest, BlocksDoNotOverlapAndFreedNeighboursJoin)
{
    uint16_t a, b, c, largest;
    ASSERT_EQ(dos::mem_alloc(0x100, &a, nullptr), 0);
    ASSERT_EQ(dos::mem_alloc(0x200, &b, nullptr), 0);
    ASSERT_EQ(dos::mem_alloc(0x100, &c, nullptr), 0);
    EXPECT_GE(b, a + 0x100 + 1);  // a control block lies between two blocks
    EXPECT_GE(c, b + 0x200 + 1);
    memset(dos::far_ptr(b, 0), 0xEE, 0x2000);
    EXPECT_EQ(dos::far_ptr(a, 0xFFF)[0], 0);  // writing b did not reach a
    EXPECT_EQ(dos::far_ptr(c, 0)[0], 0);

    ASSERT_EQ(dos::mem_free(b), 0);
    ASSERT_EQ(dos::mem_free(a), 0);
    // a, its control block and b form one free block again: first fit puts
    // a request of that size exactly where a was.
    uint16_t joined;
    ASSERT_EQ(dos::mem_alloc(0x100 + 1 + 0x200, &joined, &largest), 0);
    EXPECT_EQ(joined, a);
}

TEST_F(MemoryTest, FreeingRejectsWhatIsNotABlockOfThisProgram)
{
    uint16_t a;
    ASSERT_EQ(dos::mem_alloc(0x10, &a, nullptr), 0);
    EXPECT_EQ(dos::mem_free(a + 1), 9);   // inside a block
    EXPECT_EQ(dos::mem_free(0x0050), 9);  // the reserved low area
    EXPECT_EQ(dos::mem_free(0x9000), 9);  // inside the free space
    ASSERT_EQ(dos::mem_free(a), 0);
    EXPECT_EQ(dos::mem_free(a), 9);  // twice
    pc::MachineLock lock(m);
    uint16_t other;
    ASSERT_EQ(pc::mem_alloc_for(m, 0x4242, 0x10, &other, nullptr), 0);
    EXPECT_EQ(pc::mem_free_for(m, pc::current_psp(), other), 9);
}

TEST_F(MemoryTest, ResizeGrowsIntoFreeSpaceAndAFailedGrowChangesNothing)
{
    uint16_t a, b, largest = 0;
    ASSERT_EQ(dos::mem_alloc(0x100, &a, nullptr), 0);
    ASSERT_EQ(dos::mem_alloc(0x100, &b, nullptr), 0);
    // b is followed by all the free memory.
    uint32_t free_before = dos::mem_total_free();
    ASSERT_EQ(dos::mem_resize(b, 0x800, &largest), 0);
    EXPECT_EQ(dos::mem_total_free(), free_before - 0x700 * 16);
    // a is followed by b: it cannot grow, and stays as it was.
    EXPECT_EQ(dos::mem_resize(a, 0x101, &largest), 8);
    EXPECT_EQ(largest, 0x100);
    EXPECT_EQ(dos::mem_total_free(), free_before - 0x700 * 16);
    // Shrinking gives the rest back, which a then joins with on growing.
    ASSERT_EQ(dos::mem_free(b), 0);
    ASSERT_EQ(dos::mem_resize(a, 0x40, &largest), 0);
    EXPECT_EQ(dos::mem_resize(a, 0x1000, &largest), 0);
    EXPECT_EQ(dos::mem_resize(a, 0xFFFF, &largest), 8);
    EXPECT_EQ(uint32_t(largest) * 16, dos::mem_total_free() + 0x1001 * 16);
}

TEST_F(MemoryTest, AProgramsBlocksAreFreedWhenItEnds)
{
    uint32_t before = dos::mem_total_free();
    pc::MachineLock lock(m);
    int index;
    ASSERT_EQ(pc::push_program(m, "C:\\CHILD.EXE", "", m->programs[0].env, &index), 0);
    uint16_t child = m->programs[index].psp;
    uint16_t s1, s2, mine;
    ASSERT_EQ(pc::mem_alloc_for(m, child, 0x300, &s1, nullptr), 0);
    ASSERT_EQ(pc::mem_alloc_for(m, m->programs[0].psp, 0x10, &mine, nullptr), 0);
    ASSERT_EQ(pc::mem_alloc_for(m, child, 0x300, &s2, nullptr), 0);
    pc::pop_programs(m, index);
    EXPECT_EQ(m->program_count, 1);
    EXPECT_EQ(pc::mem_free_paragraphs(m) * 16, before - 0x12 * 16);  // `mine` and one more control block
    EXPECT_EQ(pc::mem_free_for(m, m->programs[0].psp, mine), 0);
    EXPECT_EQ(pc::mem_free_paragraphs(m) * 16, before);
    EXPECT_EQ(pc::mem_largest_paragraphs(m) * 16u, before);
}

TEST_F(MemoryTest, MemorySizeBoundsTheArenaAndADamagedChainIsReported)
{
    pc::BootOptions small;
    small.memory_kb = 64;
    boot(small);
    EXPECT_LT(dos::mem_largest_free(), 64u * 1024 - 0x1000);
    EXPECT_GT(dos::mem_largest_free(), 50u * 1024);

    uint16_t a, b;
    ASSERT_EQ(dos::mem_alloc(0x10, &a, nullptr), 0);
    ASSERT_EQ(dos::mem_alloc(0x10, &b, nullptr), 0);
    memset(dos::far_ptr(a, 0), 0x55, 0x10 * 16 + 16);  // overruns a's block
    {
        pc::MachineLock lock(m);
        EXPECT_EQ(pc::mem_check(m), 7);
        EXPECT_EQ(pc::mem_alloc_for(m, pc::current_psp(), 0x10, &b, nullptr), 7);
    }
    // Every call of a program stops it, even one whose own block lies before the damage.
    const char* stops = "Memory allocation error";
    EXPECT_EXIT(dos::mem_alloc(0x10, &b, nullptr), testing::ExitedWithCode(125), stops);
    EXPECT_EXIT(dos::mem_free(a), testing::ExitedWithCode(125), stops);
    EXPECT_EXIT(dos::mem_resize(a, 0x8, nullptr), testing::ExitedWithCode(125), stops);
    EXPECT_EXIT(dos::memory_damaged("the guard behind a buffer"), testing::ExitedWithCode(125),
                "Memory allocation error in .*: the guard behind a buffer");
}
