// The cost of the block commands on a full document: the move rotates in
// place through a small buffer, so its worst case passes over the text many
// times; it must still stay far below a perceptible delay.
#include <benchmark/benchmark.h>

#include <vector>

#include "adapter.h"
#include "buffer/redraw_flags.h"
#include "buffer/text_buffer.h"
#include "document_text.h"
#include "editor/block_commands.h"

namespace kevo {
namespace {

std::vector<uint8_t> buffer(document_buffer_size);

// Lines of 60 letters; size bytes in all.
void load_document(size_t size)
{
    shared::text_rows = 22;
    window_width = 80;
    start_document(buffer.data());
    fill_document(size, 60, [](size_t k) { return uint8_t('a' + k % 26); });
}

void mark(size_t begin, size_t end)
{
    move_to(edit.text_start + begin);
    mark_block_begin();
    move_to(edit.text_start + end);
    mark_block_end();
}

// One byte at the text start goes to the end and back again: on the way back
// the whole rest of the text moves behind it, in 33 chunks of 2000 bytes.
void BM_move_block_across_full_document(benchmark::State& state)
{
    load_document(text_limit);
    mark(0, 1);
    for (auto _ : state) {
        move_to(edit.text_end);
        move_block();  // the block goes behind the text
        move_to(edit.text_start);
        move_block();  // and the text goes behind the block
        redraw_flags = 0;
        benchmark::DoNotOptimize(edit.block_begin);
    }
    state.SetBytesProcessed(state.iterations() * 2 * int64_t(text_limit));
}

// A copy of half the document at its start, then deleting it again.
void BM_copy_and_delete_half_document(benchmark::State& state)
{
    load_document(text_limit / 2);
    mark(0, text_limit / 2);
    for (auto _ : state) {
        move_to(edit.text_start);
        copy_block();
        delete_block();
        mark(0, text_limit / 2);
        redraw_flags = 0;
        benchmark::DoNotOptimize(edit.text_end);
    }
}

BENCHMARK(BM_move_block_across_full_document)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_copy_and_delete_half_document)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kevo
