// The window title: the running program's own words, as UTF-8, else "dospc".
#include <gtest/gtest.h>

#include <string>

#include "bios/boot.h"
#include "dospc.h"
#include "frontend/window_title.h"
#include "machine/machine_lock.h"
#include "machine/program_table.h"

namespace {

TEST(WindowTitle, IsWhatTheRunningProgramSaysOrDospc)
{
    pc::Machine* m = pc::boot_in_process(pc::BootOptions{});
    EXPECT_EQ(pc::window_title(*m), "dospc");
    struct Case {
        std::string set, shown;
    };
    // clang-format off
    const Case cases[] = {
        {"KEVO - LETTER.HAN", "KEVO - LETTER.HAN"},
        {"KEVO - \xCD\x65\xBB\xA1.HAN", "KEVO - 편지.HAN"},   // a Johab document name
        {"KEVO - \xFF\xFF.HAN", "KEVO - ?.HAN"},            // no Johab code: shown as "?"
        {std::string(100, 'x'), std::string(63, 'x')},
        {"", "dospc"},
    };
    // clang-format on
    for (const Case& c : cases) {
        dos::set_title(c.set.c_str());
        EXPECT_EQ(pc::window_title(*m), c.shown) << c.set;
    }

    // A program started from it that says nothing: its window says nothing either,
    // until it ends and the first one's title is back.
    dos::set_title("KEVO - LETTER.HAN");
    char env[pc::env_size];
    pc::default_environment(env);
    int index = 0;
    {
        pc::MachineLock lock(m);
        ASSERT_EQ(pc::push_program(m, "Z:\\COMMAND.COM", "", env, &index), 0);
    }
    EXPECT_EQ(pc::window_title(*m), "dospc");
    {
        pc::MachineLock lock(m);
        pc::pop_programs(m, index);
    }
    EXPECT_EQ(pc::window_title(*m), "KEVO - LETTER.HAN");
}

}  // namespace
