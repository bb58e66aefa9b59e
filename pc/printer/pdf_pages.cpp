#include "printer/pdf_pages.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "printer/fax_runs.h"

namespace pc {

namespace {

constexpr double points_per_inch = 72;
constexpr double cell_points = points_per_inch / 10;  // the printer's 10 characters an inch
constexpr double em_points = 10;                      // the height of the printed characters
constexpr double baseline_points = 9;                 // below the top of the line

// A face of the printer's text and the characters it has.
struct TextFace {
    cairo_font_face_t* face = nullptr;
    FcCharSet* chars = nullptr;
};

struct Fonts {
    // First the faces for two-column characters, then for one-column ones;
    // a character is set in the first of its list that has it.
    std::vector<TextFace> wide, narrow;
    std::map<std::pair<cairo_font_face_t*, std::string>, double> x_scale;
    std::string error;
    bool loaded = false;
};

Fonts fonts;
std::mutex fonts_mutex;

// The best face fontconfig has for `family`, if it holds the character `probe`.
TextFace find_face(const char* family, FcChar32 probe)
{
    FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(nullptr, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result;
    FcPattern* got = FcFontMatch(nullptr, want, &result);
    FcPatternDestroy(want);
    if (!got) return {};
    FcCharSet* chars = nullptr;
    TextFace face;
    if (FcPatternGetCharSet(got, FC_CHARSET, 0, &chars) == FcResultMatch && FcCharSetHasChar(chars, probe))
        face = {cairo_ft_font_face_create_for_pattern(got), FcCharSetCopy(chars)};
    FcPatternDestroy(got);
    return face;
}

// The width of a character of the face at size 1, to scale it to its cell.
double advance_at_one(cairo_font_face_t* face, const char* utf8)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(s);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, 1000);
    cairo_text_extents_t e;
    cairo_text_extents(cr, utf8, &e);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return e.x_advance / 1000;
}

bool load_fonts_locked(std::string* error)
{
    if (fonts.loaded) {
        *error = fonts.error;
        return fonts.error.empty();
    }
    fonts.loaded = true;
    struct Wanted {
        const char* family;
        FcChar32 probe;
        bool wide;
    } wanted[] = {{"NanumMyeongjo", 0xAC00, true},
                  {"UnBatang", 0x4F3D, true},
                  {":lang=ko", 0xAC00, true},
                  {"DejaVu Sans Mono", 'M', false},
                  {"monospace", 'M', false}};
    for (const Wanted& w : wanted) {
        TextFace face = find_face(w.family, w.probe);
        if (face.face) (w.wide ? fonts.wide : fonts.narrow).push_back(face);
    }
    if (fonts.wide.empty())
        fonts.error = "no Korean outline font for the printer's text (install fonts-nanum or fonts-unfonts-core)";
    else if (fonts.narrow.empty())
        fonts.error = "no monospaced font for the printer's text (install fonts-dejavu-core)";
    // A one-column character missing from the Latin faces is looked for in the Korean ones.
    fonts.narrow.insert(fonts.narrow.end(), fonts.wide.begin(), fonts.wide.end());
    *error = fonts.error;
    return fonts.error.empty();
}

FcChar32 first_code_point(const std::string& utf8)
{
    FcChar32 c = 0;
    FcUtf8ToUcs4(reinterpret_cast<const FcChar8*>(utf8.data()), &c, int(utf8.size()));
    return c;
}

// The face for the character and the width that makes it fill its cell.
const TextFace& face_for(const PrintedChar& c, double* x_scale)
{
    const std::vector<TextFace>& list = c.wide ? fonts.wide : fonts.narrow;
    const FcChar32 code = first_code_point(c.utf8);
    const TextFace* pick = &list.front();
    for (const TextFace& f : list)
        if (FcCharSetHasChar(f.chars, code)) {
            pick = &f;
            break;
        }
    double& scale = fonts.x_scale[{pick->face, c.utf8}];
    if (!scale) {
        const double advance = advance_at_one(pick->face, c.utf8.c_str());
        scale = advance > 0 ? (c.wide ? 2 : 1) * cell_points / advance : em_points;
    }
    *x_scale = scale;
    return *pick;
}

// The sheet's dots go into the PDF as one stencil image of the ink, several
// pixels to a dot, each pin's disc set in it at its true place and size. A
// viewer scales the one image as a whole, so overlapping discs show as the
// solid ink they are at any zoom (shapes filled one by one are each smoothed
// on their own, and their partial edges never add up to full ink); fax-coded,
// a page of dots costs a few bits a run of pixels.
constexpr int stencil_per_inch = 720;  // at least

// Stencil pixels a dot at `dpi`: 720 a inch and more, on a multiple of 360
// where a few more pixels reach one (poppler enlarges such a stencil to its
// common resolutions by whole pixels, not by 2.5 at 216 dpi, say).
int pixels_a_dot(int dpi)
{
    const int least = (stencil_per_inch + dpi - 1) / dpi;
    for (int k = least; k <= least + least / 2; ++k)
        if (dpi * k % 360 == 0) return k;
    return least;
}

// The dots' bounds on the sheet: x0..x1, y0..y1; false when there is none.
bool dot_bounds(const PrintedPage& page, int* x0, int* y0, int* x1, int* y1)
{
    const size_t stride = size_t((page.width + 7) / 8);
    *x0 = page.width, *y0 = page.height, *x1 = -1, *y1 = -1;
    for (int y = 0; y < page.height; ++y)
        for (size_t b = 0; b < stride; ++b)
            if (const uint8_t byte = page.bits[size_t(y) * stride + b]) {
                *x0 = std::min(*x0, int(b * 8) + __builtin_clz(byte) - 24);
                *x1 = std::max(*x1, int(b * 8) + 7 - __builtin_ctz(byte));
                *y0 = std::min(*y0, y), *y1 = y;
            }
    return *x1 >= 0;
}

// `ink`: the stencil's pixels, their memory kept from page to page.
void draw_dots(cairo_t* cr, const PrintedPage& page, double diameter_in, BitRows& ink)
{
    int x0, y0, x1, y1;
    if (!page.dpi_x || !dot_bounds(page, &x0, &y0, &x1, &y1)) return;
    // kx by ky pixels a dot; the disc as the run of pixels whose centres lie
    // on it, for each pixel row from the dot cell's top.
    const int kx = pixels_a_dot(page.dpi_x), ky = pixels_a_dot(page.dpi_y);
    const double px_in = 1.0 / (page.dpi_x * kx), py_in = 1.0 / (page.dpi_y * ky), r = diameter_in / 2;
    const int reach_y = int(r / py_in + 1), reach_x = int(r / px_in + 1);
    struct Run {
        int dy, from, to;  // pixels from the dot cell's top left
    };
    std::vector<Run> disc;
    for (int dy = -reach_y; dy < ky + reach_y; ++dy) {
        const double v = (dy + 0.5 - ky / 2.0) * py_in;
        Run run{dy, kx + reach_x, -reach_x - 1};
        for (int dx = -reach_x; dx < kx + reach_x; ++dx) {
            const double u = (dx + 0.5 - kx / 2.0) * px_in;
            if (u * u + v * v <= r * r) run.from = std::min(run.from, dx), run.to = std::max(run.to, dx);
        }
        if (run.from <= run.to) disc.push_back(run);
    }
    // The image spans the dots' cells and the discs' reach around them.
    const int left = x0 * kx - reach_x, top = y0 * ky - reach_y;
    blank_rows(&ink, (x1 + 1) * kx + reach_x - left, (y1 + 1) * ky + reach_y - top);
    const size_t stride = size_t((page.width + 7) / 8);
    for (int y = y0; y <= y1; ++y)
        for (int b = x0 / 8; b <= x1 / 8; ++b)
            for (uint8_t byte = page.bits[size_t(y) * stride + size_t(b)]; byte; byte &= uint8_t(byte - 1)) {
                const int x = b * 8 + 7 - __builtin_ctz(byte);
                for (const Run& run : disc)
                    ink_run(&ink, y * ky + run.dy - top, x * kx + run.from - left, x * kx + run.to - left);
            }
    // Cairo writes the coded runs as they are (when it writes the page, so
    // the image owns them); its image is only their size.
    const auto give = [](cairo_surface_t* surface, const char* type, std::string bytes) {
        auto* owned = new std::string(std::move(bytes));
        cairo_surface_set_mime_data(
            surface, type, reinterpret_cast<const unsigned char*>(owned->data()), owned->size(),
            [](void* v) { delete static_cast<std::string*>(v); }, owned);
    };
    const std::vector<uint8_t> coded = fax_runs(ink);
    cairo_surface_t* stencil = cairo_image_surface_create(CAIRO_FORMAT_A1, ink.width, ink.height);
    give(stencil, CAIRO_MIME_TYPE_CCITT_FAX, std::string(coded.begin(), coded.end()));
    give(stencil, CAIRO_MIME_TYPE_CCITT_FAX_PARAMS,
         "Columns=" + std::to_string(ink.width) + " Rows=" + std::to_string(ink.height) + " K=0 EncodedByteAlign=true");
    cairo_save(cr);
    cairo_scale(cr, points_per_inch * px_in, points_per_inch * py_in);
    cairo_pattern_t* mask = cairo_pattern_create_for_surface(stencil);
    cairo_matrix_t at;
    cairo_matrix_init_translate(&at, -left, -top);
    cairo_pattern_set_matrix(mask, &at);
    // The pixels as they are: a viewer enlarging the page shows the discs' edges.
    cairo_pattern_set_filter(mask, CAIRO_FILTER_FAST);
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
    cairo_restore(cr);
    cairo_surface_destroy(stencil);
}

void draw_text(cairo_t* cr, const PrintedPage& page)
{
    for (const PrintedChar& c : page.text) {
        double x_scale;
        cairo_set_font_face(cr, face_for(c, &x_scale).face);
        cairo_matrix_t m;
        cairo_matrix_init_scale(&m, x_scale, em_points);
        cairo_set_font_matrix(cr, &m);
        cairo_move_to(cr, c.x * points_per_inch / fine_x_per_inch,
                      c.y * points_per_inch / fine_y_per_inch + baseline_points);
        cairo_show_text(cr, c.utf8.c_str());
    }
}

}  // namespace

