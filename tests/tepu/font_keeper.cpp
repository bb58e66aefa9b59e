// FONTKEEP.EXE, a test program that stands where the word processor stands: it
// reserves the three font areas, fills them with KEVO.FNT, runs TEPU.EXE with their
// addresses and the token, and ends with TEPU's exit status (200 when a program could
// not be run). The areas go to C:\BEFORE.BIN as KEVO.FNT filled them and to
// C:\AFTER.BIN as TEPU left them. With an
// argument N it first takes all free memory but N bytes, so that TEPU runs short.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dospc.h"
#include "handoff.h"

namespace {

constexpr uint32_t sizes[3] = {30752, 11776, 4096};

void write_areas(const char* path, const uint16_t segments[3])
{
    int handle = -1;
    if (dos::file_create(path, &handle) != 0) dos::exit_program(200);
    for (int i = 0; i < 3; ++i) {
        uint32_t done = 0;
        dos::file_write(handle, dos::far_ptr(segments[i], 0), sizes[i], &done);
    }
    dos::file_close(handle);
}

int run(const char* program, const char* tail)
{
    int status = 0;
    return dos::exec_program(program, tail, &status) == 0 ? status : 200;
}

}  // namespace

int main(int argc, char** argv)
{
    dos::attach(&argc, &argv);
    uint16_t segments[3];
    char tail[80] = "";
    for (int i = 0; i < 3; ++i) {
        uint16_t largest = 0;
        if (dos::mem_alloc(uint16_t((sizes[i] + 15) / 16), &segments[i], &largest) != 0) dos::exit_program(200);
        char address[12];
        std::snprintf(address, sizeof address, "%04X:0000 ", unsigned(segments[i]));
        std::strcat(tail, address);
    }
    std::strcat(tail, shared::font_handoff_token);
    if (run("Z:\\KEVO.FNT", tail) != 0) dos::exit_program(200);
    write_areas("C:\\BEFORE.BIN", segments);

    if (argc > 1) {
        const uint32_t leave = uint32_t(std::atol(argv[1]));
        for (uint32_t largest; (largest = dos::mem_largest_free()) > leave;) {
            uint16_t segment = 0, left = 0;
            uint32_t paragraphs = (largest - leave) / 16;
            if (paragraphs == 0) break;
            if (dos::mem_alloc(uint16_t(paragraphs > 0xFFFF ? 0xFFFF : paragraphs), &segment, &left) != 0) break;
        }
    }
    int status = run("Z:\\TEPU.EXE", tail);
    write_areas("C:\\AFTER.BIN", segments);
    dos::exit_program(status);
}
