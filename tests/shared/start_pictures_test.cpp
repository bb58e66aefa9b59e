// The start-up animation and the banner window.
#include <gtest/gtest.h>

#include <vector>

#include "adapter.h"
#include "bios/push_key.h"
#include "boxes.h"
#include "dospc.h"
#include "machine/machine_state.h"
#include "random.h"
#include "raster.h"
#include "screen_fixture.h"
#include "ui/start_pictures.h"

namespace {

using screen_test::BootedScreen;

class StartPicturesTest : public BootedScreen {
protected:
    void SetUp() override
    {
        // The machine must be booted before the font areas are allocated.
        BootedScreen::SetUp();
        screen_test::load_synthetic_fonts();
    }
    // Emulated microseconds, so the time limits below do not depend on the host's speed.
    uint64_t now() const { return pc::machine()->clock.virtual_us; }
};

TEST_F(StartPicturesTest, AnimationDrawsRaysWithinTheWindow)
{
    for (int adapter : {2, 3, 1}) {
        for (uint8_t mask : {uint8_t(0x00), uint8_t(0xFF)}) {
            SCOPED_TRACE(testing::Message() << adapter << " " << int(mask));
            enter(adapter, mask);
            // The seed depends on the adapter alone, so both backgrounds start from the same
            // random sequence.
            shared::seed_random(uint16_t(adapter * 11));
            kevo::play_start_animation();
            int bottom = shared::text_rows * 17;
            int ink = 0;
            for (int y = 0; y < (shared::text_rows + 3) * 16; ++y)
                for (int x = 0; x < 80; ++x) {
                    // The XOR takes the background off, so a set bit means ink on either mask.
                    // Line `bottom` itself may still hold ink.
                    uint8_t b = uint8_t(at(x, y) ^ mask);
                    if (b && y > bottom) FAIL() << "ink below line " << bottom << " at " << y;
                    ink += __builtin_popcount(b);
                }
            EXPECT_GT(ink, 20000);  // 500 rays of about 200 dots, overlapping near the centre
            EXPECT_NE(at(320 / 8, 191) ^ mask, 0);
        }
    }
}

TEST_F(StartPicturesTest, AKeyStopsBothAndTheBannerDropsAllKeys)
{
    enter(2);
    // Two keys are queued so that one is still waiting after the animation has stopped, and the
    // banner has something to drop.
    ASSERT_TRUE(pc::push_key(0x1C0D));
    ASSERT_TRUE(pc::push_key(0x1E61));
    kevo::play_start_animation();
    EXPECT_EQ(lit_dots(), 0);
    EXPECT_TRUE(shared::key_waiting());

    uint64_t start = now();
    kevo::show_start_banner(1, 1);
    // 20 ms is far below the banner's one-second timeout, so only the waiting key can have ended
    // it.
    EXPECT_LT(now() - start, 20000u);
    EXPECT_FALSE(shared::key_waiting());
    EXPECT_EQ(lit_dots(), 0);
}

TEST_F(StartPicturesTest, BannerTimesOutAfterOneSecondAndRestoresTheScreen)
{
    enter(5);
    // The line gives the banner something to cover, so restoring the screen differs from just
    // clearing it.
    shared::draw_line(0, 0, 639, 399);
    std::vector<uint8_t> before = screen_lines();
    uint32_t free_before = dos::mem_largest_free();
    uint64_t start = now();
    kevo::show_start_banner(0, 0);
    EXPECT_GE(now() - start, 1000000u);
    EXPECT_LT(now() - start, 1100000u);
    EXPECT_EQ(screen_lines(), before);
    // An unchanged largest free block shows that the memory taken for the saved screen was given
    // back.
    EXPECT_EQ(dos::mem_largest_free(), free_before);
}

TEST_F(StartPicturesTest, BannerShowsTheStateOfHanjaFontAndDictionary)
{
    // With the synthetic fonts the symbol cells show their number: 0x8E and 0x8D
    // follow "사용가능" only for what is usable.
    enter(2);
    uint8_t* saved = kevo::open_start_banner(1, 0);
    ASSERT_NE(saved, nullptr);
    // "\xD4\x87한자폰트 : 사용가능\xD4\x8E" from x 192: the note sits at columns 24 + 2 + 8 + 3 + 8.
    EXPECT_EQ(at(24, 178), 7);
    // The code's second byte less 0x80 is the symbol number: 0x8E shows as 14, 0x8D as 13. A cell
    // without the mark reads 0.
    EXPECT_EQ(at(24 + 21, 178), 14);
    EXPECT_EQ(at(24 + 21, 198), 0);
    // Closed before the next banner opens; otherwise that one would save this banner as its
    // background.
    shared::close_box(20, 27, saved);
    saved = kevo::open_start_banner(0, 1);
    EXPECT_EQ(at(24 + 21, 178), 0);
    EXPECT_EQ(at(24 + 21, 198), 13);
    shared::close_box(20, 27, saved);
}

}  // namespace
