// Writes a print job as PDF: round pin dots at their true places on sheets of
// the job's paper, and the printer's text as real (searchable) text.
#pragma once

#include <string>

#include "printer/escp_printer.h"

namespace pc {

// The grey of the ribbon's ink (0 black, 1 paper).
constexpr double ink_gray = 0.1;

// Finds the outline fonts of the printer's text (a Korean font with Hangul
// and Hanja, and a monospaced Latin one) through fontconfig; false and a
// message naming the packages to install when there are none.
bool load_printer_fonts(std::string* error);

// Gives the fonts back (and fontconfig's and cairo's caches), when no more
// jobs will be written.
void release_printer_fonts();

// Writes the job to `path` (fonts loaded first); false and a message on failure.
bool write_job_pdf(const PrintJob& job, const std::string& path, const std::string& title, std::string* error);

}  // namespace pc
