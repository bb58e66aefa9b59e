// KEVO's command line: "/?" or one document name.
#pragma once

namespace kevo {

inline bool help_requested = false;       // the argument was "/?"
inline bool file_argument_given = false;  // the first argument names a document
inline bool command_line_used = true;     // cleared when started with no argument
inline char file_mask[80] = "";           // the document argument in upper case, or "*.EXT"
inline char document_name[80] = "";       // the current document, "NONAME.EXT" at first

constexpr char help_lines[] =
    "\t\t\tKEVO  2.2  for  VGA / EGA / HGC program.\n"
    "\t\t\t<F1>  :  Help           <F0>  :  Main Menu\n";

// Examines the first argument after the program's own path; the rest are ignored.
void read_command_line(int argc, char** argv);

// The names made from the default extension: "NONAME.HAN" and "*.HAN".
void set_default_document_name();
void set_default_file_mask();

}  // namespace kevo
