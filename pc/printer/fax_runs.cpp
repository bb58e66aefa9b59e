/*
 * Codes a 1-bit image row by row as fax runs. For each row fax_runs asks run_end where the current
 * colour stops, put_run turns that length into table codes, and BitWriter packs them into bytes.
 * The colours swap after each run until the row's width is reached. A flush then ends the row on a
 * whole byte, which lets an identical next row be a plain copy of those bytes.
 */
#include "printer/fax_runs.h"

#include <algorithm>

namespace pc {

namespace {

// The code is the low `length` bits of `bits`, leading zeros included: {0x7, 4} is 0111 and {0x7,
// 6} is 000111.
struct Code {
    uint16_t bits, length;
};

// Terminating codes of runs 0 to 63, then make-up codes of runs 64 x n for
// n from 1 (index n - 1); those from 1792 on are the same for both colours.
// clang-format off
const Code white_end[64] = {
    {0x35, 8}, {0x7, 6},  {0x7, 4},  {0x8, 4},  {0xb, 4},  {0xc, 4},  {0xe, 4},  {0xf, 4},
    {0x13, 5}, {0x14, 5}, {0x7, 5},  {0x8, 5},  {0x8, 6},  {0x3, 6},  {0x34, 6}, {0x35, 6},
    {0x2a, 6}, {0x2b, 6}, {0x27, 7}, {0xc, 7},  {0x8, 7},  {0x17, 7}, {0x3, 7},  {0x4, 7},
    {0x28, 7}, {0x2b, 7}, {0x13, 7}, {0x24, 7}, {0x18, 7}, {0x2, 8},  {0x3, 8},  {0x1a, 8},
    {0x1b, 8}, {0x12, 8}, {0x13, 8}, {0x14, 8}, {0x15, 8}, {0x16, 8}, {0x17, 8}, {0x28, 8},
    {0x29, 8}, {0x2a, 8}, {0x2b, 8}, {0x2c, 8}, {0x2d, 8}, {0x4, 8},  {0x5, 8},  {0xa, 8},
    {0xb, 8},  {0x52, 8}, {0x53, 8}, {0x54, 8}, {0x55, 8}, {0x24, 8}, {0x25, 8}, {0x58, 8},
    {0x59, 8}, {0x5a, 8}, {0x5b, 8}, {0x4a, 8}, {0x4b, 8}, {0x32, 8}, {0x33, 8}, {0x34, 8}};
// clang-format on
// clang-format off
const Code black_end[64] = {
    {0x37, 10}, {0x2, 3},   {0x3, 2},   {0x2, 2},   {0x3, 3},   {0x3, 4},   {0x2, 4},   {0x3, 5},
    {0x5, 6},   {0x4, 6},   {0x4, 7},   {0x5, 7},   {0x7, 7},   {0x4, 8},   {0x7, 8},   {0x18, 9},
    {0x17, 10}, {0x18, 10}, {0x8, 10},  {0x67, 11}, {0x68, 11}, {0x6c, 11}, {0x37, 11}, {0x28, 11},
    {0x17, 11}, {0x18, 11}, {0xca, 12}, {0xcb, 12}, {0xcc, 12}, {0xcd, 12}, {0x68, 12}, {0x69, 12},
    {0x6a, 12}, {0x6b, 12}, {0xd2, 12}, {0xd3, 12}, {0xd4, 12}, {0xd5, 12}, {0xd6, 12}, {0xd7, 12},
    {0x6c, 12}, {0x6d, 12}, {0xda, 12}, {0xdb, 12}, {0x54, 12}, {0x55, 12}, {0x56, 12}, {0x57, 12},
    {0x64, 12}, {0x65, 12}, {0x52, 12}, {0x53, 12}, {0x24, 12}, {0x37, 12}, {0x38, 12}, {0x27, 12},
    {0x28, 12}, {0x58, 12}, {0x59, 12}, {0x2b, 12}, {0x2c, 12}, {0x5a, 12}, {0x66, 12}, {0x67, 12}};
// clang-format on
// clang-format off
const Code white_makeup[40] = {
    {0x1b, 5},  {0x12, 5},  {0x17, 6},  {0x37, 7},  {0x36, 8},  {0x37, 8},  {0x64, 8},  {0x65, 8},
    {0x68, 8},  {0x67, 8},  {0xcc, 9},  {0xcd, 9},  {0xd2, 9},  {0xd3, 9},  {0xd4, 9},  {0xd5, 9},
    {0xd6, 9},  {0xd7, 9},  {0xd8, 9},  {0xd9, 9},  {0xda, 9},  {0xdb, 9},  {0x98, 9},  {0x99, 9},
    {0x9a, 9},  {0x18, 6},  {0x9b, 9},  {0x8, 11},  {0xc, 11},  {0xd, 11},  {0x12, 12}, {0x13, 12},
    {0x14, 12}, {0x15, 12}, {0x16, 12}, {0x17, 12}, {0x1c, 12}, {0x1d, 12}, {0x1e, 12}, {0x1f, 12}};
// clang-format on
// clang-format off
const Code black_makeup[40] = {
    {0xf, 10},  {0xc8, 12}, {0xc9, 12}, {0x5b, 12}, {0x33, 12}, {0x34, 12}, {0x35, 12}, {0x6c, 13},
    {0x6d, 13}, {0x4a, 13}, {0x4b, 13}, {0x4c, 13}, {0x4d, 13}, {0x72, 13}, {0x73, 13}, {0x74, 13},
    {0x75, 13}, {0x76, 13}, {0x77, 13}, {0x52, 13}, {0x53, 13}, {0x54, 13}, {0x55, 13}, {0x5a, 13},
    {0x5b, 13}, {0x64, 13}, {0x65, 13}, {0x8, 11},  {0xc, 11},  {0xd, 11},  {0x12, 12}, {0x13, 12},
    {0x14, 12}, {0x15, 12}, {0x16, 12}, {0x17, 12}, {0x1c, 12}, {0x1d, 12}, {0x1e, 12}, {0x1f, 12}};
// clang-format on

struct BitWriter {
    std::vector<uint8_t>* out;
    uint64_t pending = 0;
    int count = 0;
    void put(Code c)
    {
        // Fewer than 8 bits wait between calls and no code is longer than 13, so at most 20 bits
        // count here. Bits already written stay above them, and the cast to uint8_t drops those.
        pending = pending << c.length | c.bits;
        count += c.length;
        while (count >= 8) {
            count -= 8;
            out->push_back(uint8_t(pending >> count));
        }
    }
    void flush()
    {
        // Moves the left-over bits to the top of the last byte and fills it with zeros: 3 bits
        // shift up by 5.
        if (count) out->push_back(uint8_t(pending << (8 - count)));
        count = 0;
    }
};

void put_run(BitWriter* w, int run, bool black)
{
    const Code* makeup = black ? black_makeup : white_makeup;
    const Code* end = black ? black_end : white_end;
    // Leaves at most 2623, so the make-up index below stays within 39: 2623 gives index 39 and end
    // code 63, while 2624 writes one 2560 here and leaves 64.
    for (; run >= 2560 + 64; run -= 2560) w->put(makeup[39]);
    if (run >= 64) w->put(makeup[run / 64 - 1]);
    // Written even for a remainder of 0, since the terminating code is what closes a run: 64 is
    // makeup[0] followed by end[0].
    w->put(end[run % 64]);
}

// The first pixel from `x` on that is not `ink`, or the row's width.
int run_end(const uint64_t* row, int width, int x, bool ink)
{
    const int words = (width + 63) / 64;
    for (int w = x / 64; w < words; ++w) {
        uint64_t other = ink ? ~row[w] : row[w];
        // Hides the pixels before x in the first word: x = 70 clears bits 0 to 5 of word 1.
        if (w == x / 64) other &= ~uint64_t(0) << (x % 64);
        // __builtin_ctzll is undefined for 0, hence the test first. In a row of 100 ink pixels the
        // inverted word 1 has its lowest set bit at 36, which gives 64 + 36 = 100, the width.
        if (other) return std::min(width, w * 64 + __builtin_ctzll(other));
    }
    return width;
}

}  // namespace

void blank_rows(BitRows* image, int width, int height)
{
    image->width = width;
    image->height = height;
    image->words = (width + 63) / 64;
    // Clears the bits past the width too, so that rows with the same pixels also match in the
    // whole-word comparison of fax_runs.
    image->bits.assign(size_t(image->words) * size_t(height), 0);
}

std::vector<uint8_t> fax_runs(const BitRows& image)
{
    std::vector<uint8_t> out;
    BitWriter w{&out};
    const size_t words = size_t(image.words);
    size_t last_from = 0, last_to = 0;  // the previous row's code
    for (int y = 0; y < image.height; ++y) {
        // The test of y comes first because row 0 has no row before it to compare with.
        const uint64_t* row = &image.bits[size_t(y) * words];
        // A row like the one before (most are: a dot spans several) repeats its code.
        if (y && std::equal(row, row + words, row - words)) {
            const size_t at = out.size();
            // Positions are kept as indexes because this may move the buffer. last_from and
            // last_to stay as they are, so a third equal row copies the same bytes again.
            out.resize(at + last_to - last_from);
            std::copy(out.begin() + long(last_from), out.begin() + long(last_to), out.begin() + long(at));
            continue;
        }
        last_from = out.size();
        // A row that begins with paper gets an ink run of 0 first. A blank row 100 wide becomes
        // white_end[0], black_makeup[0] and black_end[36]: 8 + 10 + 12 = 30 bits, flushed to 4
        // bytes.
        bool ink = true;
        int x = 0;
        do {
            const int end = run_end(row, image.width, x, ink);
            put_run(&w, end - x, !ink);
            x = end;
            ink = !ink;
        } while (x < image.width);
        w.flush();
        last_to = out.size();
    }
    return out;
}

}  // namespace pc
