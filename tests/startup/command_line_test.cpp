// KEVO's command line and the names made from the default extension.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config_record.h"
#include "files/document_name.h"
#include "startup/command_line.h"

namespace {

struct Case {
    // Only the first entry should have an effect; a second one is there to be ignored.
    std::vector<std::string> args;  // after the program's own path
    bool help, file, used;
    std::string mask;
};

TEST(CommandLine, TakesOnlyTheFirstArgument)
{
    // Longer than the mask may be: 100 letters are cut to 79 and upper-cased.
    const std::string long_name(100, 'a');
    // clang-format off
    const Case cases[] = {
        {{}, false, false, false, ""},
        {{"/?"}, true, false, true, ""},
        {{"/h"}, false, true, true, "/H"},
        {{"/??"}, false, true, true, "/??"},
        {{"letter.han", "/?"}, false, true, true, "LETTER.HAN"},
        {{"c:\\docs\\Memo"}, false, true, true, "C:\\DOCS\\MEMO"},
        {{long_name}, false, true, true, std::string(79, 'A')},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "no argument" : c.args[0]);
        // Each flag starts opposite to what some case expects: `used` is true so that the empty
        // command line must clear it, and the others are false so that an argument must set them.
        kevo::help_requested = kevo::file_argument_given = false;
        kevo::command_line_used = true;
        kevo::file_mask[0] = '\0';
        std::vector<char*> argv = {const_cast<char*>("Z:\\KEVO.EXE")};
        // The pointers refer to strings owned by the case, which outlives the call.
        for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
        kevo::read_command_line(int(argv.size()), argv.data());
        EXPECT_EQ(kevo::help_requested, c.help);
        EXPECT_EQ(kevo::file_argument_given, c.file);
        EXPECT_EQ(kevo::command_line_used, c.used);
        EXPECT_EQ(std::string(kevo::file_mask), c.mask);
    }
}

TEST(CommandLine, DefaultNamesFollowTheConfiguredExtension)
{
    // Both names are built from this extension when their functions are called, so it has to be
    // set first.
    std::strcpy(shared::default_extension, ".HAN");
    kevo::set_default_document_name();
    kevo::set_default_file_mask();
    EXPECT_STREQ(kevo::document_name, "NONAME.HAN");
    EXPECT_STREQ(kevo::file_mask, "*.HAN");
    // A bare dot is what an empty configured extension becomes; the name keeps it at the end.
    std::strcpy(shared::default_extension, ".");
    kevo::set_default_document_name();
    EXPECT_STREQ(kevo::document_name, "NONAME.");
}

}  // namespace
