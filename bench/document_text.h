// The benchmarks' documents: `size` bytes of equal lines, each `letters` bytes
// from letter(k) and then CR LF, put into the started document.
#pragma once

#include <cstddef>
#include <cstdint>

#include "buffer/text_buffer.h"

namespace kevo {

template <typename Letter> void fill_document(size_t size, size_t letters, Letter letter)
{
    uint8_t* p = edit.text_start;
    for (size_t i = 0; i < size; ++i) {
        size_t k = i % (letters + 2);
        p[i] = k >= letters ? (k == letters ? byte_cr : byte_lf) : letter(k);
    }
    edit.text_end = p + size;
    *edit.text_end = 0;
    edit.line_count = count_breaks(edit.text_start, edit.text_end);
}

}  // namespace kevo
