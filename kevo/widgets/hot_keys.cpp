/*
 * Looks a key up in one fixed table. Alt+K is not in it, since the input line handles that key
 * itself to switch the layout.
 */
#include "widgets/hot_keys.h"

namespace kevo {

namespace {

constexpr uint16_t prompt_hot_keys[] = {
    key::ctrl_j, key::ctrl_p, key::alt_w, key::alt_o, key::alt_p, key::alt_s,  key::alt_d,  key::alt_f,
    key::alt_g,  key::alt_j,  key::alt_l, key::alt_z, key::alt_x, key::alt_c,  key::alt_n,  key::alt_m,
    key::f1,     key::f2,     key::f3,    key::f7,    key::f10,   key::alt_f1, key::alt_f3, key::alt_f5,
};

}  // namespace

int is_menu_hotkey(uint16_t k)
{
    for (uint16_t h : prompt_hot_keys)
        if (h == k) return 1;
    return 0;
}

}  // namespace kevo
