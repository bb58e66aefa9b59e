// The jamo combinations of the Hangul automaton, as tables of {first, second,
// result} over named 5-bit Johab field codes, and the lookups that serve them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kevo {

// Johab initial field; the two-set layout numbers all its consonants so.
constexpr uint8_t initial_giyeok = 2, initial_ssang_giyeok = 3, initial_nieun = 4, initial_digeut = 5,
                  initial_ssang_digeut = 6, initial_rieul = 7, initial_mieum = 8, initial_bieup = 9,
                  initial_ssang_bieup = 10, initial_siot = 11, initial_ssang_siot = 12, initial_ieung = 13,
                  initial_jieut = 14, initial_ssang_jieut = 15, initial_chieut = 16, initial_kieuk = 17,
                  initial_tieut = 18, initial_pieup = 19, initial_hieut = 20;
// Two-set consonants of the extra glyph slots.
constexpr uint8_t initial_extra_2 = 22, initial_extra_3 = 23;

// Johab medial field.
constexpr uint8_t medial_a = 3, medial_ae = 4, medial_eo = 7, medial_e = 10, medial_o = 13, medial_wa = 14,
                  medial_wae = 15, medial_oe = 18, medial_u = 20, medial_wo = 21, medial_we = 22, medial_wi = 23,
                  medial_eu = 27, medial_ui = 28, medial_i = 29;
// Vowels of the extra glyph slots.
constexpr uint8_t medial_extra = 30, medial_extra_i = 31;

// Johab final field.
constexpr uint8_t final_giyeok = 2, final_ssang_giyeok = 3, final_giyeok_siot = 4, final_nieun = 5,
                  final_nieun_jieut = 6, final_nieun_hieut = 7, final_digeut = 8, final_rieul = 9,
                  final_rieul_giyeok = 10, final_rieul_mieum = 11, final_rieul_bieup = 12, final_rieul_siot = 13,
                  final_rieul_tieut = 14, final_rieul_pieup = 15, final_rieul_hieut = 16, final_mieum = 17,
                  final_mieum_giyeok = 18, final_bieup = 19, final_bieup_siot = 20, final_siot = 21,
                  final_ssang_siot = 22, final_ieung = 23, final_jieut = 24, final_chieut = 25, final_kieuk = 26,
                  final_tieut = 27, final_pieup = 28, final_hieut = 29, final_extra_2 = 30, final_extra_3 = 31;
// ㄹ with the extra consonant 3: held as 1, which the fill mapping writes as field 0.
constexpr uint8_t final_rieul_extra_3 = 1;

// Two jamo that make one.
struct JamoPair {
    uint8_t first, second, result;
};

// Two vowels (medial fields) in both layouts.
// clang-format off
inline constexpr JamoPair compound_vowels[] = {
    {medial_o, medial_a, medial_wa},     {medial_o, medial_ae, medial_wae}, {medial_o, medial_i, medial_oe},
    {medial_u, medial_eo, medial_wo},    {medial_u, medial_e, medial_we},   {medial_u, medial_i, medial_wi},
    {medial_eu, medial_i, medial_ui},    {medial_extra, medial_i, medial_extra_i},
};
// clang-format on

// An initial typed twice, in both layouts.
// clang-format off
inline constexpr JamoPair double_initials[] = {
    {initial_giyeok, initial_giyeok, initial_ssang_giyeok}, {initial_digeut, initial_digeut, initial_ssang_digeut},
    {initial_bieup, initial_bieup, initial_ssang_bieup},    {initial_siot, initial_siot, initial_ssang_siot},
    {initial_jieut, initial_jieut, initial_ssang_jieut},
};
// clang-format on

// Two-set: the first final and the consonant after it (consonant values) give a final field.
// clang-format off
inline constexpr JamoPair two_set_final_pairs[] = {
    {initial_giyeok, initial_siot, final_giyeok_siot},   {initial_nieun, initial_jieut, final_nieun_jieut},
    {initial_nieun, initial_hieut, final_nieun_hieut},   {initial_rieul, initial_giyeok, final_rieul_giyeok},
    {initial_rieul, initial_mieum, final_rieul_mieum},   {initial_rieul, initial_bieup, final_rieul_bieup},
    {initial_rieul, initial_siot, final_rieul_siot},     {initial_rieul, initial_tieut, final_rieul_tieut},
    {initial_rieul, initial_pieup, final_rieul_pieup},   {initial_rieul, initial_hieut, final_rieul_hieut},
    {initial_rieul, initial_extra_3, final_rieul_extra_3}, {initial_mieum, initial_giyeok, final_mieum_giyeok},
    {initial_bieup, initial_siot, final_bieup_siot},
};
// clang-format on

// Three-set: two finals (final fields) give one.
// clang-format off
inline constexpr JamoPair three_set_final_pairs[] = {
    {final_giyeok, final_giyeok, final_ssang_giyeok}, {final_giyeok, final_siot, final_giyeok_siot},
    {final_nieun, final_jieut, final_nieun_jieut},    {final_nieun, final_hieut, final_nieun_hieut},
    {final_rieul, final_giyeok, final_rieul_giyeok},  {final_rieul, final_mieum, final_rieul_mieum},
    {final_rieul, final_bieup, final_rieul_bieup},    {final_rieul, final_siot, final_rieul_siot},
    {final_rieul, final_tieut, final_rieul_tieut},    {final_rieul, final_pieup, final_rieul_pieup},
    {final_rieul, final_hieut, final_rieul_hieut},    {final_bieup, final_siot, final_bieup_siot},
    {final_siot, final_siot, final_ssang_siot},
};
// clang-format on

// The result of first followed by second, or 0 when they do not combine.
template <size_t N> constexpr uint8_t combine(const JamoPair (&rules)[N], unsigned first, unsigned second)
{
    for (const JamoPair& r : rules)
        if (r.first == first && r.second == second) return r.result;
    return 0;
}

// The first of the two jamo that make result, or 0 when result is no combination.
template <size_t N> constexpr uint8_t first_part(const JamoPair (&rules)[N], unsigned result)
{
    for (const JamoPair& r : rules)
        if (r.result == result) return r.first;
    return 0;
}

// Two-set: the final field of a consonant standing alone as the final.
struct ConsonantFinal {
    uint8_t consonant, final_field;
};
// clang-format off
inline constexpr ConsonantFinal consonant_finals[] = {
    {initial_giyeok, final_giyeok}, {initial_ssang_giyeok, final_ssang_giyeok}, {initial_nieun, final_nieun},
    {initial_digeut, final_digeut}, {initial_rieul, final_rieul},   {initial_mieum, final_mieum},
    {initial_bieup, final_bieup},   {initial_siot, final_siot},     {initial_ssang_siot, final_ssang_siot},
    {initial_ieung, final_ieung},   {initial_jieut, final_jieut},   {initial_chieut, final_chieut},
    {initial_kieuk, final_kieuk},   {initial_tieut, final_tieut},   {initial_pieup, final_pieup},
    {initial_hieut, final_hieut},   {initial_extra_2, final_extra_2}, {initial_extra_3, final_extra_3},
};
// clang-format on

// The final field of a two-set consonant; 0 when it cannot stand as a final.
constexpr uint8_t initial_to_final(unsigned consonant)
{
    for (const ConsonantFinal& c : consonant_finals)
        if (c.consonant == consonant) return c.final_field;
    return 0;
}

}  // namespace kevo
