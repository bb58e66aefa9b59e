/*
 * Surveys, reads and writes document files piece by piece, converting between UTF-8 on disk and
 * Johab in memory. The reading loops advance by what was consumed, not by what was read, so a
 * character cut by the end of a piece is read again whole. Seeks, reads and writes run through
 * guarded, so call_cancelled can come back in place of a DOS error.
 */
#include "files/document_encoding.h"

#include <cstdio>

#include "dospc.h"
#include "far_block.h"
#include "files/critical_error.h"
#include "johab_literal.h"
#include "widgets/errors.h"
#include "widgets/message_boxes.h"

namespace kevo {

namespace {

constexpr uint32_t piece_size = 16384;  // UTF-8 bytes read or written at a time

}  // namespace

TextFormat format_found(const shared::TextSurvey& survey)
{
    if (!shared::reads_as_utf8(survey)) return {};
    return {1, uint8_t(survey.bom), shared::line_ends_found(survey)};
}

int survey_file(int handle, uint32_t length, uint8_t* buffer, uint32_t capacity, shared::TextSurvey* survey)
{
    uint32_t at = 0;
    while (at < length) {
        uint32_t want = length - at < capacity ? length - at : capacity, done = 0, position = 0;
        int e = guarded([&] { return dos::file_seek(handle, int32_t(at), dos::seek_set, &position); });
        if (e == 0) e = guarded([&] { return dos::file_read(handle, buffer, want, &done); });
        if (e) return e;
        // The file ended before length; what was surveyed so far stands, without an error.
        if (done == 0) break;
        // The last argument says whether more of the file follows, so a cut character at the end
        // of this piece can wait for the next one.
        uint32_t taken = shared::survey_text(survey, buffer, done, at + done < length);
        if (taken == 0) break;  // cannot happen with a piece longer than a character
        at += taken;
    }
    return 0;
}

int read_utf8(int handle, uint32_t from, uint32_t length, int lf_to_crlf, uint8_t* out, uint32_t limit, uint32_t* johab,
              uint32_t* end)
{
    uint8_t* piece = shared::far_alloc(piece_size);
    if (!piece) return error_no_memory;
    uint32_t at = from, written = 0;
    int e = 0;
    while (at < length && e == 0) {
        uint32_t want = length - at < piece_size ? length - at : piece_size, done = 0, position = 0;
        // The file position is behind the bytes read, which can be past at. If the last 2 of 16384
        // bytes begin a three-byte character, 16382 are consumed and the next read must start
        // there.
        e = guarded([&] { return dos::file_seek(handle, int32_t(at), dos::seek_set, &position); });
        if (e == 0) e = guarded([&] { return dos::file_read(handle, piece, want, &done); });
        if (e || done == 0) break;
        // Counting with a null out runs through this same conversion, so it follows the same limit
        // and character boundaries as a real read.
        shared::Recoded r = shared::utf8_to_johab(piece, done, out ? out + written : nullptr, limit - written,
                                                  lf_to_crlf, at + done < length);
        written += r.length;
        at += r.consumed;
        // Short of the piece with room for any character: the piece's end cut
        // a character, which the next read starts with. Otherwise the output is full.
        if (r.consumed < done && limit - written < 2) break;
    }
    // Reached after read errors too, so the piece is freed and both results tell how far the
    // reading came. Without memory for the piece they are not set.
    shared::far_free(piece);
    *johab = written;
    *end = at;
    return e;
}

uint32_t count_without_utf8(const uint8_t* from, const uint8_t* to, uint32_t* first_bad)
{
    // The converted bytes are thrown away; only the counts are wanted.
    uint8_t out[1024];
    uint32_t count = 0, at = 0, n = uint32_t(to - from);
    while (at < n) {
        shared::Recoded r = shared::johab_to_utf8(from + at, n - at, out, sizeof out, 0, 0);
        // r.first_bad counts from the start of this round's input, so at is added. Later rounds
        // leave *first_bad alone, and it is never set when the count is 0.
        if (r.unconvertible && count == 0) *first_bad = at + r.first_bad;
        count += r.unconvertible;
        at += r.consumed;
    }
    return count;
}

int write_in_format(int handle, const uint8_t* from, const uint8_t* to, const TextFormat& format)
{
    auto write = [&](const uint8_t* bytes, uint32_t n) {
        uint32_t done = 0;
        int e = guarded([&] { return dos::file_write(handle, bytes, n, &done); });
        // DOS reports a full disk as a short write without an error, so the byte count has to be
        // compared.
        return e ? e : done < n ? int(error_disk_full) : 0;
    };
    if (!format.utf8) return write(from, uint32_t(to - from));
    if (format.bom) {
        if (int e = write(shared::utf8_bom, sizeof shared::utf8_bom)) return e;
    }
    uint8_t* piece = shared::far_alloc(piece_size);
    if (!piece) return error_no_memory;
    int e = 0;
    // Such text is held with CR LF in memory; this has the converter write plain LF again.
    const int lf = holds_crlf_for_lf(format);
    while (from < to && e == 0) {
        uint32_t n = uint32_t(to - from);
        // The whole rest is the input, so a CR LF is never taken apart.
        shared::Recoded r = shared::johab_to_utf8(from, n, piece, piece_size, lf, 0);
        e = write(piece, r.length);
        // Input and output lengths differ: a two-byte syllable becomes three bytes, so one piece
        // takes at most 5461 syllables, or 10922 bytes of input.
        from += r.consumed;
        if (r.consumed == 0) break;
    }
    shared::far_free(piece);
    return e;
}

void show_without_code(int to_johab, uint32_t count, uint32_t line, uint32_t column)
{
    char text[60];
    std::snprintf(text, sizeof text,
                  to_johab ? JOHAB("%lu줄 %lu칸부터 조합형에 없는 글자 %lu개")
                           : JOHAB("%lu줄 %lu칸부터 UTF-8에 없는 글자 %lu개"),
                  (unsigned long)line, (unsigned long)column, (unsigned long)count);
    message_box(text);
}

}  // namespace kevo
