// Renders a captured ESC/P bit-image stream as a PNG page to look at:
//   escp_page IN.prn OUT.png [24]
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "escp_stream.h"

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: escp_page IN.prn OUT.png [24]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::vector<printing_test::Command> commands;
    std::string error;
    if (!printing_test::parse_escp(bytes.str(), &commands, &error)) {
        std::fprintf(stderr, "escp_page: %s\n", error.c_str());
        return 1;
    }
    const bool twenty_four = argc > 3 && std::string(argv[3]) == "24";
    return printing_test::write_png(printing_test::print_page(commands, twenty_four), argv[2]) ? 0 : 1;
}
