#include "command_line.h"

#include <cctype>
#include <cstring>

#include "files/document_name.h"

namespace kevo {

void read_command_line(int argc, char** argv)
{
    if (argc < 2) {
        command_line_used = false;
        return;
    }
    const char* argument = argv[1];
    if (std::strcmp(argument, "/?") == 0) {
        help_requested = true;
        return;
    }
    file_argument_given = true;
    // A longer name is cut to the 79 characters the mask holds.
    size_t i = 0;
    for (; argument[i] != '\0' && i < sizeof file_mask - 1; ++i)
        file_mask[i] = char(std::toupper(static_cast<unsigned char>(argument[i])));
    file_mask[i] = '\0';
}

}  // namespace kevo
