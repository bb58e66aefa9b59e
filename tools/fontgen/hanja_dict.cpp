/*
 * Assigns each Hanja one primary reading, adds further readings while there is room, and writes a
 * fixed-size table of 16-bit little-endian words. The readings and compatibility variants come
 * from the Unihan files, keyed by the code points of hanja_code_points. Both passes gather Hanja
 * numbers in one map from Johab syllable code to list. The primary pass must finish first, since
 * the extras only use the entries and records it leaves.
 */
#include "hanja_dict.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "hanja_codes.h"
#include "jamo_contexts.h"

namespace fontgen {

namespace {

struct Reading {
    uint32_t syllable;
    std::string flags;  // sources of the reading: 0 KS X 1001, E education, N names, ...
};

// Decodes one character and moves p past it, taking the length from the lead byte without checking
// the continuation bytes. EA B0 80 gives 0xA000 + 0xC00 + 0 = U+AC00.
uint32_t decode_utf8(const char*& p)
{
    auto u = [&](int i) { return uint32_t(uint8_t(p[i])); };
    uint32_t cp;
    if (u(0) < 0x80) {
        cp = u(0);
        p += 1;
    } else if (u(0) < 0xE0) {
        cp = (u(0) & 0x1F) << 6 | (u(1) & 0x3F);
        p += 2;
    } else if (u(0) < 0xF0) {
        cp = (u(0) & 0x0F) << 12 | (u(1) & 0x3F) << 6 | (u(2) & 0x3F);
        p += 3;
    } else {
        cp = (u(0) & 0x07) << 18 | (u(1) & 0x3F) << 12 | (u(2) & 0x3F) << 6 | (u(3) & 0x3F);
        p += 4;
    }
    return cp;
}

// Reads "U+XXXX<TAB>field<TAB>value" lines of one field from a bzip2'd Unihan file.
bool read_unihan_field(const std::string& path, const char* field, std::map<uint32_t, std::string>* values)
{
    std::string cmd = "bzcat '" + path + "'";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return false;
    char line[4096];
    size_t flen = std::strlen(field);
    while (std::fgets(line, sizeof line, p)) {
        if (line[0] != 'U') continue;
        char* tab = std::strchr(line, '\t');
        // The tab after the name is checked too, so a longer field name with the same beginning
        // does not match.
        if (!tab || std::strncmp(tab + 1, field, flen) != 0 || tab[1 + flen] != '\t') continue;
        std::string value = tab + 2 + flen;
        value.erase(value.find_last_not_of("\r\n") + 1);
        (*values)[uint32_t(std::strtoul(line + 2, nullptr, 16))] = value;
    }
    // popen succeeds once the shell starts, so an unreadable file shows only in the exit status
    // here.
    return pclose(p) == 0 && !values->empty();
}

std::vector<Reading> parse_readings(const std::string& value)
{
    std::vector<Reading> out;
    const char* p = value.c_str();
    while (*p) {
        while (*p == ' ') ++p;
        if (!*p) break;
        Reading r{decode_utf8(p), ""};
        if (*p == ':') {
            ++p;
            while (*p && *p != ' ') r.flags += *p++;
        }
        // Anything but a precomposed syllable is dropped, as johab_of_syllable subtracts 0xAC00
        // and has no range check.
        if (r.syllable >= 0xAC00 && r.syllable <= 0xD7A3) out.push_back(r);
        while (*p && *p != ' ') ++p;
    }
    return out;
}

void put16(std::vector<uint8_t>* out, uint32_t v)
{
    out->push_back(uint8_t(v));
    out->push_back(uint8_t(v >> 8));
}

}  // namespace

uint16_t johab_of_syllable(uint32_t cp)
{
    uint32_t s = cp - 0xAC00;
    // 588 is 21 medials x 28 finals. U+B099 gives s = 1177: initial 2, medial 0, final 1.
    return syllable_code(int(s / 588), int(s % 588 / 28), int(s % 28));
}

bool build_hanja_dict(const Sources& s, std::vector<uint8_t>* file, std::string* error)
{
    std::vector<uint32_t> cps;
    if (!hanja_code_points(&cps, error)) return false;
    std::map<uint32_t, std::string> hangul, compat;
    if (!read_unihan_field(s.unihan_readings, "kHangul", &hangul) ||
        !read_unihan_field(s.unihan_variants, "kCompatibilityVariant", &compat)) {
        *error = "cannot read the Unihan readings";
        return false;
    }
    auto base_of = [&](uint32_t cp) {
        auto it = compat.find(cp);
        // The + 2 skips "U+", and strtoul stops at the first character that is not a hex digit.
        return it == compat.end() ? cp : uint32_t(std::strtoul(it->second.c_str() + 2, nullptr, 16));
    };
    // The code order runs through the readings in ascending order: each Hanja
    // takes the smallest of its KS X 1001 readings that keeps that order.
    std::vector<uint32_t> primary(hanja_count);
    std::vector<std::vector<Reading>> readings(hanja_count);
    uint32_t previous = 0xAC00;
    for (int n = 0; n < hanja_count; ++n) {
        auto it = hangul.find(cps[n]);
        if (it != hangul.end()) readings[n] = parse_readings(it->second);
        uint32_t pick = 0;
        // The second pass accepts a reading from any source, but runs only when no '0' reading
        // fits. Zero can mean "none yet" because syllables start at 0xAC00.
        for (int pass = 0; pass < 2 && !pick; ++pass)
            for (const Reading& r : readings[n])
                if ((pass == 1 || r.flags.find('0') != std::string::npos) && r.syllable >= previous &&
                    (!pick || r.syllable < pick))
                    pick = r.syllable;
        if (!pick) {
            char msg[80];
            std::snprintf(msg, sizeof msg, "Hanja %d (U+%04X): no reading in code order", n, unsigned(cps[n]));
            *error = msg;
            return false;
        }
        // The next Hanja may repeat this syllable but not go below it, which is how many Hanja
        // come to share one list.
        primary[n] = previous = pick;
    }
    std::map<uint16_t, std::vector<int>> lists;
    for (int n = 0; n < hanja_count; ++n) lists[johab_of_syllable(primary[n])].push_back(n);

    // Further readings, the ones taught in schools first, then the other
    // KS X 1001 ones, then the rest, each time in code order.
    struct Extra {
        int rank, n;
        uint32_t syllable;
    };
    std::vector<Extra> extras;
    for (int n = 0; n < hanja_count; ++n) {
        // A compatibility form stays under its primary reading only; its further readings are left
        // to the base character.
        if (base_of(cps[n]) != cps[n]) continue;
        for (const Reading& r : readings[n]) {
            if (r.syllable == primary[n]) continue;
            int rank = r.flags.find('E') != std::string::npos ? 0 : r.flags.find('0') != std::string::npos ? 1 : 2;
            extras.push_back({rank, n, r.syllable});
        }
    }
    // The sort must be stable to keep the code order within a rank.
    std::stable_sort(extras.begin(), extras.end(), [](const Extra& a, const Extra& b) { return a.rank < b.rank; });
    int total = hanja_count;
    for (const Extra& e : extras) {
        if (total == dict_entries) break;
        uint16_t key = johab_of_syllable(e.syllable);
        auto it = lists.find(key);
        // A new syllable needs a free record besides the closing one. The loop goes on, since
        // later extras may still join existing lists.
        if (it == lists.end() && int(lists.size()) == dict_records - 1) continue;
        std::vector<int>& list = lists[key];
        if (int(list.size()) == dict_per_syllable) continue;
        // Already there as the compatibility form of the same character.
        bool present = std::any_of(list.begin(), list.end(), [&](int m) { return base_of(cps[m]) == cps[e.n]; });
        if (present) continue;
        list.push_back(e.n);
        ++total;
    }
    if (int(lists.size()) > dict_records - 1) {
        *error = "too many syllables";
        return false;
    }

    file->clear();
    // Counts entries, not bytes: lists of 3 and 5 Hanja start at 0 and 3, and the next record
    // holds 8.
    int start = 0;
    for (const auto& [key, list] : lists) {
        if (int(list.size()) > dict_per_syllable) {
            *error = "too many Hanja for one syllable";
            return false;
        }
        put16(file, key);
        put16(file, start);
        start += int(list.size());
    }
    // At least one closing record is written, as the lists number at most 474. Its start is the
    // end of the last list.
    for (int k = int(lists.size()); k < dict_records; ++k) {
        put16(file, dict_closing_key);
        put16(file, start);
    }
    for (const auto& [key, list] : lists)
        for (int n : list) put16(file, n);
    // Zero padding keeps the file at 475 x 4 + 5027 x 2 = 11954 bytes however many extras were
    // found.
    for (int k = start; k < dict_entries; ++k) put16(file, 0);
    return true;
}

}  // namespace fontgen
