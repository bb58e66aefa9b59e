#include "editor/search_replace.h"

#include <cstring>

#include "adapter.h"
#include "buffer/redraw_flags.h"
#include "buffer/text_buffer.h"
#include "buffer/undo_log.h"
#include "display/document_view.h"
#include "display/status_line.h"
#include "dospc.h"
#include "draw_text.h"
#include "far_block.h"
#include "files/document_commands.h"
#include "hangul/hangul_automaton.h"
#include "hangul/keyboard_layouts.h"
#include "input/key_macros.h"
#include "input/key_reader.h"
#include "johab_literal.h"
#include "raster.h"
#include "widgets/errors.h"
#include "widgets/hot_keys.h"
#include "widgets/prompt_window.h"

namespace kevo {

namespace {

// The pattern of the current search: search_string, its letters in upper case
// with option U, and per byte the mask of the match rule.
uint8_t search_pattern[search_field + 3];
uint8_t match_mask[search_field + 1];
uint16_t pattern_length = 0;
int search_dir = 1;
bool whole_words = false;
uint16_t match_count = 1;

// The question's place on the status line: 15 cells from pixel column 8.
constexpr uint16_t question_column = 1, question_cells = 15;
// The status row and the four lines under it, all that the question's glyphs
// and inversion touch.
constexpr uint16_t question_units = 5;

bool has_option(char letter) { return std::strchr(search_options, letter) != nullptr; }

uint16_t cursor_line() { return uint16_t(edit.top_line + edit.cursor_row); }

int32_t offset_of(const uint8_t* p) { return int32_t(p - edit.text_start); }

// Text byte t matches pattern byte q under mask m when (t - q) AND m is 0:
// 0xFF asks for the same byte, 0xDF (an upper-case pattern letter) also
// takes its lower case, 0 (a backquote) takes any byte.
bool byte_matches(uint8_t t, uint8_t q, uint8_t m) { return (uint8_t(t - q) & m) == 0; }

// Only 1-byte characters are wildcards or letters: the bytes of a 2-byte code
// match exactly, so that option U never mistakes one syllable for another.
void prepare_pattern(uint16_t setup)
{
    bool any_case = has_option('U');
    const auto* s = reinterpret_cast<const uint8_t*>(search_string);
    uint16_t n = uint16_t(std::strlen(search_string));
    for (uint16_t i = 0; i < n; ++i) {
        uint8_t b = s[i];
        search_pattern[i] = b;
        match_mask[i] = 0xFF;
        if (i + 1 < n && is_pair(s + i)) {
            search_pattern[i + 1] = s[i + 1];
            match_mask[++i] = 0xFF;
        } else if (b == '`') {
            match_mask[i] = 0;
        } else if (any_case && ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'))) {
            search_pattern[i] = uint8_t(b & 0xDF);
            match_mask[i] = 0xDF;
        }
    }
    search_pattern[n] = 0;
    pattern_length = n;
    search_dir = has_option('B') ? -1 : 1;
    whole_words = has_option('W');
    if (search_mode != mode_find && has_option('G')) search_dir = 1;
    match_count = setup;
}

// Where the run of bytes of 0x80 and above that ends at a position begins:
// kept between the tests of one search, so that scanning a long run of 2-byte
// codes never walks it more than once.
struct HighRun {
    int32_t start = -1;
    int32_t last = -2;  // the bytes start..last are all 0x80 or above
};

// True when offset p falls on the second byte of a 2-byte code: the run of high
// bytes that ends just before p has odd length (CR and LF end every run, so
// the run never reaches into another line).
bool on_second_byte(const uint8_t* t, int32_t p, HighRun& run)
{
    int32_t b = p - 1;
    if (b < 0 || t[b] < 0x80) return false;
    if (b < run.start || run.start < 0) {
        int32_t s = b;
        while (s > 0 && t[s - 1] >= 0x80) --s;
        run.start = s;
        run.last = b;
    } else if (b > run.last) {
        int32_t s = b;
        while (s > run.last + 1 && t[s - 1] >= 0x80) --s;
        // Stopped before reaching the known part: a low byte begins a new run at s.
        if (s > run.last + 1) run.start = s;
        run.last = b;
    }
    return ((b - run.start + 1) & 1) != 0;
}

// The CR and the LF of a CR LF pair; a lone CR or LF is an ordinary byte.
bool line_end_cr(const uint8_t* t, int32_t p) { return t[p] == byte_cr && t[p + 1] == byte_lf; }

bool line_end_lf(const uint8_t* t, int32_t p) { return t[p] == byte_lf && p > 0 && t[p - 1] == byte_cr; }

// The whole pattern at p, inside the text.
bool pattern_at(const uint8_t* t, int32_t p, int32_t end)
{
    if (p + pattern_length > end) return false;
    for (uint16_t i = 1; i < pattern_length; ++i)
        if (!byte_matches(t[p + i], search_pattern[i], match_mask[i])) return false;
    return true;
}

// The CR LF pairs whose LF lies strictly between offsets a and b.
uint16_t breaks_between(const uint8_t* t, int32_t a, int32_t b)
{
    int32_t from = a < 0 ? 0 : a;
    return from < b - 1 ? count_breaks(t + from, t + b - 1) : 0;
}

// Sixteen text bytes at a time: the lanes where both the pattern's first byte
// and its last byte match are the candidates, found with one pass over memory.
using Lanes = uint8_t __attribute__((vector_size(16)));

Lanes load_lanes(const uint8_t* p)
{
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// One bit per lane of a lane mask whose lanes are each 0xFF or 0.
uint32_t lane_bits(uint64_t half) { return uint32_t(((half & 0x8040201008040201ull) * 0x0101010101010101ull) >> 56); }

// Bit i set when the pattern's first byte matches t[at + i] and its last byte
// matches t[at + i + last].
uint32_t candidate_bits(const uint8_t* t, int32_t at, uint16_t last, const Lanes& q0, const Lanes& m0, const Lanes& qn,
                        const Lanes& mn)
{
    auto hit = (((load_lanes(t + at) - q0) & m0) == 0) & (((load_lanes(t + at + last) - qn) & mn) == 0);
    uint64_t half[2];
    std::memcpy(half, &hit, sizeof half);
    return lane_bits(half[0]) | lane_bits(half[1]) << 8;
}

// Offers test() the offsets after p in the search's direction where the
// pattern's first and last bytes match and the whole pattern fits in the text;
// the first offset it takes, or -1.
template <class Test> int32_t scan_candidates(const uint8_t* t, int32_t p, int32_t end, Test test)
{
    const uint16_t last = uint16_t(pattern_length - 1);
    const int32_t final_start = end - pattern_length;  // the last offset a match can start at
    const uint8_t q0 = search_pattern[0], m0 = match_mask[0];
    const uint8_t qn = search_pattern[last], mn = match_mask[last];
    auto single = [&](int32_t i) { return byte_matches(t[i], q0, m0) && byte_matches(t[i + last], qn, mn) && test(i); };
    const Lanes vq0 = Lanes{} + q0, vm0 = Lanes{} + m0, vqn = Lanes{} + qn, vmn = Lanes{} + mn;
    if (search_dir > 0) {
        int32_t i = p + 1 < 0 ? 0 : p + 1;
        for (; i + 15 <= final_start; i += 16)
            for (uint32_t bits = candidate_bits(t, i, last, vq0, vm0, vqn, vmn); bits; bits &= bits - 1)
                if (test(i + __builtin_ctz(bits))) return i + __builtin_ctz(bits);
        for (; i <= final_start; ++i)
            if (single(i)) return i;
        return -1;
    }
    int32_t i = p - 1 > final_start ? final_start : p - 1;
    for (; i - 15 >= 0; i -= 16)
        for (uint32_t bits = candidate_bits(t, i - 15, last, vq0, vm0, vqn, vmn); bits;) {
            int k = 31 - __builtin_clz(bits);
            if (test(i - 15 + k)) return i - 15 + k;
            bits &= ~(1u << k);
        }
    for (; i >= 0; --i)
        if (single(i)) return i;
    return -1;
}

bool word_bounded(const uint8_t* t, int32_t p) { return (p == 0 || t[p - 1] <= 0x20) && t[p + pattern_length] <= 0x20; }

// The box of error_code over a finished screen, no typed-ahead key taken for it.
void report_failure()
{
    dos::key_flush();
    if (redraw_flags) {
        redraw_window(0);
        dos::key_flush();
    }
    show_error();
}

// Asks one field of at most search_field bytes (F1 in it shows the help on
// searching). 1 for Enter.
int ask_field(const char* title, char* field, int hangul)
{
    return ask_in_prompt_window(title, field, search_field, hangul);
}

int ask_options()
{
    if (!ask_field(JOHAB("선택사항 (G B N U F ` 숫자)"), search_options, 0)) return 0;
    for (char* c = search_options; *c; ++c)
        if (*c >= 'a' && *c <= 'z') *c = char(*c - 0x20);
    return 1;
}

uint16_t question_row_unit() { return uint16_t(4 * (shared::text_rows + 2)); }

uint8_t* save_question_area()
{
    uint8_t* copy = shared::far_alloc(uint32_t(question_cells) * question_units * 4 + 4);
    if (copy) shared::save_area(question_column, question_row_unit(), question_cells, question_units, copy);
    return copy;
}

// Puts back what the question covered; without a copy the status line is drawn anew.
void restore_question_area(const uint8_t* copy)
{
    if (copy) {
        shared::restore_area(question_column, question_row_unit(), copy);
        return;
    }
    shared::fill_area(question_column, question_row_unit(), question_cells, 4, shared::invert_mask);
    draw_status_line();
}

// "바꿀까요? [Y/N]" highlighted at the left of the status line; one key, read
// with Hangul input off so that Y and N are letters.
uint16_t ask_replace(const uint8_t* copy)
{
    uint16_t y = status_y();
    shared::draw_text(8 * question_column, y, JOHAB("바꿀까요? [Y/N]"));
    shared::invert_cells(8 * question_column, y, question_cells);
    keep_status_rule(8 * question_column, 8 * (question_column + question_cells));
    uint8_t hangul = hangul_mode;
    hangul_mode = 0;
    uint16_t key = read_key(read_document);
    hangul_mode = hangul;
    restore_question_area(copy);
    return key;
}

// Line breaks that end at the bytes [p, c): the lines between p and the cursor.
uint16_t breaks_before(int32_t p, int32_t c)
{
    const uint8_t* t = edit.text_start;
    uint16_t n = 0;
    for (int32_t q = p < 0 ? 0 : p; q < c; ++q)
        if (line_end_lf(t, q)) ++n;
    return n;
}

void replace_loop(uint16_t n)
{
    bool redraw_each = !has_option('F');
    bool from_top = has_option('G');
    if (from_top) {
        redraw_flags = redraw_all;
        move_to(edit.text_start);
        redraw_view();
    }
    if (has_option('N')) search_mode = mode_replace_all;
    bool asking = search_mode == mode_ask;
    uint8_t* status_copy = asking ? save_question_area() : nullptr;

    bool forward = from_top || !has_option('B');
    int32_t new_length = int32_t(std::strlen(replace_string));
    int32_t old_length = int32_t(std::strlen(search_string));
    int32_t p = offset_of(edit.cursor);
    uint16_t setup = 1;
    uint16_t line = cursor_line();
    while (n > 0) {
        // Forward the search starts one byte early, so that a match at p counts.
        if (!find_next(forward ? p - 1 : p, setup, line)) break;
        setup = 0;
        --n;
        int32_t step = forward ? old_length : 0;
        bool replace = true;
        if (asking) {
            uint16_t key = ask_replace(status_copy);
            if (key == key::esc) n = 0;
            replace = key == 'Y' || key == 'y';
        }
        if (replace) {
            if (replace_at_cursor())
                step = forward ? new_length : 1 - old_length;
            else
                n = 0;
            if (redraw_each && redraw_flags) redraw_view();
            // While replacing without questions, ESC stops and any other key
            // switches the redraw after each replacement off or on.
            if (search_mode == mode_replace_all && key_available()) {
                if (read_key(read_plain) == key::esc) {
                    n = 0;
                } else {
                    redraw_flags = redraw_all;
                    redraw_each = !redraw_each;
                }
            }
        }
        int32_t c = offset_of(edit.cursor);
        p = c + step;
        line = cursor_line();
        if (step < 0) {
            uint16_t up = breaks_before(p, c);
            line = uint16_t(up > line ? 0 : line - up);
        }
    }
    // The cursor ends behind the last replacement (move_to also finds the line
    // when a match of wildcards took a line end with it).
    if (forward) move_to(edit.text_start + p);
    if (asking) {
        restore_question_area(status_copy);
        shared::far_free(status_copy);
    }
    if (!redraw_each) redraw_flags = redraw_all;
    if (error_code) report_failure();
}

}  // namespace

int find_next(int32_t from, uint16_t setup, uint16_t line)
{
    if (setup) prepare_pattern(setup);
    const uint8_t* t = edit.text_start;
    const int32_t end = offset_of(edit.text_end);
    HighRun run;
    uint16_t passed = 0;
    int32_t p = scan_candidates(t, from, end, [&](int32_t at) {
        // A match never starts on a line end, nor on the second byte of a
        // 2-byte code.
        if (line_end_cr(t, at) || line_end_lf(t, at)) return false;
        if (!pattern_at(t, at, end)) return false;
        if (on_second_byte(t, at, run)) return false;
        if (whole_words && !word_bounded(t, at)) return false;
        return ++passed >= match_count;
    });
    if (p < 0) {
        error_code = error_not_found;
        if (search_mode == mode_find) report_failure();
        return 0;
    }
    // The lines passed are the line ends strictly between from and p.
    if (search_dir > 0)
        line = uint16_t(line + breaks_between(t, from, p));
    else
        line = uint16_t(line - breaks_between(t, p, from));
    uint8_t* at = edit.text_start + p;
    if (line != cursor_line()) edit.line_start = lines_back(at, 0);
    place_line(line, at);
    edit.goal_column = uint16_t(edit.cursor - edit.line_start);
    return 1;
}

int replace_at_cursor()
{
    uint16_t new_length = uint16_t(std::strlen(replace_string));
    uint16_t old_length = uint16_t(std::strlen(search_string));
    uint16_t lines = edit.line_count;
    if (new_length < old_length) {
        delete_bytes(uint16_t(old_length - new_length));
    } else if (!open_gap(uint16_t(new_length - old_length), ' ')) {
        return 0;
    }
    // A match of wildcards may hold a line end that the new bytes overwrite:
    // the line ends touching the written bytes are counted before and after.
    uint8_t* at = edit.cursor;
    uint8_t* from = at > edit.text_start ? at - 1 : at;
    uint8_t* to = at + new_length + 1 < edit.text_end ? at + new_length + 1 : edit.text_end;
    uint16_t before = count_breaks(from, to);
    note_overwrite(at, new_length);
    std::memcpy(at, replace_string, new_length);
    keep_marks_whole(at, at + new_length);
    edit.line_count = uint16_t(edit.line_count - before + count_breaks(from, to));
    if (edit.line_count != lines)
        redraw_flags = redraw_all;
    else
        redraw_flags |= redraw_cursor_row;
    set_doc_clean(0);
    return 1;
}

void run_search()
{
    if (composing) cursor_right();
    if (!search_string[0]) return;
    error_code = 0;
    uint16_t n = 0;
    for (const char* c = search_options; *c; ++c)
        if (*c >= '0' && *c <= '9') n = uint16_t(n * 10 + (*c - '0'));
    if (n == 0) n = 1;
    if (search_mode == mode_find)
        find_next(offset_of(edit.cursor), n, cursor_line());
    else
        replace_loop(n);
}

void find_command()
{
    search_mode = mode_find;
    if (!ask_field(JOHAB("찾는 문자열은"), search_string, 1)) return;
    if (!ask_options()) return;
    run_search();
}

void replace_command()
{
    search_mode = mode_ask;
    if (!ask_field(JOHAB("찾는 문자열은"), search_string, 1)) return;
    if (!ask_field(JOHAB("바꿀 문자열은"), replace_string, 1)) return;
    if (!ask_options()) return;
    run_search();
}

}  // namespace kevo
