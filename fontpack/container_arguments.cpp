/*
 * Checks the command line and turns its three hexadecimal addresses into segment and offset pairs;
 * the token is compared first, and one bad address refuses the whole line.
 */
#include "container_arguments.h"

#include <cstdio>
#include <cstring>

#include "font_layout.h"

namespace fontpack {

// The last byte a segment:offset pair can reach (FFFF:FFFF).
constexpr uint32_t address_space_end = 0xFFFF0 + 0x10000;

int parse_far_address(const char* text, FarAddress* address)
{
    unsigned segment = 0, offset = 0;
    // %x also takes a sign: a negative number is no address.
    if (std::strchr(text, '-') || std::sscanf(text, "%x:%x", &segment, &offset) != 2) return 0;
    if (segment > 0xFFFF || offset > 0xFFFF) return 0;
    address->segment = uint16_t(segment);
    address->offset = uint16_t(offset);
    return 1;
}

int accept_arguments(int argc, char** argv, const char* token, FarAddress addresses[3])
{
    if (argc < 5 || std::strcmp(argv[4], token) != 0) return 0;
    static constexpr uint32_t sizes[3] = {shared::hangul_block_size, shared::english_block_size,
                                          shared::symbol_block_size};
    for (int i = 0; i < 3; ++i) {
        if (!parse_far_address(argv[1 + i], &addresses[i])) return 0;
        // The linear address is segment * 16 + offset: 1234:0010 gives 12340 + 10 = 12350 hex. A
        // block that ends exactly at the limit is still accepted.
        uint32_t start = (uint32_t(addresses[i].segment) << 4) + addresses[i].offset;
        if (start + sizes[i] > address_space_end) return 0;
    }
    return 1;
}

}  // namespace fontpack
