/*
 * Obtains three font areas and publishes their addresses in shared pointers. Arguments carrying
 * the hand-off token supply areas that already exist; otherwise three blocks are reserved and a
 * separate program is run with their addresses and the same token on its command line. Either way
 * the font part table is set up only after the pointers are in place.
 */
#include "font_handoff.h"

#include <cstdio>
#include <cstring>

#include "container_arguments.h"
#include "dospc.h"
#include "far_block.h"
#include "handoff.h"
#include "johab_glyphs.h"
#include "program_directory.h"

namespace tepu {

namespace {

int take_handed_fonts(int argc, char** argv)
{
    fontpack::FarAddress areas[3];
    if (!fontpack::accept_arguments(argc, argv, shared::font_handoff_token, areas)) return 0;
    shared::hangul_font_area = dos::far_ptr(areas[0].segment, areas[0].offset);
    shared::english_font_area = dos::far_ptr(areas[1].segment, areas[1].offset);
    shared::symbol_font_area = dos::far_ptr(areas[2].segment, areas[2].offset);
    return 1;
}

bool is_file(const char* path)
{
    uint8_t attributes = 0;
    // A directory of that name does not count, so the search goes on to the next place.
    return dos::file_attributes(path, &attributes) == 0 && !(attributes & dos::attr_directory);
}

// KEVO.FNT of the current directory, else the one beside TEPU.EXE, so that TEPU
// run alone with another current directory (where KEVO.CNF is to go) has fonts.
bool find_font_container(char* path)
{
    std::strcpy(path, "KEVO.FNT");
    if (is_file(path)) return true;
    shared::program_directory_file("KEVO.FNT", path);
    return is_file(path);
}

int run_font_container()
{
    uint8_t* hangul = shared::far_alloc(shared::hangul_block_size);
    uint8_t* english = shared::far_alloc(shared::english_block_size);
    uint8_t* symbol = shared::far_alloc(shared::symbol_block_size);
    if (!hangul || !english || !symbol) return 0;

    char container[80];
    if (!find_font_container(container)) {
        dos::console_print("\n\tFatal Error H1734 :  <KEVO Font read file not found..!\n");
        return 0;
    }
    char addresses[3][10];
    shared::format_far_address(hangul, addresses[0]);
    shared::format_far_address(english, addresses[1]);
    shared::format_far_address(symbol, addresses[2]);
    char tail[64];
    std::snprintf(tail, sizeof tail, "%s %s %s %s", addresses[0], addresses[1], addresses[2],
                  shared::font_handoff_token);
    // Starting at -1 makes a status that was never written count as failure.
    int status = -1;
    if (dos::exec_program(container, tail, &status) != 0 || status != 0) return 0;

    // The shared pointers change only now, so a failed run leaves them as they were.
    shared::hangul_font_area = hangul;
    shared::english_font_area = english;
    shared::symbol_font_area = symbol;
    return 1;
}

}  // namespace

int receive_fonts(int argc, char** argv)
{
    bool handed = argc >= 5 && std::strcmp(argv[4], shared::font_handoff_token) == 0;
    // Once the token matches, refused addresses give 0; there is no fall-back to running the
    // container.
    if (!(handed ? take_handed_fonts(argc, argv) : run_font_container())) return 0;
    shared::set_font_part_table();
    return 1;
}

}  // namespace tepu
