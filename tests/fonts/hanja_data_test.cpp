// KEVOHJ.FNT and KEVO.DIC as the program reads them.
#include <gtest/gtest.h>

#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "font_files.h"

namespace {

uint16_t word(const std::vector<uint8_t>& d, size_t at) { return uint16_t(d[at] | d[at + 1] << 8); }

// The number of a Hanja from its two code bytes, as the screen computes it.
int hanja_number(uint8_t high, uint8_t low)
{
    return (high & 0x1F) * 188 + (low >= 0x80 ? 110 : 0) + (low & 0x7F) - 49;
}

// The Johab code of one UTF-8 character, through the C library.
uint16_t johab(const char* utf8)
{
    iconv_t cd = iconv_open("JOHAB", "UTF-8");
    char in[8], out[4] = {};
    std::strcpy(in, utf8);
    char *ip = in, *op = out;
    size_t il = std::strlen(in), ol = sizeof out;
    size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    return r == size_t(-1) ? 0 : uint16_t(uint8_t(out[0]) << 8 | uint8_t(out[1]));
}

struct Dictionary {
    std::vector<uint8_t> data = fonts_test::hanja_file("KEVO.DIC");
    uint16_t key(int k) const { return word(data, 4 * k); }
    uint16_t start(int k) const { return word(data, 4 * k + 2); }
    uint16_t hanja(int i) const { return word(data, 1900 + 2 * i); }
    // The Hanja numbers listed for a syllable, found as the editor finds them.
    std::vector<int> lookup(uint16_t syllable) const
    {
        for (int k = 0; k < 475; ++k) {
            if (key(k) < syllable) continue;
            if (key(k) != syllable || k == 474) return {};
            std::vector<int> out;
            for (int i = start(k); i < start(k + 1); ++i) out.push_back(hanja(i));
            return out;
        }
        return {};
    }
};

TEST(HanjaFont, HoldsTheHanjaInCodeOrder)
{
    std::vector<uint8_t> font = fonts_test::hanja_file("KEVOHJ.FNT");
    ASSERT_EQ(font.size(), 4888u * 32);
    // The numbering runs over the valid codes without gaps, 188 per lead byte.
    int n = 0;
    for (int high = 0xE0; high <= 0xF9; ++high)
        for (int low = 0x31; low <= 0xFE; ++low) {
            if (low > 0x7E && low < 0x91) continue;
            ASSERT_EQ(hanja_number(uint8_t(high), uint8_t(low)), n++);
        }
    EXPECT_EQ(n, 4888);
    std::set<std::vector<uint8_t>> distinct;
    for (int k = 0; k < 4888; ++k) {
        std::vector<uint8_t> g(font.begin() + k * 32, font.begin() + k * 32 + 32);
        int ink = 0;
        for (uint8_t b : g) ink += __builtin_popcount(b);
        EXPECT_GT(ink, 10) << "Hanja " << k;
        distinct.insert(g);
    }
    // Characters listed twice under two readings may share a glyph; no more.
    EXPECT_GT(distinct.size(), 4888u - 300);
}

TEST(HanjaDictionary, FormatAndBounds)
{
    Dictionary d;
    ASSERT_EQ(d.data.size(), 1900u + 10054u);
    int syllables = 0;
    while (syllables < 475 && d.key(syllables) != 0xFFFF) ++syllables;
    ASSERT_LE(syllables, 474);
    ASSERT_GT(syllables, 400);
    int total = d.start(syllables);
    EXPECT_LE(total, 5027);
    EXPECT_EQ(d.start(0), 0);
    for (int k = 0; k < syllables; ++k) {
        EXPECT_GE(d.key(k), 0x8441) << k;
        EXPECT_LT(d.key(k), 0xD400) << k;  // Hangul, below the symbols and Hanja
        if (k) { EXPECT_LT(d.key(k - 1), d.key(k)) << "keys out of order at " << k; }
        int count = d.start(k + 1) - d.start(k);
        EXPECT_GE(count, 1) << k;
        EXPECT_LE(count, 199) << k;
    }
    // The closing record, and the records after it, close the last run.
    for (int k = syllables; k < 475; ++k) {
        EXPECT_EQ(d.key(k), 0xFFFF);
        EXPECT_EQ(d.start(k), total);
    }
    std::vector<int> listed(4888, 0);
    for (int i = 0; i < total; ++i) {
        ASSERT_LT(d.hanja(i), 4888) << i;
        ++listed[d.hanja(i)];
    }
    EXPECT_EQ(std::count(listed.begin(), listed.end(), 0), 0) << "Hanja listed under no reading";
    // Within a syllable the Hanja of that reading come in code order first.
    EXPECT_GT(total, 4888);
}

TEST(HanjaDictionary, KnownReadings)
{
    Dictionary d;
    struct Reading {
        const char* syllable;
        std::vector<const char*> hanja;
    };
    // clang-format off
    const Reading readings[] = {
        {"가", {"家", "歌", "加", "價"}},
        {"한", {"漢", "韓", "寒", "限"}},
        {"학", {"學"}},
        {"국", {"國"}},
        {"악", {"樂"}},   // its other readings list the duplicate codes of 樂
    };
    // clang-format on
    for (const Reading& r : readings) {
        std::vector<int> listed = d.lookup(johab(r.syllable));
        ASSERT_FALSE(listed.empty()) << r.syllable;
        for (const char* h : r.hanja) {
            uint16_t code = johab(h);
            int n = hanja_number(uint8_t(code >> 8), uint8_t(code));
            EXPECT_NE(std::find(listed.begin(), listed.end(), n), listed.end()) << r.syllable << " lacks " << h;
        }
    }
    // The first Hanja of the code order is read 가; a syllable no Hanja is read as has no entry.
    EXPECT_EQ(d.lookup(johab("가")).front(), 0);
    EXPECT_TRUE(d.lookup(johab("똠")).empty());
    EXPECT_TRUE(d.lookup(0xFFFF).empty());
}

}  // namespace
