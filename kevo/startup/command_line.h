// KEVO's command line: "/?" or one document name.
#pragma once

namespace kevo {

inline bool help_requested = false;       // the argument was "/?"
inline bool file_argument_given = false;  // the first argument names a document

constexpr char help_lines[] =
    "\t\t\tKEVO  2.2  for  VGA / EGA / HGC program.\n"
    "\t\t\t<F1>  :  Help           <F0>  :  Main Menu\n";

// Examines the first argument after the program's own path; the rest are ignored.
// A document argument becomes file_mask; no argument clears command_line_used.
void read_command_line(int argc, char** argv);

}  // namespace kevo
