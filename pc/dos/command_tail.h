// The DOS command tail split into arguments as a DOS C runtime splits it.
#pragma once

#include <string>
#include <vector>

namespace pc {

// Arguments are separated by spaces and tabs; double quotes group spaces into
// an argument and are removed; 2n backslashes before a quote give n
// backslashes, 2n+1 give n and a literal quote; other backslashes stay.
std::vector<std::string> split_command_tail(const char* tail);

// The command tail for host arguments (dospc's "DOS arguments"): joined with
// spaces, an argument with a space or tab put in double quotes.
std::string join_command_tail(int count, char** args);

}  // namespace pc
