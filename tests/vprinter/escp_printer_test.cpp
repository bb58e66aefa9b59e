// The virtual printer's reading of ESC/P: where the dots of every bit-image
// mode land, the feeds, the paper, where jobs end, the module printer's text,
// and bad input.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "printer/escp_printer.h"

namespace {

using pc::PrintJob;

// The printer's callback keeps a pointer to this struct, so a Printout must stay where it is once
// printing has started.
struct Printout {
    std::vector<PrintJob> jobs;
    pc::EscpPrinter printer;
};

// Prints `bytes` on the paper and ends the last job, as the idle port does.
void print(Printout* run, const std::string& bytes, const char* paper = "a4")
{
    pc::Paper p;
    // A failed check returns from print alone; the test that called it goes on, with no jobs in
    // the list.
    ASSERT_TRUE(pc::paper_by_name(paper, &p));
    pc::printer_start(&run->printer, p, [run](PrintJob&& job) { run->jobs.push_back(std::move(job)); });
    pc::printer_feed(&run->printer, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    // Bytes that end without a reset or ESC e leave their job open, and this call hands it over.
    pc::printer_end_job(&run->printer);
}

// Lists the dots from top to bottom and, within a line, from left to right. Expected lists must be
// in the same order, and the first entry is a dot of the topmost printed line.
std::vector<std::pair<int, int>> dots(const pc::PrintedPage& page)
{
    std::vector<std::pair<int, int>> found;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.dot(x, y)) found.emplace_back(x, y);
    return found;
}

// Builds ESC *, the mode, the column count with its low byte first, then the data. Modes from 32
// up take three bytes a column, so nine bytes in mode 39 give the count 03 00. Data for those
// modes must be a multiple of three bytes, or the remainder would follow the row as ordinary
// input.
std::string row(int mode, const std::string& data)
{
    const size_t columns = data.size() / (mode >= 32 ? 3 : 1);
    return std::string("\x1b*") + char(mode) + char(columns & 0xFF) + char(columns >> 8) + data;
}

std::string repeat(const std::string& s, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) out += s;
    return out;
}

// The first dot's cell on A4: 1/4 inch from the left edge, 0.4 inch from the top.
int left_cell(int dpi) { return 180 * dpi / 720; }
// Integer division drops the fraction: at 216 dpi the top is 432 * 216 / 1080 = 86.4, cell 86, and
// at 180 dpi it is exactly 72. In the same way left_cell gives 22 for 22.5 at 90 dpi.
int top_cell(int dpi_y) { return 432 * dpi_y / 1080; }

TEST(BitImage, EveryModeAtItsDensity)
{
    // The 8-dot modes have pins three cells apart on the 216 dpi grid, so the eighth pin lies 7 *
    // 3 = 21 cells below the first. The 24-dot modes have one pin per cell at 180 dpi, which puts
    // the last one 23 cells down.
    struct Case {
        int mode, dpi, dpi_y, last_pin;  // last_pin: cells from the top pin to the bottom one
    } cases[] = {{0, 60, 216, 21},   {1, 120, 216, 21}, {2, 120, 216, 21},  {3, 240, 216, 21},
                 {4, 80, 216, 21},   {5, 72, 216, 21},  {6, 90, 216, 21},   {32, 60, 180, 23},
                 {33, 120, 180, 23}, {38, 90, 180, 23}, {39, 180, 180, 23}, {40, 360, 180, 23}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        // Column 0 fires the top pin, column 1 the bottom pin.
        const std::string data = c.mode >= 32 ? std::string("\x80\0\0\0\0\x01", 6) : std::string("\x80\x01", 2);
        Printout run;
        print(&run, "\x1b@\r" + row(c.mode, data));
        ASSERT_EQ(run.jobs.size(), 1u);
        ASSERT_EQ(run.jobs[0].pages.size(), 1u);
        const pc::PrintedPage& page = run.jobs[0].pages[0];
        EXPECT_EQ(page.dpi_x, c.dpi);
        EXPECT_EQ(page.dpi_y, c.dpi_y);
        const int x = left_cell(c.dpi), y = top_cell(c.dpi_y);
        const std::vector<std::pair<int, int>> want = {{x, y}, {x + 1, y + c.last_pin}};
        EXPECT_EQ(dots(page), want);
    }
}

// Three neighbouring columns fire the same pin. Mode 3 loses the middle dot and keeps x and x + 2,
// while mode 39 prints all three. The rule works per pin: the density test's two columns fire
// different pins, and both show in mode 3 too.
TEST(BitImage, HighSpeedModesSkipTheSecondOfNeighbouringDots)
{
    for (int mode : {3, 39}) {
        Printout run;
        const std::string column = mode >= 32 ? std::string("\x80\0\0", 3) : std::string("\x80", 1);
        print(&run, row(mode, column + column + column));
        const int x = left_cell(pc::bit_image_dpi(mode)), y = top_cell(mode >= 32 ? 180 : 216);
        std::vector<std::pair<int, int>> want = {{x, y}, {x + 2, y}};
        // The middle dot goes between the other two to match the left-to-right order of dots.
        if (mode == 39) want.insert(want.begin() + 1, {x + 1, y});
        EXPECT_EQ(dots(run.jobs[0].pages[0]), want) << "mode " << mode;
    }
}

