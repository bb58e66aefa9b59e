// The active document's name, and what the command line asked to load:
// the name the first load proposes, once.
#pragma once

#include "buffer/text_buffer.h"

namespace kevo {

inline bool command_line_used = true;  // cleared when started with no argument, or once the first load used it
inline char file_mask[80] = "";        // the document argument in upper case, or "*.EXT"
// The active window's document, "NONAME.EXT" at first.
inline char (&document_name)[80] = active_window.document_name;

// The names made from the default extension: "NONAME.HAN" and "*.HAN".
void set_default_document_name();
void set_default_file_mask();

}  // namespace kevo
