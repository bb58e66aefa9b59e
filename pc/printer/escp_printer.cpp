#include "printer/escp_printer.h"

#include <iconv.h>

#include <cstring>

#include "text/cp437.h"

namespace pc {

namespace {

constexpr int cell = fine_x_per_inch / 10;  // 10 characters an inch
constexpr int default_spacing = fine_y_per_inch / 6;
// A longer job goes on in a new one, so that a runaway stream cannot fill memory.
constexpr size_t max_sheets = 250;

struct ModeDensity {
    int mode, dpi;
};
// clang-format off
constexpr ModeDensity densities[] = {
    {0, 60}, {1, 120}, {2, 120}, {3, 240}, {4, 80}, {5, 72}, {6, 90}, {7, 144},
    {32, 60}, {33, 120}, {38, 90}, {39, 180}, {40, 360}};
// clang-format on

// The high-speed modes cannot fire one pin in two neighbouring columns.
bool skips_neighbours(int mode) { return mode == 2 || mode == 3 || mode == 40; }

// One ESC/P feed unit (ESC 3, ESC J) in fine units: 1/180 inch on the 24-pin
// printer, 1/216 inch on the 9-pin and the module printer.
int feed_unit(const EscpPrinter& p) { return p.job.model == PrinterModel::twenty_four_pin ? 6 : 5; }

// Commands of one parameter byte that change only the type style.
bool style_command(uint8_t op) { return op && std::strchr("!-WxklQRUptwS", op) != nullptr; }

void start_job(EscpPrinter* p) { p->job_started = true; }

PrintedPage& sheet(EscpPrinter* p, size_t index)
{
    if (p->job.pages.size() <= index) p->job.pages.resize(index + 1);
    return p->job.pages[index];
}

// Paper position of the head: the sheet and the fine row below its top edge;
// what runs past the bottom of a sheet goes on at the top of the next.
void on_paper(const EscpPrinter& p, int y_from_form, size_t* page, int* y)
{
    size_t index = p.page;
    long abs_y = long(p.paper.top) + y_from_form;
    while (abs_y >= p.paper.height) {
        abs_y -= p.paper.height;
        index++;
    }
    *page = index;
    *y = int(abs_y);
}

void next_sheet(EscpPrinter* p)
{
    if (++p->page >= max_sheets) printer_end_job(p);
}

void advance(EscpPrinter* p, int fine)
{
    p->y += fine;
    while (p->paper.top + p->y >= p->paper.height) {
        p->y -= p->paper.height;
        next_sheet(p);
    }
}

void put_dot(EscpPrinter* p, int x_from_margin, int y_from_form, int dpi_x, int dpi_y)
{
    int abs_x = p->paper.left + x_from_margin;
    if (abs_x >= p->paper.width - p->paper.right) return;
    size_t index;
    int abs_y;
    on_paper(*p, y_from_form, &index, &abs_y);
    PrintedPage& page = sheet(p, index);
    if (!page.dpi_x) {
        page.dpi_x = dpi_x;
        page.dpi_y = dpi_y;
        page.width = int(long(p->paper.width) * dpi_x / fine_x_per_inch);
        page.height = int(long(p->paper.height) * dpi_y / fine_y_per_inch);
        page.bits.assign(size_t((page.width + 7) / 8) * size_t(page.height), 0);
    }
    int px = int(long(abs_x) * page.dpi_x / fine_x_per_inch);
    int py = int(long(abs_y) * page.dpi_y / fine_y_per_inch);
    if (px >= page.width || py >= page.height) return;
    page.bits[size_t(py) * size_t((page.width + 7) / 8) + size_t(px / 8)] |= uint8_t(0x80 >> (px % 8));
}

// ESC * (and ESC K/L/Y/Z): `columns` of 8 dots (one byte) or 24 dots (three).
void bit_image(EscpPrinter* p, int mode, const uint8_t* data, int columns)
{
    start_job(p);
    const bool tall = mode >= 32;
    if (p->job.model == PrinterModel::undecided)
        p->job.model = tall ? PrinterModel::twenty_four_pin : PrinterModel::nine_pin;
    const int dpi = bit_image_dpi(mode);
    if (!dpi) {
        p->errors++;
        return;
    }
    const int unit = feed_unit(*p);
    const int pin_pitch = tall ? unit : 3 * unit;
    const int pins = tall ? 24 : 8;
    const int step = fine_x_per_inch / dpi;
    const int dpi_y = fine_y_per_inch / unit;
    bool fired[24] = {};
    for (int c = 0; c < columns; ++c) {
        for (int k = 0; k < pins; ++k) {
            const uint8_t byte = tall ? data[3 * c + k / 8] : data[c];
            const bool on = byte >> (7 - k % 8) & 1;
            const bool dropped = on && fired[k] && skips_neighbours(mode);
            if (on && !dropped) put_dot(p, p->x + c * step, p->y + k * pin_pitch, dpi, dpi_y);
            fired[k] = on && !dropped;
        }
    }
    p->x += columns * step;
}

// The character in UTF-8 of a Johab pair; empty when it has none. The word
// processor's own box characters, D4 and a code page 437 byte, print as boxes.
std::string johab_char(uint8_t lead, uint8_t trail)
{
    if (lead == 0xD4 && trail >= 0x80) {
        char box[4];
        return std::string(box, cp437_to_utf8(trail, box));
    }
    // One converter a thread, closed when the thread ends.
    struct Converter {
        iconv_t cd = iconv_open("UTF-8", "JOHAB");
        ~Converter()
        {
            if (cd != iconv_t(-1)) iconv_close(cd);
        }
    };
    static thread_local Converter converter;
    const iconv_t cd = converter.cd;
    if (cd == iconv_t(-1)) return {};
    char in[2] = {char(lead), char(trail)};
    char out[8];
    char* ip = in;
    char* op = out;
    size_t il = 2, ol = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1) || il) return {};
    return std::string(out, size_t(op - out));
}

