/*
 * Reduces a BIOS keystroke to one code and that code to a bar movement, leaving the drawing to the
 * caller.
 */
#include "config_keys.h"

#include "dospc.h"

namespace tepu {

uint16_t read_config_key()
{
    uint16_t word = dos::key_read();
    uint8_t ascii = uint8_t(word & 0xFF);
    // A key without a character has 0 in the low byte; its scan code from the high byte is added
    // to key::extended instead.
    return ascii != 0 ? ascii : uint16_t(key::extended + (word >> 8));
}

int move_in_list(int n, int count, ListMove move)
{
    switch (move) {
    // With 11 items, next from 11 gives 1 and previous from 1 gives 11.
    case ListMove::next: return n < count ? n + 1 : 1;
    case ListMove::previous: return n > 1 ? n - 1 : count;
    case ListMove::first: return 1;
    case ListMove::last: return count;
    case ListMove::none: break;
    }
    return n;
}

ListMove list_move_for_key(uint16_t key, bool sideways)
{
    switch (key) {
    case key::space:
    case key::down: return ListMove::next;
    case key::up: return ListMove::previous;
    case key::home:
    case key::pg_up: return ListMove::first;
    case key::end:
    case key::pg_dn: return ListMove::last;
    case key::right: return sideways ? ListMove::next : ListMove::none;
    case key::left: return sideways ? ListMove::previous : ListMove::none;
    default: return ListMove::none;
    }
}

}  // namespace tepu
