/*
 * Assembles Hangul syllables from jamo values, one value per call, and encodes them as 16-bit
 * Johab codes. The part variables and the completed flag are shared state: the step routines fill
 * the parts and call commit_syllable when a value no longer fits, and hangul_step then collects
 * the finished code and the new one. The final-pair helpers serve twice, first to decide whether a
 * second final may join and later to find the field for the composed code.
 */
#include "input/hangul_automaton.h"

#include "input/keyboard_layouts.h"

namespace kevo {

namespace {

// The vowel left when Backspace removes the last part of a compound vowel.
constexpr uint8_t vowel_backstep[32] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 13, 13,
    0, 0, 13, 0, 0, 20, 20, 20, 0, 0, 0, 0, 27, 0, 0, 30,
};

// Two-set consonant (Johab initial field) to final field; 0 = cannot be a final.
constexpr uint8_t initial_to_final[24] = {
    0, 0, 2, 3, 5, 8, 0, 9, 17, 19, 0, 21, 22, 23, 24, 0, 25, 26, 27, 28, 29, 0, 30, 31,
};

// Two-set: the final field of ㄹ followed by this consonant; 0 = no pair.
constexpr uint8_t rieul_final[24] = {
    0, 0, 10, 0, 0, 0, 0, 0, 11, 12, 0, 13, 0, 0, 0, 0, 0, 0, 14, 15, 16, 0, 0, 1,
};

// Vowels that form compounds: 13, 20, 27 and 30 come first in a pair, 29 comes second.
constexpr uint8_t medial_o = 13, medial_u = 20, medial_eu = 27, medial_i = 29, medial_ext = 30;

// The compound of two vowels (medial fields), or 0.
uint8_t compound_vowel(uint8_t first, uint8_t second)
{
    // Both vowels are already reduced to medial fields, so two-set values 45 and 35 arrive as 13
    // and 3 and give 14. The same two in the other order give 0.
    switch (first) {
    case medial_o:
        return second == 3 ? 14 : second == 4 ? 15 : second == medial_i ? 18 : 0;
    case medial_u:
        return second == 7 ? 21 : second == 10 ? 22 : second == medial_i ? 23 : 0;
    case medial_eu:
        return second == medial_i ? 28 : 0;
    case medial_ext:
        return second == medial_i ? 31 : 0;
    default:
        return 0;
    }
}

// ㄱ ㄷ ㅂ ㅅ ㅈ typed twice give the next value, the double consonant.
uint8_t doubled_initial(uint8_t initial, uint16_t v)
{
    // A doubled value is not itself in this list, so after 2 and 2 have become 3, another 2 gives
    // 0 and starts a new syllable.
    bool doubles = initial == 2 || initial == 5 || initial == 9 || initial == 11 || initial == 14;
    return doubles && v == initial ? uint8_t(initial + 1) : 0;
}

// Two-set: the final field of two consonants, or 0 when they do not pair.
uint8_t two_set_final_pair(uint8_t first, uint16_t second)
{
    // Keeps the index into rieul_final within its 24 entries.
    if (second >= 24) return 0;
    switch (first) {
    case 2: return second == 11 ? 4 : 0;
    case 4: return second == 14 ? 6 : second == 20 ? 7 : 0;
    // ㄹ followed by 23 yields 1, which is nonzero and so still counts as a pair; fill_mapping
    // later turns it into field 0.
    case 7: return rieul_final[second];
    case 8: return second == 2 ? 18 : 0;
    case 9: return second == 11 ? 20 : 0;
    default: return 0;
    }
}

// Three-set: the final field of two finals (final fields), or 0.
uint8_t three_set_final_pair(uint8_t first, uint16_t second)
{
    // Finals 2 and 21 can be repeated here, unlike in two-set, where a double final arrives as a
    // single consonant value: 12 maps to field 22.
    switch (first) {
    case 2: return second == 2 ? 3 : second == 21 ? 4 : 0;
    case 5: return second == 24 ? 6 : second == 29 ? 7 : 0;
    case 9:
        switch (second) {
        case 2: return 10;
        case 17: return 11;
        case 19: return 12;
        case 21: return 13;
        case 27: return 14;
        case 28: return 15;
        case 29: return 16;
        default: return 0;
        }
    case 19: return second == 21 ? 20 : 0;
    case 21: return second == 21 ? 22 : 0;
    default: return 0;
    }
}

// Value 0 gives the fill field 1, value 1 the extended field 0.
unsigned fill_mapping(unsigned v)
{
    return v == 0 ? 1 : v == 1 ? 0 : v;
}

bool two_set_final_allowed(uint16_t v)
{
    return v < 24 && initial_to_final[v] != 0;
}

// Before a vowel a consonant can only be an initial; after one it is tried as first final, then as
// second, and otherwise opens the next syllable. The two finals are stored apart, not merged, so
// that a following vowel can take just the second: 5, 35, 7, 2 has final field 10, and another 35
// finishes it with field 9 and leaves 2 with medial 3.
void two_set_step(uint16_t v)
{
    if (v >= 32) {
        auto u = uint8_t(v - 32);
        if (syl_final2 || syl_final1) {
            // The last final consonant moves on to begin the next syllable.
            uint8_t& moving = syl_final2 ? syl_final2 : syl_final1;
            uint8_t c = moving;
            moving = 0;
            commit_syllable();
            syl_initial = c;
        } else if (syl_medial) {
            uint8_t compound = compound_vowel(syl_medial, u);
            if (compound)
                u = compound;
            else
                commit_syllable();
        }
        syl_medial = u;
        return;
    }
    if (!syl_medial) {
        uint8_t doubled = syl_initial ? doubled_initial(syl_initial, v) : 0;
        if (syl_initial && !doubled) commit_syllable();
        syl_initial = doubled ? doubled : uint8_t(v);
        return;
    }
    if (!syl_final1 && two_set_final_allowed(v)) {
        syl_final1 = uint8_t(v);
    } else if (syl_final1 && !syl_final2 && two_set_final_pair(syl_final1, v)) {
        syl_final2 = uint8_t(v);
    } else {
        commit_syllable();
        syl_initial = uint8_t(v);
    }
}

void three_set_step(uint16_t v)
{
    // An initial can double only while nothing but an initial is held.
    if (v >= 1 && v <= 29) {
        uint8_t doubled = 0;
        if (syl_medial || syl_final1)
            commit_syllable();
        else if (syl_initial && !(doubled = doubled_initial(syl_initial, v)))
            commit_syllable();
        syl_initial = doubled ? doubled : uint8_t(v);
    } else if (v >= 31 && v <= 69) {
        auto u = uint8_t(v - 30);
        // Three-set initials have values of their own, so the final stays where it is and the
        // vowel starts a syllable without an initial.
        if (syl_final1) {
            commit_syllable();
        } else if (syl_medial) {
            uint8_t compound = compound_vowel(syl_medial, u);
            if (compound)
                u = compound;
            else
                commit_syllable();
        }
        syl_medial = u;
    } else if (v >= 71 && v <= 99) {
        auto f = uint8_t(v - 70);
        // A final that does not pair opens a syllable with neither initial nor vowel. 9 then 2 is
        // held as field 10, while 2 then 9 splits.
        if (syl_final1) {
            if (!syl_final2 && three_set_final_pair(syl_final1, f)) {
                syl_final2 = f;
                return;
            }
            commit_syllable();
        }
        syl_final1 = f;
    }
}

}  // namespace

