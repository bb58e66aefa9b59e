/*
 * Turns PDF pages into grey cell grids by running poppler's command line tools, then measures the
 * ink in each cell against discs computed from the raster's dots. rasterise_pdf calls render once
 * for the coarse whole sheet and up to three times for fine bands, and compare_page takes both
 * results. Each Gray carries its origin, so a band's cells can be matched to sheet positions.
 * Nothing is kept between calls except what the caller holds.
 */
#include "pdf_raster.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>

namespace vprinter_test {

// Gives an empty string when the pipe cannot be opened; the command's exit status is not passed
// on.
std::string command_output(const std::string& command)
{
    std::string out;
    FILE* f = popen(command.c_str(), "r");
    if (!f) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    pclose(f);
    return out;
}

// `out` is written only after the image has been read in full, so a failed call leaves it as it
// was.
bool render(const std::string& pdf, int page, int dpi_x, int dpi_y, int kx, int ky, int x0, int y0, int w, int h,
            Gray* out)
{
    char dir[] = "/tmp/vprinter-raster-XXXXXX";
    if (!mkdtemp(dir)) return false;
    const std::string base = std::string(dir) + "/page";
    // -singlefile keeps the page number out of the output name, so the result is exactly base +
    // ".pgm". The crop options count fine pixels, hence cell positions and sizes are multiplied by
    // kx and ky.
    const std::string command = "pdftoppm -gray -singlefile -f " + std::to_string(page) + " -l " +
                                std::to_string(page) + " -rx " + std::to_string(dpi_x * kx) + " -ry " +
                                std::to_string(dpi_y * ky) + " -x " + std::to_string(x0 * kx) + " -y " +
                                std::to_string(y0 * ky) + " -W " + std::to_string(w * kx) + " -H " +
                                std::to_string(h * ky) + " '" + pdf + "' " + base + " 2>/dev/null";
    bool ok = std::system(command.c_str()) == 0;
    FILE* f = ok ? std::fopen((base + ".pgm").c_str(), "rb") : nullptr;
    int max = 0, pw = 0, ph = 0;
    // The fgetc eats the single whitespace byte after the maximum value; without it every pixel
    // would be shifted by one.
    ok = f && std::fscanf(f, "P5 %d %d %d", &pw, &ph, &max) == 3 && std::fgetc(f) != EOF;
    std::vector<unsigned char> pixels;
    if (ok) {
        pixels.resize(size_t(pw) * size_t(ph));
        ok = std::fread(pixels.data(), 1, pixels.size(), f) == pixels.size();
    }
    // Cleanup comes before the test of `ok` so that failures leave no files either; rmdir needs
    // the directory emptied first.
    if (f) std::fclose(f);
    std::remove((base + ".pgm").c_str());
    rmdir(dir);
    if (!ok) return false;
    out->x0 = x0;
    out->y0 = y0;
    // The size follows the image actually read, not w and h; pixels short of a full cell at the
    // right or bottom are dropped.
    out->width = pw / kx;
    out->height = ph / ky;
    out->pixels.assign(size_t(out->width) * size_t(out->height), 0);
    for (int y = 0; y < out->height; ++y)
        for (int x = 0; x < out->width; ++x) {
            int sum = 0;
            // Rows are pw pixels apart, which may be more than width * kx.
            for (int j = 0; j < ky; ++j)
                for (int i = 0; i < kx; ++i) sum += pixels[size_t(y * ky + j) * size_t(pw) + size_t(x * kx + i)];
            out->pixels[size_t(y) * size_t(out->width) + size_t(x)] = (unsigned char)(sum / (kx * ky));
        }
    return true;
}

// Needs nonzero densities, since both are divided by below. A page without dots succeeds with
// `bands` empty.
bool rasterise_pdf(const std::string& pdf, int page_number, const pc::PrintedPage& page, Gray* whole,
                   std::vector<Gray>* bands)
{
    // The whole sheet at the printer's grid, for ink where no dot is.
    if (!render(pdf, page_number, page.dpi_x, page.dpi_y, 1, 1, 0, 0, page.width + 1, page.height + 1, whole))
        return false;
    // The box starts inside out, so x1 stays -1 when no dot is found.
    int x0 = page.width, y0 = page.height, x1 = -1, y1 = -1;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.dot(x, y)) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    bands->clear();
    if (x1 < 0) return true;
    const int margin = 4;
    x0 = std::max(0, x0 - margin), y0 = std::max(0, y0 - margin);
    x1 = std::min(page.width - 1, x1 + margin), y1 = std::min(page.height - 1, y1 + margin);
    // The dots' part far finer (square pixels, a common multiple of both
    // densities, 8 pixels a cell at least), for poppler places each disc on
    // whole pixels: at the top, the middle and the bottom, a band of at most
    // 240 rows each.
    int square = std::lcm(page.dpi_x, page.dpi_y);
    const int finest = 8 * std::max(page.dpi_x, page.dpi_y);
    // Rounds up to a multiple of the common multiple, so both divisions in the render call are
    // exact. For 120 by 180 dpi: lcm 360, finest 1440, square 1440, giving 12 by 8 pixels a cell.
    square *= (finest + square - 1) / square;
    const int rows = y1 - y0 + 1, band = std::min(rows, 240);
    for (int top : {y0, y0 + (rows - band) / 2, y1 + 1 - band}) {
        // Pushes a band below the previous one so that no row is compared twice. With rows 0 to
        // 599 the tops 0, 180, 360 become 0, 240, 480, the last band 120 rows high. With 240 rows
        // or fewer the first band takes all and the others end up with no height.
        if (!bands->empty() && top < bands->back().y0 + bands->back().height)
            top = bands->back().y0 + bands->back().height;
        const int height = std::min(band, y1 + 1 - top);
        if (height <= 0) continue;
        bands->emplace_back();
        if (!render(pdf, page_number, page.dpi_x, page.dpi_y, square / page.dpi_x, square / page.dpi_y, x0, top,
                    x1 - x0 + 1, height, &bands->back()))
            return false;
    }
    return true;
}

