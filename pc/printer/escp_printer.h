// The virtual dot-matrix printer: reads the ESC/P byte stream of the printer
// port and lays its dots and characters on sheets of a real paper size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pc {

// Positions on the paper: horizontally in 1/720 inch, vertically in 1/1080
// inch, so that every density and feed unit of the printer is a whole step.
constexpr int fine_x_per_inch = 720;
constexpr int fine_y_per_inch = 1080;

struct Paper {
    const char* name;
    int width;                           // 1/720 inch
    int height;                          // 1/1080 inch
    int left;                            // print position 0 from the left edge, 1/720 inch
    int top;                             // top of form below the top edge, 1/1080 inch
    int right;                           // nothing is printed in this strip at the right edge, 1/720 inch
    double width_points, height_points;  // the exact size, for the PDF page
};

// a4, letter or fanfold (8.5 x 11 in continuous paper); false for another name.
bool paper_by_name(const std::string& name, Paper* paper);

enum class PrinterModel { undecided, nine_pin, twenty_four_pin, module };

// One character of printer text, set in the printer's outline font.
struct PrintedChar {
    int x, y;   // the left of its cell and the top of the line, in fine units
    bool wide;  // a two-column Hangul/Hanja/symbol character
    std::string utf8;
};

// A sheet: the dots at the printer's resolution (dpi_x by dpi_y), one bit a
// dot, rows from the top edge of the paper, and the characters.
struct PrintedPage {
    int dpi_x = 0, dpi_y = 0;   // 0 while the sheet holds no dot
    int width = 0, height = 0;  // dots
    std::vector<uint8_t> bits;  // row-major, (width + 7) / 8 bytes a row, bit 7 leftmost
    std::vector<PrintedChar> text;
    bool dot(int x, int y) const
    {
        return dpi_x && x >= 0 && y >= 0 && x < width && y < height &&
               (bits[size_t(y) * size_t((width + 7) / 8) + size_t(x / 8)] >> (7 - x % 8) & 1);
    }
};

struct PrintJob {
    Paper paper;
    PrinterModel model = PrinterModel::undecided;
    double pin_diameter_in = 0;  // the diameter of one printed dot
    std::vector<PrintedPage> pages;
};

// Horizontal density of an ESC * mode; 0 for a mode the printer lacks.
int bit_image_dpi(int mode);

struct EscpPrinter {
    Paper paper;
    std::function<void(PrintJob&&)> job_done;  // called with each finished job

    // Parser state: the command being read.
    std::vector<uint8_t> command;
    size_t command_needs = 0;  // bytes the command has in all, once known
    // Print state.
    PrintJob job;
    bool job_started = false;  // paper moved or something printed since the last job
    size_t page = 0;           // the sheet under the head
    int x = 0;                 // from the left margin, fine units
    int y = 0;                 // from the top of form, fine units
    int line_spacing = 180;    // fine units (1/6 inch after a reset)
    bool hangul = false;       // between ESC h and ESC e: two-byte characters are Johab
    uint8_t lead = 0;          // the first byte of a two-byte character
    unsigned errors = 0;       // unknown commands and undecodable characters
};

void printer_start(EscpPrinter* p, const Paper& paper, std::function<void(PrintJob&&)> job_done);
void printer_feed(EscpPrinter* p, const uint8_t* bytes, size_t n);
// Ends the job on the paper, if anything was printed (the printer went idle,
// or the PC stops): its pages go to job_done.
void printer_end_job(EscpPrinter* p);

}  // namespace pc
