/*
 * Turns a stream of jamo values into Johab syllable codes, keeping the unfinished syllable in
 * shared variables between calls. hangul_step passes each value to the step routine of the current
 * layout, which either adds a part or first commits the syllable and starts another. It then
 * returns the finished code, if there is one, together with the code now in progress.
 */
#include "hangul/hangul_automaton.h"

#include "hangul/jamo_rules.h"
#include "hangul/keyboard_layouts.h"

namespace kevo {

namespace {

// Value 0 gives the fill field 1, value 1 the extended field 0.
unsigned fill_mapping(unsigned v) { return v == 0 ? 1 : v == 1 ? 0 : v; }

// A vowel joins the syllable, as a compound with its vowel where one exists;
// after a final, or a vowel it does not combine with, it starts the next one.
void add_vowel(uint8_t u)
{
    // Only the three-set path arrives here with a final, because two_set_step moves its last final
    // on and commits before calling.
    if (syl_final1) {
        commit_syllable();
    } else if (syl_medial) {
        uint8_t compound = combine(compound_vowels, syl_medial, u);
        if (compound)
            u = compound;
        else
            commit_syllable();
    }
    syl_medial = u;
}

void two_set_step(uint16_t v)
{
    if (v >= 32) {
        if (syl_final2 || syl_final1) {
            // The last final consonant moves on to begin the next syllable.
            uint8_t& moving = syl_final2 ? syl_final2 : syl_final1;
            // The consonant is taken out before the commit, so the finished code no longer
            // contains it. After 2, 35, 4, the vowel 35 completes 0x8861 and leaves initial 4 with
            // medial 3, which is 0x9061.
            uint8_t c = moving;
            moving = 0;
            commit_syllable();
            syl_initial = c;
        }
        add_vowel(uint8_t(v - 32));
        return;
    }
    if (!syl_medial) {
        uint8_t doubled = syl_initial ? combine(double_initials, syl_initial, v) : 0;
        if (syl_initial && !doubled) commit_syllable();
        syl_initial = doubled ? doubled : uint8_t(v);
        return;
    }
    // Consonants without a final field, such as 15, fall through to the commit and open the next
    // syllable.
    if (!syl_final1 && initial_to_final(v)) {
        syl_final1 = uint8_t(v);
    } else if (syl_final1 && !syl_final2 && combine(two_set_final_pairs, syl_final1, v)) {
        syl_final2 = uint8_t(v);
    } else {
        commit_syllable();
        syl_initial = uint8_t(v);
    }
}

void three_set_step(uint16_t v)
{
    // The range of a value tells which part it is. Values between the ranges, such as 30 or 70,
    // change nothing.
    if (v >= 1 && v <= 29) {
        uint8_t doubled = 0;
        if (syl_medial || syl_final1)
            commit_syllable();
        else if (syl_initial && !(doubled = combine(double_initials, syl_initial, v)))
            commit_syllable();
        syl_initial = doubled ? doubled : uint8_t(v);
    } else if (v >= 31 && v <= 69) {
        add_vowel(uint8_t(v - 30));
    } else if (v >= 71 && v <= 99) {
        auto f = uint8_t(v - 70);
        if (syl_final1) {
            if (!syl_final2 && combine(three_set_final_pairs, syl_final1, f)) {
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
    unsigned code = 0x8000;
    unsigned i = fill_mapping(syl_initial);
    if (i) code |= i << 10;
    // A missing vowel is written as medial field 2, which is 0x40 once shifted into place.
    code |= syl_medial ? unsigned(syl_medial) << 5 : 0x40;
    if (!syl_final1 && !syl_final2) {
        code |= 1;
    } else {
        unsigned f;
        if (keyboard_layout == layout_three_set)
            f = syl_final2 ? combine(three_set_final_pairs, syl_final1, syl_final2) : syl_final1;
        else
            f = syl_final2 ? combine(two_set_final_pairs, syl_final1, syl_final2) : initial_to_final(syl_final1);
        f = fill_mapping(f);
        if (f) code |= f;
    }
    return uint16_t(code);
}

void commit_syllable()
{
    completed_code = compose_code();
    syl_initial = syl_medial = syl_final1 = syl_final2 = 0;
    syl_completed = 1;
}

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
    HangulStep r{0, compose_code()};
    if (syl_completed) {
        // Cleared so that the next jamo does not report the same syllable again.
        syl_completed = 0;
        r.completed = completed_code;
    }
    return r;
}

uint16_t backspace_step()
{
    if (syl_final2)
        syl_final2 = 0;
    else if (syl_final1)
        syl_final1 = 0;
    else if (syl_medial)
        syl_medial = first_part(compound_vowels, syl_medial);  // a compound vowel loses its second part
    else
        syl_initial = 0;
    // compose_code gives 0x8441 even when no part is held, so emptiness has to be tested here.
    if (syl_initial || syl_medial || syl_final1 || syl_final2) return compose_code();
    return 0;
}

}  // namespace kevo
