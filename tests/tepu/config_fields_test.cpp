// The rules by which the dialogs' answers become record fields.
#include <gtest/gtest.h>

#include <cstring>

#include "config_fields.h"

namespace {

TEST(ConfigFields, TextFieldsKeepTheirFirstCharacters)
{
    struct Case {
        const char* typed;
        size_t keep;
        const char* stored;
    };
    // clang-format off
    const Case cases[] = {
        {"TXT", 3, "TXT"},     {"DOCUMENT", 3, "DOC"}, {"", 3, ""},
        {"A", 3, "A"},         {"PICTURE.EXE", 12, "PICTURE.EXE"},
        {"VERYLONGNAME.EXE", 12, "VERYLONGNAME"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Filling the buffer with x shows two things: the terminator has to come from
        // store_text_field, and index keep + 1 is the first byte it may not touch. For keep 3 the
        // text takes 0 to 2, the terminator 3, and index 4 stays x.
        char field[16];
        std::memset(field, 'x', sizeof field);
        tepu::store_text_field(field, c.keep, c.typed);
        EXPECT_STREQ(field, c.stored) << c.typed;
        EXPECT_EQ(field[c.keep + 1], 'x') << "wrote past the field";
    }
}

// Reading stops at the first character that is no digit, a leading blank included, and no digits
// give 0. Large numbers stop at 65535; 99999999 cut to 16 bits would be 57599.
TEST(ConfigFields, NumbersAreTheLeadingDigits)
{
    struct Case {
        const char* typed;
        uint16_t value;
    };
    // clang-format off
    const Case cases[] = {
        {"4", 4}, {"12", 12}, {"8X", 8}, {"", 0}, {"X8", 0}, {" 8", 0}, {"007", 7},
        {"65535", 65535}, {"99999999", 65535},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(tepu::read_decimal(c.typed), c.value) << c.typed;
}

// A number above 2 keeps the old value, but an empty answer counts as 0, which is in range and is
// stored.
TEST(ConfigFields, SpacingTakesOnlyZeroToTwo)
{
    struct Case {
        const char* typed;
        uint16_t old_value, stored;
    };
    const Case cases[] = {{"0", 2, 0}, {"1", 0, 1}, {"2", 0, 2}, {"5", 1, 1}, {"3", 2, 2}, {"", 2, 0}};
    for (const Case& c : cases) EXPECT_EQ(tepu::spacing_from_text(c.typed, c.old_value), c.stored) << c.typed;
}

// Here an empty answer keeps the old value, as 0 is out of range. 537 is 0x0219, whose low byte 25
// would pass, so the whole number must be checked.
TEST(ConfigFields, TabSizeTakesOnlyOneTo64)
{
    struct Case {
        const char* typed;
        uint16_t old_value, stored;
    };
    const Case cases[] = {{"8", 4, 8},  {"1", 4, 1},   {"64", 4, 64}, {"0", 6, 6},     {"", 6, 6},
                          {"65", 8, 8}, {"200", 4, 4}, {"537", 4, 4}, {"65535", 4, 4}, {"99999", 4, 4}};
    for (const Case& c : cases) EXPECT_EQ(tepu::tab_size_from_text(c.typed, c.old_value), c.stored) << c.typed;
}

}  // namespace
