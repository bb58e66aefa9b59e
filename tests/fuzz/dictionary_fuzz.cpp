// The Hanja dictionary lookup on a dictionary of any content (the input fills
// its two tables) for the syllable given by the input's first two bytes: the
// candidates are the syllable and Hanja codes of the 32 code rows, taken
// from the run the syllable's record opens, never more than the picker holds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "editor/hanja_conversion.h"

namespace {

void fail(const char* what, int value)
{
    fprintf(stderr, "dictionary: %s (%d)\n", what, value);
    abort();
}

uint16_t word(const uint8_t* area, int i) { return uint16_t(area[2 * i] | area[2 * i + 1] << 8); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3) return 0;
    uint8_t query[3] = {data[0], data[1], 0};
    // Exactly sized tables, so that any read past them is seen.
    std::vector<uint8_t> syllables(kevo::dict_syllables_size), hanja(kevo::dict_hanja_size);
    size_t rest = size - 2, s = rest < syllables.size() ? rest : syllables.size();
    memcpy(syllables.data(), data + 2, s);
    if (rest > s) memcpy(hanja.data(), data + 2 + s, rest - s < hanja.size() ? rest - s : hanja.size());
    kevo::dict_syllables = syllables.data();
    kevo::dict_hanja = hanja.data();

    uint16_t list[kevo::hanja_picker_max];
    int n = kevo::hanja_candidates(query, list);
    kevo::dict_syllables = kevo::dict_hanja = nullptr;
    if (n < 0 || n > kevo::hanja_picker_max || n == 1) fail("candidate count", n);
    if (n == 0) return 0;
    if (list[0] != uint16_t(query[0] << 8 | query[1])) fail("first entry is not the syllable", list[0]);
    // The syllable's record: the first whose key is not below it.
    uint16_t key = list[0];
    int k = 0;
    while (k < kevo::dict_records && word(syllables.data(), 2 * k) < key) k++;
    if (k >= kevo::dict_records - 1 || word(syllables.data(), 2 * k) != key) fail("no record for the syllable", k);
    int start = word(syllables.data(), 2 * k + 1), end = word(syllables.data(), 2 * k + 3);
    int i = start;
    for (int j = 1; j < n; j++) {
        while (i < end && i < kevo::dict_hanja_count && word(hanja.data(), i) / 188 >= 32) i++;
        if (i >= end || i >= kevo::dict_hanja_count) fail("more candidates than the run holds", j);
        if (list[j] != kevo::hanja_code(word(hanja.data(), i))) fail("candidate not from the run", j);
        uint8_t lead = uint8_t(list[j] >> 8), trail = uint8_t(list[j]);
        if (lead < 0xE0 || !((trail >= 0x31 && trail <= 0x7E) || (trail >= 0x91 && trail <= 0xFE)))
            fail("no Hanja code", list[j]);
        i++;
    }
    return 0;
}
