// The ESC/P page renderer of the print tests on any printer stream, printed
// as an 8-pin and as a 24-pin page: a stream is read or refused, and the page
// of what was read has every row as wide as the widest bit-image row.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "printing/escp_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<printing_test::Command> commands;
    std::string error;
    if (!printing_test::parse_escp(bytes, &commands, &error) && error.empty()) abort();
    // Pages grow with each feed; keep a page to a few million dots.
    size_t feeds = 0, width = 1;
    for (const auto& c : commands) {
        feeds += c.kind == printing_test::Command::line_feed   ? 255
                 : c.kind == printing_test::Command::form_feed ? 48
                                                               : 0;
        if (c.kind == printing_test::Command::bit_image && c.columns > width) width = c.columns;
    }
    if ((feeds + 80) * width > (size_t(4) << 20)) return 0;
    for (bool pins24 : {false, true}) {
        auto page = printing_test::print_page(commands, pins24);
        for (const auto& row : page)
            if (row.size() != width) {
                fprintf(stderr, "escp_page: a row of %zu dots on a page %zu wide\n", row.size(), width);
                abort();
            }
    }
    return 0;
}
