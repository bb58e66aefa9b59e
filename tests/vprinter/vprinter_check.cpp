// Prints a captured printer stream on the virtual printer and checks a PDF
// of it page by page against the printer's raster:
//   vprinter_check STREAM.prn OUT.pdf a4|letter|fanfold
// Says "pages N WIDTHxHEIGHT" for the first job and ends with 0 when every
// dot matches, 1 (and where) when not.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pdf_raster.h"
#include "printer/pdf_pages.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: vprinter_check STREAM.prn OUT.pdf a4|letter|fanfold\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    pc::Paper paper;
    if (!pc::paper_by_name(argv[3], &paper)) return 2;
    std::vector<pc::PrintJob> jobs;
    pc::EscpPrinter printer;
    pc::printer_start(&printer, paper, [&](pc::PrintJob&& job) { jobs.push_back(std::move(job)); });
    pc::printer_feed(&printer, bytes.data(), bytes.size());
    pc::printer_end_job(&printer);
    if (jobs.empty()) {
        std::fprintf(stderr, "vprinter_check: the stream prints nothing\n");
        return 1;
    }
    const pc::PrintJob& job = jobs[0];
    const int pages = vprinter_test::pdf_page_count(argv[2]);
    std::printf("pages %d\n", pages);
    if (pages != int(job.pages.size())) {
        std::fprintf(stderr, "vprinter_check: the PDF has %d pages, the printer printed %zu\n", pages,
                     job.pages.size());
        return 1;
    }
    int status = 0;
    for (size_t i = 0; i < job.pages.size() && !status; ++i) {
        const pc::PrintedPage& page = job.pages[i];
        if (!page.dpi_x) continue;
        vprinter_test::Gray whole;
        std::vector<vprinter_test::Gray> bands;
        if (!vprinter_test::rasterise_pdf(argv[2], int(i + 1), page, &whole, &bands)) {
            std::fprintf(stderr, "vprinter_check: pdftoppm cannot read page %zu\n", i + 1);
            status = 1;
            break;
        }
        std::string where;
        const long wrong = vprinter_test::compare_page(page, job.pin_diameter_in, pc::ink_gray, whole, bands, &where);
        std::printf("page %zu: %dx%d dots at %dx%d dpi, %ld cells differ\n", i + 1, whole.width, whole.height,
                    page.dpi_x, page.dpi_y, wrong);
        if (wrong) {
            std::fprintf(stderr, "vprinter_check: page %zu: %s\n", i + 1, where.c_str());
            status = 1;
        }
    }
    return status;
}
