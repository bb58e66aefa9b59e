#include "printer/pdf_pages.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace pc {

namespace {

constexpr double points_per_inch = 72;
constexpr double cell_points = points_per_inch / 10;   // the printer's 10 characters an inch
constexpr double em_points = 10;                        // the height of the printed characters
constexpr double baseline_points = 9;                   // below the top of the line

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
    if (!got)
        return {};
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
    } wanted[] = {{"NanumMyeongjo", 0xAC00, true}, {"UnBatang", 0x4F3D, true}, {":lang=ko", 0xAC00, true},
                  {"DejaVu Sans Mono", 'M', false}, {"monospace", 'M', false}};
    for (const Wanted& w : wanted) {
        TextFace face = find_face(w.family, w.probe);
        if (face.face)
            (w.wide ? fonts.wide : fonts.narrow).push_back(face);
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

// Pin dots as glyphs of a font of their own: glyph n is the column of up to
// eight dots one cell apart that the bits of n give (bit 7 the top), each a
// disc, filled as one shape. A page is then a few runs of glyphs, far cheaper
// in the PDF than a path a dot, and overlapping dots merge as ink does.
const cairo_user_data_key_t dot_radius_key = {};

cairo_status_t draw_dot_column(cairo_scaled_font_t* font, unsigned long glyph, cairo_t* cr,
                               cairo_text_extents_t* extents)
{
    const double r = *static_cast<double*>(
        cairo_font_face_get_user_data(cairo_scaled_font_get_font_face(font), &dot_radius_key));
    for (int k = 0; k < 8; ++k)
        if (glyph >> (7 - k) & 1) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, k, r, 0, 2 * 3.14159265358979);
        }
    cairo_fill(cr);
    *extents = {-r, -r, 2 * r, 7 + 2 * r, 0, 0};
    return CAIRO_STATUS_SUCCESS;
}

// The font's extents, which bound every glyph's ink (the PDF clips to them).
cairo_status_t dot_font_extents(cairo_scaled_font_t* font, cairo_t*, cairo_font_extents_t* extents)
{
    const double r = *static_cast<double*>(
        cairo_font_face_get_user_data(cairo_scaled_font_get_font_face(font), &dot_radius_key));
    *extents = {r, 7 + r, 7 + 2 * r, 2 * r, 0};
    return CAIRO_STATUS_SUCCESS;
}

std::map<double, cairo_font_face_t*>& dot_faces()
{
    static std::map<double, cairo_font_face_t*> faces;
    return faces;
}

// The dot font for discs `radius` cells across (a cell one unit high).
cairo_font_face_t* dot_font(double radius)
{
    cairo_font_face_t*& face = dot_faces()[radius];
    if (!face) {
        face = cairo_user_font_face_create();
        cairo_user_font_face_set_init_func(face, dot_font_extents);
        cairo_user_font_face_set_render_glyph_func(face, draw_dot_column);
        cairo_font_face_set_user_data(face, &dot_radius_key, new double(radius),
                                      [](void* r) { delete static_cast<double*>(r); });
    }
    return face;
}

void draw_dots(cairo_t* cr, const PrintedPage& page, double diameter_points)
{
    if (!page.dpi_x)
        return;
    const double sx = points_per_inch / page.dpi_x, sy = points_per_inch / page.dpi_y;
    cairo_set_font_face(cr, dot_font(diameter_points / 2 / sy));
    cairo_set_font_size(cr, sy);
    const size_t stride = size_t((page.width + 7) / 8);
    std::vector<cairo_glyph_t> glyphs;
    for (int top = 0; top < page.height; top += 8) {
        const int rows = std::min(8, page.height - top);
        glyphs.clear();
        for (size_t b = 0; b < stride; ++b) {
            uint8_t any = 0;
            for (int k = 0; k < rows; ++k)
                any |= page.bits[size_t(top + k) * stride + b];
            for (int i = 0; any && i < 8; ++i) {
                unsigned long column = 0;
                for (int k = 0; k < rows; ++k)
                    column |= ((page.bits[size_t(top + k) * stride + b] >> (7 - i)) & 1ul) << (7 - k);
                if (column)
                    glyphs.push_back({column, (double(b * 8) + i + 0.5) * sx, (top + 0.5) * sy});
            }
        }
        if (glyphs.empty())
            continue;
        // The dots are no text: one cluster of no characters keeps them out of
        // what is searched and copied.
        const cairo_text_cluster_t none = {0, int(glyphs.size())};
        cairo_show_text_glyphs(cr, "", 0, glyphs.data(), int(glyphs.size()), &none, 1, cairo_text_cluster_flags_t(0));
    }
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
    for (auto& [radius, face] : dot_faces())
        cairo_font_face_destroy(face);
    dot_faces().clear();
    cairo_debug_reset_static_data();
    FcFini();
}

bool write_job_pdf(const PrintJob& job, const std::string& path, const std::string& title,
                   std::string* error)
{
    std::lock_guard<std::mutex> lock(fonts_mutex);
    if (!load_fonts_locked(error))
        return false;
    cairo_surface_t* surface =
        cairo_pdf_surface_create(path.c_str(), job.paper.width_points, job.paper.height_points);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "dospc virtual printer");
    cairo_t* cr = cairo_create(surface);
    for (const PrintedPage& page : job.pages) {
        cairo_set_source_rgb(cr, ink_gray, ink_gray, ink_gray);
        draw_dots(cr, page, job.pin_diameter_in * points_per_inch);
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
