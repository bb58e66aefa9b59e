// KEVO.CNF as the program reads it, from a file of any content and length on
// a machine booted in-process: every field of the record ends up in its
// range, the texts end within their fields, clamping twice changes nothing,
// and the running settings taken from it stay usable.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bios/boot.h"
#include "config_record.h"
#include "dos/mount_drive.h"
#include "dospc.h"

namespace {

std::string g_file;

// Aborting makes the fuzzer keep the input as a crash.
void check(bool ok, const char* what)
{
    if (!ok) {
        fprintf(stderr, "config: %s\n", what);
        abort();
    }
}

// The search stops at the field's size, so a text without its NUL is reported and not read past.
bool terminated(const char* field, size_t size) { return memchr(field, 0, size) != nullptr; }

}  // namespace

// Runs once before the first input; the booted machine and its drive C: then serve all inputs.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    pc::boot_in_process(pc::BootOptions{});
    char dir[] = "/tmp/kevo-fuzz-config-XXXXXX";
    if (!mkdtemp(dir)) abort();
    char error[300];
    if (pc::mount_drive('C', dir, pc::drive_mounted, error, sizeof error) != 0) abort();
    // The host's name for the file that the program opens as C:\KEVO.CNF.
    g_file = std::string(dir) + "/KEVO.CNF";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Opening for writing empties the file, so nothing of a longer earlier input remains; closing
    // it flushes the bytes before the DOS side opens it.
    FILE* f = fopen(g_file.c_str(), "wb");
    fwrite(data, 1, size, f);
    fclose(f);
    int handle;
    if (dos::file_open("C:\\KEVO.CNF", dos::open_read, &handle) != 0) abort();
    shared::ConfigRecord r;
    // Bytes that the reader leaves unset stay 0xEE and do not pass for valid zeros.
    memset(&r, 0xEE, sizeof r);
    uint32_t done = shared::read_config_record(handle, &r);
    dos::file_close(handle);
    // A file that ends at or before the record's offset has 0 bytes of it; the test also keeps the
    // unsigned subtraction from wrapping.
    size_t have = size > size_t(shared::config_record_offset) ? size - shared::config_record_offset : 0;
    check(done == (have < sizeof r ? have : sizeof r), "bytes read");

    // These ranges hold for a short or empty file too, where little or nothing of the record was
    // read.
    check(r.tab_size >= 1 && r.tab_size <= shared::max_tab_size, "tab size");
    check(r.printer_type <= 2 && r.print_font <= 2 && r.char_spacing <= 2, "printer fields");
    check(r.screen_hangul_font <= 2 && r.screen_english_font <= 5, "screen fonts");
    check(r.keyboard_layout <= 1 && r.show_marks <= 1 && r.show_clock <= 1 && r.background <= 1, "switches");
    check(terminated(r.default_ext, sizeof r.default_ext), "extension ends in its field");
    check(terminated(r.frame_program, sizeof r.frame_program), "program name ends in its field");
    // The reader hands out a record already in range, so a further clamp must leave each byte
    // alone; comparing the bytes also covers fields not checked above.
    shared::ConfigRecord again = r;
    shared::clamp_config_record(&again);
    check(memcmp(&again, &r, sizeof r) == 0, "clamping twice changes the record");

    // apply_config takes no argument and works from the shared record, so that has to be replaced
    // first.
    shared::config = r;
    shared::apply_config();
    check(shared::tab_size >= 1 && shared::tab_size <= shared::max_tab_size, "running tab size");
    check(terminated(shared::default_extension, sizeof shared::default_extension) &&
              shared::default_extension[0] == '.',
          "running extension");
    check(terminated(shared::printer_font_file, sizeof shared::printer_font_file), "printer font file");
    check(shared::english_pitch >= 14 && shared::english_pitch <= 16, "pitch");
    return 0;
}