uint16_t compose_code()
{
    // The initial sits in bits 10 to 14, the medial in 5 to 9 and the final in 0 to 4. Two-set
    // parts 2, 3 and 4 give 0x8000 + 0x800 + 0x60 + 5 = 0x8865.
    unsigned code = 0x8000;
    unsigned i = fill_mapping(syl_initial);
    if (i) code |= i << 10;
    code |= syl_medial ? unsigned(syl_medial) << 5 : 0x40;
    if (!syl_final1 && !syl_final2) {
        code |= 1;
    } else {
        // Stored finals carry no mark of their layout, so they keep their meaning only under the
        // layout that stored them: value 4 is field 5 in two-set but field 4 in three-set.
        unsigned f;
        if (keyboard_layout == layout_three_set)
            f = syl_final2 ? three_set_final_pair(syl_final1, syl_final2) : syl_final1;
        else
            f = syl_final2 ? two_set_final_pair(syl_final1, syl_final2)
                           : syl_final1 < 24 ? initial_to_final[syl_final1] : 0;
        f = fill_mapping(f);
        if (f) code |= f;
    }
    return uint16_t(code);
}

void commit_syllable()
{
    // Composed first, because the next line wipes the parts it reads.
    completed_code = compose_code();
    syl_initial = syl_medial = syl_final1 = syl_final2 = 0;
    syl_completed = 1;
}

// Unlike commit_syllable, this produces no code, so the parts held are lost.
void end_composition()
{
    syl_initial = syl_medial = syl_final1 = syl_final2 = 0;
    composing = 0;
}

HangulStep hangul_step(uint16_t jamo)
{
    if (keyboard_layout == layout_three_set)
        three_set_step(jamo);
    else
        two_set_step(jamo);
    // One value commits at most one syllable, so a single completed code is enough.
    HangulStep r{0, compose_code()};
    if (syl_completed) {
        syl_completed = 0;
        r.completed = completed_code;
    }
    return r;
}

uint16_t backspace_step()
{
    // Parts go in reverse order. A compound vowel steps back to its first vowel, 14 to 13, and a
    // simple one becomes 0, while a doubled initial goes as a whole.
    if (syl_final2)
        syl_final2 = 0;
    else if (syl_final1)
        syl_final1 = 0;
    else if (syl_medial)
        syl_medial = vowel_backstep[syl_medial & 31];
    else
        syl_initial = 0;
    if (syl_initial || syl_medial || syl_final1 || syl_final2) return compose_code();
    return 0;
}

}  // namespace kevo
