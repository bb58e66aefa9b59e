// The labels of the screen fonts as both programs list them for choosing.
#pragma once

#include "boxes.h"
#include "johab_literal.h"

namespace shared {

inline constexpr const char* screen_hangul_font_labels[] = {JOHAB("   명조체"), JOHAB("   고딕체"), JOHAB("   샘물체")};
inline constexpr const char* screen_english_font_labels[] = {JOHAB("   명조"),     JOHAB("   고딕"),
                                                             JOHAB("   윗첨자"),   JOHAB("   아랫첨자"),
                                                             JOHAB("   이탤릭체"), JOHAB("   필기체")};
inline constexpr auto screen_hangul_font_slots = slots(screen_hangul_font_labels);
inline constexpr auto screen_english_font_slots = slots(screen_english_font_labels);

}  // namespace shared