bool load_printer_fonts(std::string* error)
{
    std::lock_guard<std::mutex> lock(fonts_mutex);
    return load_fonts_locked(error);
}

void release_printer_fonts()
{
    std::lock_guard<std::mutex> lock(fonts_mutex);
    // The one-column list ends with the two-column faces: each face once.
    std::vector<TextFace> all = fonts.wide;
    all.insert(all.end(), fonts.narrow.begin(), fonts.narrow.end() - long(fonts.wide.size()));
    for (const TextFace& f : all) {
        cairo_font_face_destroy(f.face);
        FcCharSetDestroy(f.chars);
    }
    fonts = Fonts{};
    cairo_debug_reset_static_data();
    FcFini();
}

bool write_job_pdf(const PrintJob& job, const std::string& path, const std::string& title, std::string* error)
{
    std::lock_guard<std::mutex> lock(fonts_mutex);
    if (!load_fonts_locked(error)) return false;
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), job.paper.width_points, job.paper.height_points);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "dospc virtual printer");
    cairo_t* cr = cairo_create(surface);
    BitRows ink;
    for (const PrintedPage& page : job.pages) {
        cairo_set_source_rgb(cr, ink_gray, ink_gray, ink_gray);
        draw_dots(cr, page, job.pin_diameter_in, ink);
        draw_text(cr, page);
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        *error = std::string("cannot write ") + path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace pc
