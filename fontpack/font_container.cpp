// KEVO.FNT: copies the built-in screen fonts into the three buffers whose
// addresses the caller passes, then ends with status 0; refuses (status 1,
// nothing copied) any other command line. It writes no messages.
#include <cstring>

#include "container_arguments.h"
#include "dospc.h"
#include "font_blocks.h"
#include "handoff.h"

int main(int argc, char** argv)
{
    dos::attach(&argc, &argv);
    fontpack::FarAddress to[3];
    if (!fontpack::accept_arguments(argc, argv, shared::font_handoff_token, to)) dos::exit_program(1);
    std::memcpy(dos::far_ptr(to[0].segment, to[0].offset), fontpack::hangul_block, shared::hangul_block_size);
    std::memcpy(dos::far_ptr(to[1].segment, to[1].offset), fontpack::english_block, shared::english_block_size);
    std::memcpy(dos::far_ptr(to[2].segment, to[2].offset), fontpack::symbol_block, shared::symbol_block_size);
    dos::exit_program(0);
}
