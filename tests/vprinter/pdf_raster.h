// Checks a PDF page of the virtual printer against the printer's own raster:
// poppler rasterises the page at the printer's dot resolution, and every cell
// of that grid must show as much ink as the pins' discs of the raster's dots
// cover of it.
#pragma once

#include <string>
#include <vector>

#include "printer/escp_printer.h"

namespace vprinter_test {

struct Gray {
    int x0 = 0, y0 = 0;  // the first cell's place on the sheet
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
};

// pdftoppm's grey rendering of a part of the page at the grid of dpi_x by
// dpi_y, from cell (x0, y0) on, w by h cells: rendered with square pixels,
// kx by ky to a cell, each cell the mean of its pixels.
bool render(const std::string& pdf, int page, int dpi_x, int dpi_y, int kx, int ky, int x0, int y0, int w, int h,
            Gray* out);

// Page `page_number` (from 1) of the PDF through pdftoppm (grey,
// anti-aliased) at the printer's grid of `page`: `whole` the sheet, and
// `bands` of the part that holds the raster's dots, each cell the mean of a
// finer rendering; false when pdftoppm fails (or is missing).
bool rasterise_pdf(const std::string& pdf, int page_number, const pc::PrintedPage& page, Gray* whole,
                   std::vector<Gray>* bands);

// The cells where ink and the raster's dots disagree: in the bands by more
// than a fifth of the cell, elsewhere any ink away from the dots; `first`
// names the first. ink_gray: the ink's grey level (0 black).
long compare_page(const pc::PrintedPage& page, double pin_diameter_in, double ink_gray, const Gray& whole,
                  const std::vector<Gray>& bands, std::string* first);

// The pages of a PDF by pdfinfo ("Pages:"), -1 when it cannot be read.
int pdf_page_count(const std::string& pdf);

// The output of a command (run by the shell).
std::string command_output(const std::string& command);

}  // namespace vprinter_test