void put_char(EscpPrinter* p, std::string utf8, bool wide)
{
    start_job(p);
    const int width = wide ? 2 * cell : cell;
    const int abs_x = p->paper.left + p->x;
    p->x += width;
    if (utf8.empty()) {
        p->errors++;
        return;
    }
    if (abs_x + width > p->paper.width - p->paper.right) return;
    size_t index;
    int abs_y;
    on_paper(*p, p->y, &index, &abs_y);
    sheet(p, index).text.push_back(PrintedChar{abs_x, abs_y, wide, std::move(utf8)});
}

void text_byte(EscpPrinter* p, uint8_t b)
{
    if (p->lead) {
        const uint8_t lead = p->lead;
        p->lead = 0;
        put_char(p, johab_char(lead, b), true);
        return;
    }
    if (p->hangul && b >= 0x84 && b != 0xFF) {
        p->lead = b;
        return;
    }
    if (b == ' ')
        p->x += cell;
    else if (b < 0x7F)
        put_char(p, std::string(1, char(b)), false);
    else
        put_char(p, {}, false);  // a character of no code page here: a blank cell
}

void reset(EscpPrinter* p)
{
    if (p->job_started) printer_end_job(p);
    p->line_spacing = default_spacing;
    p->hangul = false;
    p->lead = 0;
    p->x = 0;
}

void control(EscpPrinter* p, uint8_t b)
{
    switch (b) {
    case 0x0D: p->x = 0; break;
    case 0x0A:
        start_job(p);
        p->x = 0;
        advance(p, p->line_spacing);
        break;
    case 0x0C:
        start_job(p);
        p->x = 0;
        p->y = 0;
        next_sheet(p);
        break;
    case 0x09: p->x = (p->x / (8 * cell) + 1) * 8 * cell; break;
    case 0x08: p->x = p->x >= cell ? p->x - cell : 0; break;
    default: break;  // the other control codes change nothing on the paper
    }
}

// The length of the command in `p->command` once its header is in; 0 while
// more header bytes are needed.
size_t command_length(const EscpPrinter& p)
{
    const std::vector<uint8_t>& c = p.command;
    if (c.size() < 2) return 0;
    const uint8_t op = c[1];
    if (op == '*') {
        if (c.size() < 5) return 0;
        return 5 + size_t(c[3] | c[4] << 8) * (c[2] >= 32 ? 3 : 1);
    }
    if (op == 'K' || op == 'L' || op == 'Y' || op == 'Z') {
        if (c.size() < 4) return 0;
        return 4 + size_t(c[2] | c[3] << 8);
    }
    if (op == '3' || op == 'A' || op == 'J' || style_command(op)) return 3;
    return 2;
}

