// The cost of one keystroke on a full document: the text is shifted in place,
// and no operation may scan the whole document.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "adapter.h"
#include "buffer/edit_modes.h"
#include "buffer/redraw_flags.h"
#include "buffer/text_buffer.h"
#include "buffer/undo_log.h"
#include "document_text.h"
#include "editor/jamo_input.h"
#include "hangul/hangul_automaton.h"
#include "hangul/keyboard_layouts.h"

namespace kevo {
namespace {

std::vector<uint8_t> buffer(document_buffer_size);

// Lines of 40 syllables; size bytes in all.
void load_full_document(size_t size)
{
    shared::text_rows = 22;
    window_width = 80;
    start_document(buffer.data());
    fill_document(size, 80, [](size_t k) { return uint8_t(k % 2 ? 0x61 : 0x88); });
}

constexpr uint16_t jamo_g = 2, jamo_a = 32 + 3;

// Four keys per round: ㄱ ㅏ and two Backspaces, at the given place of a
// document that has just room for the syllable. With a full-size undo log
// each round is a change of its own: once the log is full every round
// drops the oldest.
void keystrokes_at(benchmark::State& state, double where, bool with_log = false)
{
    static std::vector<uint8_t> log(undo_log_limit + 64);
    load_full_document(text_limit - 2);
    keyboard_layout = layout_two_set;
    insert_mode = 1;
    if (with_log) attach_undo_log(log.data(), uint32_t(log.size()));
    move_to(edit.text_start + size_t((edit.text_end - edit.text_start) * where));
    for (auto _ : state) {
        if (with_log) begin_change(change_alone);
        jamo_key(jamo_g);
        jamo_key(jamo_a);
        composing_backspace();
        composing_backspace();
        redraw_flags = 0;
        benchmark::DoNotOptimize(edit.text_end);
    }
    state.SetItemsProcessed(state.iterations() * 4);
    if (with_log) state.counters["changes_kept"] = undo_depth();
    start_document(buffer.data());
}

void BM_keystroke_document_start(benchmark::State& state) { keystrokes_at(state, 0.0); }
void BM_keystroke_document_middle(benchmark::State& state) { keystrokes_at(state, 0.5); }
void BM_keystroke_document_end(benchmark::State& state) { keystrokes_at(state, 1.0); }
void BM_keystroke_with_undo_log(benchmark::State& state) { keystrokes_at(state, 0.5, true); }
BENCHMARK(BM_keystroke_document_start);
BENCHMARK(BM_keystroke_document_middle);
BENCHMARK(BM_keystroke_document_end);

BENCHMARK(BM_keystroke_with_undo_log);

// Down and up one line in the middle of the full document.
void BM_line_down_up(benchmark::State& state)
{
    load_full_document(text_limit);
    move_to(edit.text_start + text_limit / 2);
    for (auto _ : state) {
        move_lines(1);
        move_lines(-1);
        redraw_flags = 0;
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_line_down_up);

// Jumps to the end of the text and back to its start.
void BM_jump_to_end_and_start(benchmark::State& state)
{
    load_full_document(text_limit);
    for (auto _ : state) {
        move_to(edit.text_end);
        move_to(edit.text_start);
        redraw_flags = 0;
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_jump_to_end_and_start);

}  // namespace
}  // namespace kevo
