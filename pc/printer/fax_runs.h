// One-dimensional fax coding (modified Huffman runs, as the PDF filter
// CCITTFaxDecode with K 0 reads it) of a 1-bit image: a sheet of ink dots
// costs a few bits a run instead of a byte every eight pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pc {

// A 1-bit image, each row `words` 64-bit words, pixel x the bit x % 64 of
// the row's word x / 64 (1 ink).
struct BitRows {
    int width = 0, height = 0, words = 0;
    std::vector<uint64_t> bits;
};

// Makes `image` a blank image of the size, keeping its memory for the next.
void blank_rows(BitRows* image, int width, int height);

// Inks pixels from..to (both included) of row y.
inline void ink_run(BitRows* image, int y, int from, int to)
{
    uint64_t* row = &image->bits[size_t(y) * size_t(image->words)];
    const int first = from / 64, last = to / 64;
    const uint64_t head = ~uint64_t(0) << (from % 64), tail = ~uint64_t(0) >> (63 - to % 64);
    if (first == last) {
        row[first] |= head & tail;
        return;
    }
    row[first] |= head;
    for (int w = first + 1; w < last; ++w) row[w] = ~uint64_t(0);
    row[last] |= tail;
}

// The image's rows as runs, ink coded as the fax's white and paper as its
// black (so that it decodes to 1 for ink without BlackIs1, which cairo's
// parameters cannot give together with EncodedByteAlign): each row from an
// ink run and on a byte of its own, no end-of-line codes.
std::vector<uint8_t> fax_runs(const BitRows& image);

}  // namespace pc
