// The PDF of the virtual printer: poppler's rendering of every bit-image
// mode matches the printer's raster cell for cell, the module printer's text
// is text in the PDF, and the job files are named and written whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "pdf_raster.h"
#include "printer/pdf_pages.h"
#include "printer/print_jobs.h"

namespace {

bool have_poppler()
{
    return std::system("pdftoppm -v >/dev/null 2>&1") == 0 && std::system("pdftotext -v >/dev/null 2>&1") == 0;
}

std::string temp_dir()
{
    char dir[] = "/tmp/vprinter-test-XXXXXX";
    return mkdtemp(dir) ? dir : "/tmp";
}

std::vector<pc::PrintJob> print(const std::string& bytes, const char* paper = "a4")
{
    std::vector<pc::PrintJob> jobs;
    pc::Paper p;
    pc::paper_by_name(paper, &p);
    pc::EscpPrinter printer;
    pc::printer_start(&printer, p, [&](pc::PrintJob&& job) { jobs.push_back(std::move(job)); });
    pc::printer_feed(&printer, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    pc::printer_end_job(&printer);
    return jobs;
}

// Three lines of columns in the mode, fed as the word processor feeds them:
// a 24-dot row and 28 units, or three 8-dot passes a unit apart; byte(i) is
// the pass's i-th data byte.
std::string lines_of(int mode, const std::function<char(int)>& byte)
{
    const bool tall = mode >= 32;
    std::string bytes = "\x1b@\r";
    for (int line = 0; line < 3; ++line) {
        for (int pass = 0; pass < (tall ? 1 : 3); ++pass) {
            const int columns = 300;
            bytes += std::string("\x1b*") + char(mode) + char(columns & 0xFF) + char(columns >> 8);
            for (int i = 0; i < columns * (tall ? 3 : 1); ++i) bytes += byte(i);
            bytes += pass < 2 && !tall ? "\x1b\x33\x01\n" : "";
        }
        bytes += tall ? "\x1b\x33\x1c\n" : "\x1b\x33\x20\n";
    }
    return bytes + "\x1b@\x1b\x33\x24";
}

std::string pattern(int mode, unsigned seed)
{
    std::mt19937 random(seed);
    return lines_of(mode, [&](int) { return char(random() & random()); });
}

// Strokes as a printer font's: a vertical bar every twelve columns, a bar
// across between them (on 24 pins every column is three bytes).
std::string strokes(int mode)
{
    const int per_column = mode >= 32 ? 3 : 1;
    return lines_of(mode, [&](int i) {
        const int column = i / per_column, part = i % per_column;
        if (column % 12 < 2) return char(0xFF);
        return per_column == 3 ? (part == 1 ? char(0x3C) : char(0)) : char(0x18);
    });
}

TEST(PdfPages, EveryModeMatchesTheRasterCellForCell)
{
    if (!have_poppler()) GTEST_SKIP() << "poppler-utils (pdftoppm) is not installed";
    const std::string dir = temp_dir();
    for (int mode : {0, 1, 2, 3, 4, 5, 6, 32, 33, 38, 39, 40}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        std::vector<pc::PrintJob> jobs = print(pattern(mode, unsigned(mode)));
        ASSERT_EQ(jobs.size(), 1u);
        const std::string pdf = dir + "/mode" + std::to_string(mode) + ".pdf";
        std::string error;
        ASSERT_TRUE(pc::write_job_pdf(jobs[0], pdf, "test", &error)) << error;
        EXPECT_EQ(vprinter_test::pdf_page_count(pdf), 1);
        const pc::PrintedPage& page = jobs[0].pages[0];
        vprinter_test::Gray whole;
        std::vector<vprinter_test::Gray> bands;
        ASSERT_TRUE(vprinter_test::rasterise_pdf(pdf, 1, page, &whole, &bands));
        EXPECT_NEAR(whole.width, page.width, 1);
        EXPECT_NEAR(whole.height, page.height, 1);
        std::string where;
        EXPECT_EQ(vprinter_test::compare_page(page, jobs[0].pin_diameter_in, pc::ink_gray, whole, bands, &where), 0)
            << where;
        if (mode == 32) {
            // The check sees one dot gone from the raster, even in the sparsest mode.
            pc::PrintedPage less = page;
            for (uint8_t& byte : less.bits)
                if (byte) {
                    byte &= uint8_t(byte - 1);
                    break;
                }
            EXPECT_GT(vprinter_test::compare_page(less, jobs[0].pin_diameter_in, pc::ink_gray, whole, bands, nullptr),
                      0);
        }
        unlink(pdf.c_str());
    }
    rmdir(dir.c_str());
}

// At a screen's resolution (100 dpi, a viewer at 100 %) the strokes are as
// dark as a fine rendering (300 dpi) shows them scaled down: overlapping dots
// must not show as the faint grey of discs smoothed one by one.
TEST(PdfPages, ScreenResolutionShowsTheInkOfTheFineRendering)
{
    if (!have_poppler()) GTEST_SKIP() << "poppler-utils (pdftoppm) is not installed";
    const std::string dir = temp_dir();
    for (int mode : {39, 40, 1, 3}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        std::vector<pc::PrintJob> jobs = print(strokes(mode));
        ASSERT_EQ(jobs.size(), 1u);
        const std::string pdf = dir + "/strokes.pdf";
        std::string error;
        ASSERT_TRUE(pc::write_job_pdf(jobs[0], pdf, "test", &error)) << error;
        // The top of the sheet, where the three lines are, in cells of 1/100 inch.
        vprinter_test::Gray screen, fine;
        ASSERT_TRUE(vprinter_test::render(pdf, 1, 100, 100, 1, 1, 0, 0, 600, 150, &screen));
        ASSERT_TRUE(vprinter_test::render(pdf, 1, 100, 100, 3, 3, 0, 0, 600, 150, &fine));
        ASSERT_EQ(screen.pixels.size(), fine.pixels.size());
        // The mean ink of the cells the fine rendering shows well inked.
        double screen_ink = 0, fine_ink = 0;
        int cells = 0;
        for (size_t i = 0; i < fine.pixels.size(); ++i)
            if (fine.pixels[i] < 128) {
                screen_ink += 255 - screen.pixels[i], fine_ink += 255 - fine.pixels[i];
                ++cells;
            }
        ASSERT_GT(cells, 1000);
        EXPECT_NEAR(screen_ink / cells, fine_ink / cells, 12) << cells << " cells";
        unlink(pdf.c_str());
    }
    rmdir(dir.c_str());
}

TEST(PdfPages, ModulePrinterTextCanBeSearched)
{
    if (!have_poppler()) GTEST_SKIP() << "poppler-utils (pdftotext) is not installed";
    // "한글 글자 찍기 KEVO" and a Hanja, in Johab, in two lines and over a page feed.
    const std::string text =
        "\xD0\x65\x8B\x69 \x8B\x69\xB8\x61 \xBF\xA2\x8B\xA1 KEVO\r\n\xE0\x31\r\n\x0c"
        "page two\r\n";
    // clang-format off
    std::vector<pc::PrintJob> jobs = print("\x1bh" + text + "\n\x1b" "e");
    // clang-format on
    ASSERT_EQ(jobs.size(), 1u);
    ASSERT_EQ(jobs[0].pages.size(), 2u);
    const std::string dir = temp_dir(), pdf = dir + "/module.pdf";
    std::string error;
    ASSERT_TRUE(pc::write_job_pdf(jobs[0], pdf, "test", &error)) << error;
    const std::string got = vprinter_test::command_output("pdftotext '" + pdf + "' -");
    EXPECT_NE(got.find("한글 글자 찍기 KEVO"), std::string::npos) << got;
    EXPECT_NE(got.find("伽"), std::string::npos) << got;
    EXPECT_NE(got.find("page two"), std::string::npos) << got;
    EXPECT_EQ(vprinter_test::pdf_page_count(pdf), 2);
    unlink(pdf.c_str());
    rmdir(dir.c_str());
}

TEST(PrintJobs, FileNamesOfLaterJobs)
{
    const std::string dir = temp_dir();
    struct Case {
        std::string target;
        int number;
        std::string name;
    } cases[] = {
        {dir + "/out.pdf", 1, dir + "/out.pdf"}, {dir + "/out.pdf", 2, dir + "/out-2.pdf"},
        {dir + "/out", 3, dir + "/out-3"},       {dir, 1, dir + "/print-001.pdf"},
        {dir + "/", 5, dir + "/print-001.pdf"},
    };
    for (const Case& c : cases) EXPECT_EQ(pc::job_pdf_name(c.target, c.number), c.name) << c.target;
    // In a directory a job never takes the name of a file already there.
    std::ofstream(dir + "/print-001.pdf") << "x";
    EXPECT_EQ(pc::job_pdf_name(dir, 2), dir + "/print-002.pdf");
    unlink((dir + "/print-001.pdf").c_str());
    rmdir(dir.c_str());
}

TEST(PrintJobs, IdlePortEndsTheJobAndStoppingEndsTheLast)
{
    if (!have_poppler()) GTEST_SKIP() << "poppler-utils (pdfinfo) is not installed";
    const std::string dir = temp_dir();
    pc::VirtualPrinterOptions options;
    pc::paper_by_name("letter", &options.paper);
    options.pdf = dir + "/job.pdf";
    options.idle_ms = 300;
    std::string error;
    const int port = pc::start_virtual_printer(options, &error);
    ASSERT_GE(port, 0) << error;
    // Two rows with no reset after them: the first job ends when the port
    // falls quiet, the second when the printer stops.
    const std::string row("\x1b*\x27\x01\x00\x80\x00\x00\x1b\x33\x1c\n", 11);
    ASSERT_EQ(write(port, row.data(), row.size()), ssize_t(row.size()));
    for (int i = 0; i < 100 && access((dir + "/job.pdf").c_str(), F_OK) != 0; ++i) usleep(20000);
    EXPECT_EQ(vprinter_test::pdf_page_count(dir + "/job.pdf"), 1) << "no PDF after the port went idle";
    ASSERT_EQ(write(port, row.data(), row.size()), ssize_t(row.size()));
    close(port);
    pc::stop_virtual_printer();
    EXPECT_EQ(vprinter_test::pdf_page_count(dir + "/job-2.pdf"), 1) << "the last job was not written";
    EXPECT_NE(vprinter_test::command_output("pdfinfo '" + dir + "/job-2.pdf'").find("612 x 792"), std::string::npos);
    unlink((dir + "/job.pdf").c_str());
    unlink((dir + "/job-2.pdf").c_str());
    rmdir(dir.c_str());
}

// The fonts go back once the tests are done, as when the PC stops.
struct FontRelease : testing::Environment {
    void TearDown() override { pc::release_printer_fonts(); }
};
const testing::Environment* const font_release = testing::AddGlobalTestEnvironment(new FontRelease);

}  // namespace