void run_command(EscpPrinter* p)
{
    const std::vector<uint8_t>& c = p->command;
    const uint8_t op = c[1];
    switch (op) {
    case '@': reset(p); break;
    case '3': p->line_spacing = c[2] * feed_unit(*p); break;
    case 'A': p->line_spacing = c[2] * (p->job.model == PrinterModel::twenty_four_pin ? 18 : 15); break;
    case '2': p->line_spacing = default_spacing; break;
    case '0': p->line_spacing = fine_y_per_inch / 8; break;
    case 'J':
        start_job(p);
        advance(p, c[2] * feed_unit(*p));
        break;
    case '*': bit_image(p, c[2], c.data() + 5, c[3] | c[4] << 8); break;
    case 'K': bit_image(p, 0, c.data() + 4, c[2] | c[3] << 8); break;
    case 'L': bit_image(p, 1, c.data() + 4, c[2] | c[3] << 8); break;
    case 'Y': bit_image(p, 2, c.data() + 4, c[2] | c[3] << 8); break;
    case 'Z': bit_image(p, 3, c.data() + 4, c[2] | c[3] << 8); break;
    case 'h':
        p->hangul = true;
        if (p->job.model == PrinterModel::undecided) p->job.model = PrinterModel::module;
        break;
    case 'e':
        p->hangul = false;
        p->lead = 0;
        // The module printer's text ends here: so does the job.
        if (p->job_started) printer_end_job(p);
        break;
    default:
        if (!style_command(op)) p->errors++;
        break;
    }
}

}  // namespace

bool paper_by_name(const std::string& name, Paper* paper)
{
    // A4 210 x 297 mm; letter and fanfold 8.5 x 11 in. The top of form sits
    // so that the longest page the word processor feeds (10.9 in) fits.
    if (name == "a4")
        *paper = {"a4", 5953, 12628, 180, 432, 72, 210 / 25.4 * 72, 297 / 25.4 * 72};
    else if (name == "letter")
        *paper = {"letter", 6120, 11880, 180, 36, 72, 612, 792};
    else if (name == "fanfold")
        *paper = {"fanfold", 6120, 11880, 180, 36, 72, 612, 792};
    else
        return false;
    return true;
}

int bit_image_dpi(int mode)
{
    for (const ModeDensity& d : densities)
        if (d.mode == mode) return d.dpi;
    return 0;
}

void printer_start(EscpPrinter* p, const Paper& paper, std::function<void(PrintJob&&)> job_done)
{
    *p = EscpPrinter{};
    p->paper = paper;
    p->job.paper = paper;
    p->job_done = std::move(job_done);
}

void printer_feed(EscpPrinter* p, const uint8_t* bytes, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        const uint8_t b = bytes[i];
        if (p->command.empty()) {
            // Johab trail bytes are never control codes: one here cuts the character.
            if (b < 0x20 && p->lead) {
                p->lead = 0;
                p->errors++;
            }
            if (b == 0x1B)
                p->command.push_back(b);
            else if (b < 0x20)
                control(p, b);
            else
                text_byte(p, b);
            continue;
        }
        p->command.push_back(b);
        if (!p->command_needs) p->command_needs = command_length(*p);
        if (p->command_needs && p->command.size() >= p->command_needs) {
            run_command(p);
            p->command.clear();
            p->command_needs = 0;
        }
    }
}

void printer_end_job(EscpPrinter* p)
{
    if (!p->job_started) return;
    PrintJob job = std::move(p->job);
    size_t used = 0;
    for (size_t i = 0; i < job.pages.size(); ++i)
        if (job.pages[i].dpi_x || !job.pages[i].text.empty()) used = i + 1;
    job.pages.resize(used ? used : 1);
    job.pin_diameter_in = job.model == PrinterModel::twenty_four_pin ? 0.2 / 25.4 : 0.3 / 25.4;
    p->job = PrintJob{};
    p->job.paper = p->paper;
    p->job_started = false;
    p->page = 0;
    p->x = 0;
    p->y = 0;
    if (p->job_done) p->job_done(std::move(job));
}

}  // namespace pc