TEST(BitImage, FeedsInEachPrintersUnit)
{
    // The lengths are explicit because the zero bytes would otherwise end the string early. In the
    // commands below, 3, A and 2 are written as hex escapes, since "\x1b3" would be read as one
    // overlong escape.
    const std::string pin24("\x80\0\0", 3), pin8("\x80", 1);
    struct Case {
        const char* what;
        std::string between;
        // The distances are in cells of the row's own grid, so ESC 3 counts 1/180 inch after a
        // 24-dot row and 1/216 inch after an 8-dot one. ESC A 12 is 12/60 inch, or 36 cells at 180
        // dpi. A line feed also returns to the left edge, but ESC J does not, so the next row
        // starts one column on.
        int mode, down, right;  // cells from the first dot to the second
    } cases[] = {
        {"24-pin ESC 3 28 LF", "\x1b\x33\x1c\n", 39, 28, 0},
        {"9-pin ESC 3 32 LF", "\x1b\x33\x20\n", 1, 32, 0},
        {"9-pin pass feed ESC 3 1 LF", "\x1b\x33\x01\n", 1, 1, 0},
        {"ESC J keeps the column", "\x1bJ\x18", 39, 24, 1},
        {"24-pin ESC A 12 (1/60 inch)", "\x1b\x41\x0c\n", 39, 36, 0},
        {"ESC 2: 1/6 inch", "\x1b\x32\n", 39, 30, 0},
        {"CR alone", "\r", 39, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string& data = c.mode >= 32 ? pin24 : pin8;
        Printout run;
        print(&run, row(c.mode, data) + c.between + row(c.mode, data));
        const int x = left_cell(pc::bit_image_dpi(c.mode)), y = top_cell(c.mode >= 32 ? 180 : 216);
        std::vector<std::pair<int, int>> want = {{x, y}, {x + c.right, y + c.down}};
        // After a lone CR the second row strikes the same cell, so only one dot can be found.
        if (c.down == 0 && c.right == 0) want.pop_back();
        EXPECT_EQ(dots(run.jobs[0].pages[0]), want);
    }
}

TEST(Paper, SizesAndWhatRunsPastTheBottom)
{
    struct Case {
        const char* paper;
        int width, height;  // dots at 180 dpi
        // On A4 the first row is at 72 and the feeds add 12 * 180 = 2160, making 2232; less the
        // sheet's 297 mm, 2104.72 dots, that leaves 127. On the 1980-dot sheets, 186 means a first
        // row at dot 6, so top_cell holds for A4 only.
        int next_row;       // the second row's dot row on the next sheet
    } cases[] = {{"a4", 1488, 2104, 127}, {"letter", 1530, 1980, 186}, {"fanfold", 1530, 1980, 186}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        // A row, then 12 inches of feed without a form feed: the paper goes on
        // to the next sheet, where the second row lands.
        std::string feeds;
        for (int i = 0; i < 12; ++i) feeds += "\x1b\x33\xb4\n";
        Printout run;
        print(&run, row(39, std::string("\x80\0\0", 3)) + feeds + row(39, std::string("\x80\0\0", 3)), c.paper);
        ASSERT_EQ(run.jobs.size(), 1u);
        ASSERT_EQ(run.jobs[0].pages.size(), 2u);
        const pc::PrintedPage& first = run.jobs[0].pages[0];
        EXPECT_EQ(first.width, c.width);
        EXPECT_EQ(first.height, c.height);
        EXPECT_EQ(dots(run.jobs[0].pages[1])[0].second, c.next_row);
    }
}

TEST(Jobs, WhereAJobEnds)
{
    const std::string r = row(39, std::string("\x80\0\0", 3));
    // Both strings start with ESC @, which closes a job that has printed something. Between two
    // prints they come back to back, and the second one finds nothing to close, so no empty job
    // appears.
    const std::string init = "\x1b@\r", reset = "\x1b@\x1b\x33\x24";
    struct Case {
        const char* what;
        std::string bytes;
        // The runaway case prints 1 + 300 = 301 sheets, which split into 250 and 51. A row of zero
        // columns still counts as printing, which is why the empty print yields a sheet.
        std::vector<size_t> pages;  // of each job
    } cases[] = {
        {"two prints, one job each", init + r + "\n" + reset + init + r + "\n" + reset, {1, 1}},
        {"a full page's form feed makes no blank sheet", init + r + "\x0c" + reset, {1}},
        {"two form feeds leave a blank sheet between", init + r + "\x0c\x0c" + r + reset, {3}},
        {"a reset with nothing printed is no job", reset + init + reset, {}},
        {"an empty print is one blank sheet", init + row(39, "") + "\x1b\x33\x1c\n" + reset, {1}},
        // clang-format off
        {"the module printer's text ends at ESC e", "\x1bhAB\n\x1b" "e" "\x1bhC\n\x1b" "e", {1, 1}},
        // clang-format on
        {"the last job ends when the port is idle", init + r, {1}},
        {"a runaway print goes on in a new job after 250 sheets", r + repeat("\x0c" + r, 300), {250, 51}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Printout run;
        print(&run, c.bytes);
        std::vector<size_t> pages;
        for (const PrintJob& job : run.jobs) pages.push_back(job.pages.size());
        EXPECT_EQ(pages, c.pages);
    }
}

// The closing "e" is a separate literal because e is a hex digit and would otherwise be taken into
// the \x1b escape.
TEST(ModuleText, JohabCharactersInTheirCells)
{
    // 한 (D0 65) 글 (8B 69), a space, A; then B on the next line.
    Printout run;
    // clang-format off
    print(&run, "\x1bh\xD0\x65\x8B\x69 A\r\nB\n\x1b" "e");
    // clang-format on
    ASSERT_EQ(run.jobs.size(), 1u);
    EXPECT_EQ(run.jobs[0].model, pc::PrinterModel::module);
    const std::vector<pc::PrintedChar>& text = run.jobs[0].pages[0].text;
    ASSERT_EQ(text.size(), 4u);
    // x is in 1/720 inch and y in 1/1080 inch. A wide character advances 144 and a narrow one 72,
    // so A stands at 324 + 144 + 72 = 540. The space moves the position but leaves no entry, hence
    // four characters. The line feed adds 180, or 1/6 inch.
    struct Want {
        const char* utf8;
        int x, y;
        bool wide;
    } want[] = {{"한", 180, 432, true}, {"글", 324, 432, true}, {"A", 540, 432, false}, {"B", 180, 612, false}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(text[i].utf8, want[i].utf8);
        EXPECT_EQ(text[i].x, want[i].x) << want[i].utf8;
        EXPECT_EQ(text[i].y, want[i].y) << want[i].utf8;
        EXPECT_EQ(text[i].wide, want[i].wide) << want[i].utf8;
    }
}

TEST(BadInput, PrintsWhatItCanAndGoesOn)
{
    const std::string r = row(39, std::string("\x80\0\0", 3));
    // The count is sent low byte first: 0xB8 + 0x0B * 256 = 3000.
    std::string wide_row = "\x1b*\x27\xb8\x0b";  // 3000 columns, the top pin each
    for (int i = 0; i < 3000; ++i) wide_row += std::string("\x80\0\0", 3);
    struct Case {
        const char* what;
        std::string bytes;
        // Each input holds a good row with one dot, so the count shows that reading recovered
        // after the bad part, or before it was cut off.
        size_t dots;
    } cases[] = {
        {"a bit-image header cut short at the end", r + "\x1b*\x27\x05", 1},
        {"an unknown escape before a row", std::string("\x1b\x99", 2) + r, 1},
        {"an unknown bit-image mode is skipped with its data", row(35, std::string(9, '\xff')) + "\r" + r, 1},
        // 8.27 - 0.25 - 0.1 inch of the A4 sheet at 180 dpi: 1426 columns.
        {"columns past the paper's edge", wide_row + "\n" + r, 1426 + 1},
        // clang-format off
        {"a cut Johab character", "\x1bh\xD0\n\x1b" "e" + r, 1},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Printout run;
        print(&run, c.bytes);
        // Dots are summed over all jobs and pages, because ESC e ends a job and the good row may
        // land in a later one.
        size_t found = 0;
        for (const PrintJob& job : run.jobs)
            for (const pc::PrintedPage& page : job.pages) found += dots(page).size();
        EXPECT_EQ(found, c.dots);
    }
}

TEST(BadInput, RandomBytesNeverHang)
{
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < 200; ++round) {
        std::string bytes(4096, '\0');
        // About a quarter of the bytes come from the six listed, with ESC there twice, so that
        // commands, feeds and text mode turn up far more often than in uniform noise.
        for (char& b : bytes) b = char(random() % 4 == 0 ? "\x1b*\n\x0c\x1bh"[random() % 6] : random());
        Printout run;
        print(&run, bytes);
        for (const PrintJob& job : run.jobs) EXPECT_GE(job.pages.size(), 1u);
    }
    // The limit is for all 200 rounds of 4096 bytes together.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

}  // namespace