namespace {

// How much of a cell the ink covers, from its grey.
double ink_of(unsigned char gray, double ink_gray) { return (255.0 - gray) / (255.0 * (1 - ink_gray)); }

// The cells of one band where ink and the pins' discs disagree.
long compare_band(const pc::PrintedPage& page, double pin_diameter_in, double ink_gray, const Gray& image,
                  std::string* first)
{
    // The ink each cell should show: 8 x 8 points of the cell, each inked
    // when it lies on one of the pins' discs.
    const int w = image.width, h = image.height;
    // One bit for each sample point; masks are ORed together, so overlapping discs count once.
    std::vector<uint64_t> covered(size_t(w) * size_t(h), 0);
    const double r = pin_diameter_in / 2;
    if (page.dpi_x) {
        // Furthest cells a disc can touch: a radius of 0.006 inch at 360 dpi is 2.16 cells, so
        // reach is 4.
        const int reach_x = int(std::ceil(r * page.dpi_x)) + 1, reach_y = int(std::ceil(r * page.dpi_y)) + 1;
        for (int y = 0; y < page.height; ++y)
            for (int x = 0; x < page.width; ++x) {
                if (!page.dot(x, y)) continue;
                for (int dy = -reach_y; dy <= reach_y; ++dy)
                    for (int dx = -reach_x; dx <= reach_x; ++dx) {
                        // Dots outside the band are visited too, because their discs may extend
                        // into it.
                        const int cx = x + dx - image.x0, cy = y + dy - image.y0;
                        if (cx < 0 || cy < 0 || cx >= w || cy >= h) continue;
                        uint64_t mask = 0;
                        for (int s = 0; s < 64; ++s) {
                            // The point's offset from the dot's centre, in inches.
                            const double px = (dx + ((s % 8) + 0.5) / 8 - 0.5) / page.dpi_x;
                            const double py = (dy + ((s / 8) + 0.5) / 8 - 0.5) / page.dpi_y;
                            if (px * px + py * py <= r * r) mask |= uint64_t(1) << s;
                        }
                        covered[size_t(cy) * size_t(w) + size_t(cx)] |= mask;
                    }
            }
    }
    long wrong = 0;
    // Counts every call, but describes only the first, and only if the caller wants it.
    const auto report = [&](int x, int y, double got, double want) {
        if (!wrong++ && first)
            *first = "cell " + std::to_string(x) + "," + std::to_string(y) + ": ink " + std::to_string(got) +
                     " where the pins cover " + std::to_string(want);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            const double want = __builtin_popcountll(covered[i]) / 64.0;
            // Scaled so that white gives 0 and solid ink gives 1: with ink_gray 0.2, grey 51 gives
            // 204 / 204. ink_gray must be below 1.
            const double got = ink_of(image.pixels[i], ink_gray);
            if (std::fabs(want - got) > 0.2) report(x + image.x0, y + image.y0, got, want);
        }
    return wrong;
}

}  // namespace

long compare_page(const pc::PrintedPage& page, double pin_diameter_in, double ink_gray, const Gray& whole,
                  const std::vector<Gray>& bands, std::string* first)
{
    long wrong = 0;
    // Once a band has found a mismatch, later ones get nullptr so that the first description is
    // kept.
    for (const Gray& band : bands)
        wrong += compare_band(page, pin_diameter_in, ink_gray, band, wrong ? nullptr : first);
    // Away from every dot (four cells and more) the sheet is blank.
    const int reach = 4, w = whole.width, h = whole.height;
    // `whole` starts at the sheet's corner, so its indices are page cells without any offset.
    std::vector<unsigned char> near(size_t(w) * size_t(h), 0);
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.dot(x, y))
                for (int dy = std::max(0, y - reach); dy <= std::min(h - 1, y + reach); ++dy)
                    for (int dx = std::max(0, x - reach); dx <= std::min(w - 1, x + reach); ++dx)
                        near[size_t(dy) * size_t(w) + size_t(dx)] = 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            // The order of the tests matters: `wrong++` runs only for a cell with stray ink, and
            // before `first` is looked at, so counting goes on without a string.
            if (!near[i] && ink_of(whole.pixels[i], ink_gray) > 0.2 && !wrong++ && first)
                *first = "cell " + std::to_string(x) + "," + std::to_string(y) + ": ink far from any dot";
        }
    return wrong;
}

int pdf_page_count(const std::string& pdf)
{
    const std::string info = command_output("pdfinfo '" + pdf + "' 2>/dev/null");
    const size_t at = info.find("Pages:");
    // A failed pdfinfo prints no "Pages:" and so gives -1 as well; 6 is the length of that label,
    // and atoi skips the blanks after it.
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

}  // namespace vprinter_test
