// Keystrokes through the whole path: the BIOS key word, read_key with the
// layout, the dispatcher and the automaton, the text, and the redraw that the
// next key wait carries out; on a small and on a full 65500-byte document.
#include <benchmark/benchmark.h>

#include <vector>

#include "adapter.h"
#include "bios/boot.h"
#include "bios/push_key.h"
#include "buffer/edit_modes.h"
#include "buffer/redraw_flags.h"
#include "buffer/text_buffer.h"
#include "display/document_view.h"
#include "document_text.h"
#include "editor/commands.h"
#include "hangul/hangul_automaton.h"
#include "hangul/keyboard_layouts.h"
#include "input/key_macros.h"
#include "input/key_reader.h"
#include "screen_fixture.h"
#include "ui/editing_loop.h"

namespace kevo {
namespace {

std::vector<uint8_t> buffer(document_buffer_size);

void set_up(size_t size)
{
    pc::BootOptions options;
    pc::boot_in_process(options);
    screen_test::load_synthetic_fonts();
    shared::adapter_type = 1;
    shared::select_adapter();
    start_document(buffer.data());
    fill_document(size, 60, [](size_t k) { return uint8_t(k % 2 ? 0x61 : 0x88); });
    move_to(edit.text_start + size / 2 / 62 * 62);
    hangul_mode = 1;
    keyboard_layout = layout_two_set;
    insert_mode = 1;
    redraw_flags = redraw_all;
    redraw_view();
}

// One keystroke: the key word into the BIOS buffer, then what the editing
// loop does with it, and the redraw before the next wait.
void keystroke(uint16_t word)
{
    pc::push_key(word);
    dispatch_key(read_key(read_document));
    if (redraw_flags) redraw_view();
}

// Per round: ㄱ ㅏ (가), then two Backspaces; the document keeps its size.
void typing(benchmark::State& state, size_t size)
{
    set_up(size);
    for (auto _ : state) {
        keystroke(0x1372);  // r: ㄱ
        keystroke(0x256B);  // k: ㅏ
        keystroke(0x0E08);
        keystroke(0x0E08);
    }
    state.SetItemsProcessed(state.iterations() * 4);
}

void BM_keystrokes_small_document(benchmark::State& state) { typing(state, 2000); }
void BM_keystrokes_full_document(benchmark::State& state) { typing(state, text_limit - 4); }
BENCHMARK(BM_keystrokes_small_document);
BENCHMARK(BM_keystrokes_full_document);

// Enter and Backspace: a line split and a join, with their scrolls.
void BM_split_and_join_full_document(benchmark::State& state)
{
    set_up(text_limit - 4);
    indent_mode = 0;
    for (auto _ : state) {
        keystroke(0x1C0D);
        keystroke(0x0E08);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_split_and_join_full_document);

// A full window redraw, the work a page move costs.
void BM_full_window_redraw(benchmark::State& state)
{
    set_up(text_limit - 4);
    for (auto _ : state) redraw_window(0);
}
BENCHMARK(BM_full_window_redraw);

}  // namespace
}  // namespace kevo
