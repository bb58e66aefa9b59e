#include "editor/clipboard_commands.h"

#include "buffer/far_buffers.h"
#include "buffer/text_buffer.h"
#include "dospc.h"
#include "far_block.h"
#include "files/document_commands.h"
#include "files/text_files.h"
#include "text_encoding.h"
#include "widgets/errors.h"
#include "widgets/message_boxes.h"

namespace kevo {

namespace {

constexpr uint32_t piece_size = 16384;  // UTF-8 bytes taken from or given to the clipboard at a time

// The clipboard's text as Johab at work, its line ends CR LF, at most
// conversion_limit bytes; 0 when it does not fit.
int clipboard_as_johab(uint8_t* work, uint8_t* piece, uint32_t* johab, uint32_t* left_out)
{
    uint32_t at = 0, total = 0;
    *johab = *left_out = 0;
    do {
        dos::clipboard_get(at, reinterpret_cast<char*>(piece), piece_size, &total);
        uint32_t n = at < total ? (total - at < piece_size ? total - at : piece_size) : 0;
        if (n == 0) break;
        shared::Recoded r =
            shared::utf8_to_johab(piece, n, work + *johab, conversion_limit - *johab, 1, at + n < total);
        *johab += r.length;
        *left_out += r.unconvertible;
        at += r.consumed;
        if (r.consumed < n && conversion_limit - *johab < 2) return 0;
    } while (at < total);
    return 1;
}

}  // namespace

void paste_clipboard()
{
    uint8_t* work = shared::far_alloc(work_buffer_size);
    uint8_t* piece = work ? shared::far_alloc(piece_size) : nullptr;
    if (!piece) {
        shared::far_free(work);
        show_error(error_no_memory);
        return;
    }
    uint32_t johab = 0, left_out = 0, placed = 0;
    int fits = clipboard_as_johab(work, piece, &johab, &left_out);
    shared::far_free(piece);
    if (fits) {
        // TABs and the bytes 0 and 26 as a file read brings them.
        Conversion c = convert_loaded_text(work, johab, work_buffer_size, load_tab_size());
        fits = c.consumed == johab;
        if (fits && c.length) placed = insert_text_at_cursor(work, c.length);
    }
    shared::far_free(work);
    if (!fits) {
        show_error(error_no_memory);
        return;
    }
    if (placed) mark_inserted_block(placed);
    if (left_out) show_left_out(1, left_out);
}

void copy_block_to_clipboard()
{
    if (!(edit.block_begin < edit.block_end)) return;
    uint8_t* piece = shared::far_alloc(piece_size);
    if (!piece) {
        show_error(error_no_memory);
        return;
    }
    const uint8_t* p = edit.block_begin;
    uint32_t at = 0, left_out = 0;
    int e = 0;
    do {
        shared::Recoded r = shared::johab_to_utf8(p, uint32_t(edit.block_end - p), piece, piece_size, 1, 0);
        left_out += r.unconvertible;
        e = dos::clipboard_set(at, reinterpret_cast<const char*>(piece), r.length);
        at += r.length;
        p += r.consumed;
    } while (p < edit.block_end && e == 0);
    shared::far_free(piece);
    if (e)
        show_error(error_no_memory);
    else if (left_out)
        show_left_out(0, left_out);
}

uint16_t clipboard_first_line(uint8_t* out, uint16_t max, uint32_t* left_out)
{
    // Four UTF-8 bytes at most for each byte that can fit, and one more to see the line go on.
    uint8_t line[4 * 160 + 4];
    uint32_t total = 0;
    dos::clipboard_get(0, reinterpret_cast<char*>(line), sizeof line, &total);
    uint32_t n = 0, kept = 0;
    for (; n < total && n < sizeof line && line[n] != '\r' && line[n] != '\n'; ++n) {
        uint8_t b = line[n] == '\t' ? uint8_t(' ') : line[n];
        if (b >= 0x20) line[kept++] = b;
    }
    bool cut = n == sizeof line && n < total;
    shared::Recoded r = shared::utf8_to_johab(line, kept, out, max, 0, cut);
    *left_out = r.unconvertible;
    out[r.length] = 0;
    return uint16_t(r.length);
}

}  // namespace kevo
