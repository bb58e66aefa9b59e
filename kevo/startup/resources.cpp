#include "resources.h"

#include <cstdio>
#include <cstring>

#include "adapter.h"
#include "config_record.h"
#include "dospc.h"
#include "editor/hanja_conversion.h"
#include "far_block.h"
#include "files/file_names.h"
#include "handoff.h"
#include "hanja_glyphs.h"
#include "johab_glyphs.h"
#include "mighty_reorder.h"
#include "program_directory.h"

namespace kevo {

namespace {

// Opens `name` read-only from the program directory, else through the search path.
int open_resource_file(const char* name, int* handle)
{
    char path[80];
    shared::program_directory_file(name, path);
    if (dos::file_open(path, dos::open_read, handle) == 0) return 1;
    return dos::find_program(name, path) == 0 && dos::file_open(path, dos::open_read, handle) == 0;
}

// The command tail of the font hand-off: the three font addresses and the token.
void font_handoff_tail(char* tail)
{
    char hangul[10], english[10], symbol[10];
    shared::format_far_address(shared::hangul_font_area, hangul);
    shared::format_far_address(shared::english_font_area, english);
    shared::format_far_address(shared::symbol_font_area, symbol);
    std::snprintf(tail, 64, "%s %s %s %s", hangul, english, symbol, shared::font_handoff_token);
}

bool run_and_wait(const char* program)
{
    char tail[64];
    font_handoff_tail(tail);
    int status = -1;
    return dos::exec_program(program, tail, &status) == 0 && status == 0;
}

// Both areas filled from the start of the file; a shorter file counts as none.
bool read_dictionary(int handle)
{
    uint32_t syllables = 0, hanja = 0;
    dos::file_read(handle, dict_syllables, dict_syllables_size, &syllables);
    dos::file_read(handle, dict_hanja, dict_hanja_size, &hanja);
    return syllables == dict_syllables_size && hanja == dict_hanja_size;
}

}  // namespace

void start_config_maker()
{
    if (!file_exists("TEPU.EXE")) {
        dos::console_print("\n\tFatal Error H1795 :  <KEVO> Config maker not found..!");
        // The user gets the cursor back that the opening transition hid.
        shared::set_text_cursor(1);
        dos::exit_program(255);
    }
    if (!run_and_wait("TEPU.EXE"))
        dos::console_print("\n\tFatal Error H1756 : User should make <KEVO> Configuration file !\n");
}

int load_fonts_and_config()
{
    char path[80];
    if (!find_resource_file("KEVO.FNT", path)) return 0;
    if (!run_and_wait(path)) return 0;

    int handle = -1;
    bool made_now = false;
    if (!open_resource_file(shared::config_file_name, &handle)) {
        start_config_maker();
        made_now = true;
        if (dos::file_open(shared::config_file_name, dos::open_read, &handle) != 0) return 0;
    }
    shared::read_config_record(handle, &shared::config);
    dos::file_close(handle);
    shared::apply_config();
    // The Mighty shows its banks as 0, 2, 1, 3; TEPU has reordered the glyph rows
    // for it already when it made the configuration in this start.
    if (shared::adapter_type == shared::mighty_adapter && !made_now)
        shared::mighty_reorder(shared::hangul_font_area, shared::english_font_area, shared::symbol_font_area);

    shared::hanja_font_handle = -1;
    if (shared::hanja_cache && !open_resource_file("KEVOHJ.FNT", &shared::hanja_font_handle)) {
        shared::hanja_font_handle = -1;
        shared::release_block(&shared::hanja_cache);
    }
    if (shared::hanja_font_handle != -1 && dict_syllables && dict_hanja && open_resource_file("KEVO.DIC", &handle)) {
        const bool complete = read_dictionary(handle);
        dos::file_close(handle);
        if (complete) return 1;
    }
    release_dictionary();
    return 1;
}

void init_font_tables()
{
    shared::set_font_part_table();
    if (shared::hanja_cache) shared::reset_hanja_cache();
}

int load_resources()
{
    if (!load_fonts_and_config()) return 0;
    init_font_tables();
    return 1;
}

}  // namespace kevo
