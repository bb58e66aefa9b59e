// Finding a match at the very end of a full 65500-byte document, and 5000
// replacements in one; each beside the same work done with memmem (and
// memmove) as the floor.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "adapter.h"
#include "buffer/text_buffer.h"
#include "editor/search_replace.h"

namespace {

using namespace kevo;

std::vector<uint8_t> buffer(document_buffer_size);

// The text (cut to the buffer's limit) and then `last` at its end.
void load(const std::string& filler, const std::string& last)
{
    start_document(buffer.data());
    std::string text;
    while (text.size() < text_limit - last.size()) text += filler;
    text.resize(text_limit - last.size());
    text += last;
    std::memcpy(edit.text_start, text.data(), text.size());
    edit.text_end = edit.text_start + text.size();
    *edit.text_end = 0;
    edit.line_count = count_breaks(edit.text_start, edit.text_end);
}

void find_at_end(benchmark::State& state, const char* pattern, const char* options)
{
    shared::text_rows = 22;
    std::snprintf(search_string, sizeof search_string, "%s", pattern);
    std::snprintf(search_options, sizeof search_options, "%s", options);
    search_mode = mode_find;
    for (auto _ : state) {
        move_to(edit.text_start);
        if (!find_next(-1, 1, 0)) state.SkipWithError("not found");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text_limit);
}

// English lines: the first letter of the pattern is frequent.
void BM_find_word(benchmark::State& state)
{
    load("the quick brown fox jumps over the lazy dog; zeal and zest\r\n", " zebra");
    find_at_end(state, "zebra", "");
}
BENCHMARK(BM_find_word);

void BM_find_word_any_case(benchmark::State& state)
{
    load("The Quick Brown Fox Jumps Over The Lazy Dog; Zeal And Zest\r\n", " zebra");
    find_at_end(state, "ZEBRA", "U");
}
BENCHMARK(BM_find_word_any_case);

// One line of 2-byte codes in which the pattern's bytes stand at every odd
// offset: each of those candidates needs the test for a second byte.
void BM_find_code_in_one_long_line(benchmark::State& state)
{
    load("\xB0\xC1", "\xC1\xB0");
    find_at_end(state, "\xC1\xB0", "");
}
BENCHMARK(BM_find_code_in_one_long_line);

// The floor of BM_find_word: memmem on the same text.
void BM_find_word_memmem(benchmark::State& state)
{
    load("the quick brown fox jumps over the lazy dog; zeal and zest\r\n", " zebra");
    const size_t n = size_t(edit.text_end - edit.text_start);
    for (auto _ : state) {
        const void* at = memmem(edit.text_start, n, "zebra", 5);
        benchmark::DoNotOptimize(at);
        if (!at) state.SkipWithError("not found");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text_limit);
}
BENCHMARK(BM_find_word_memmem);

constexpr int replacements = 5000;
const char* const replace_text = "a zebra ran\r\n";

// 5000 times "zebra" made "gnu" from the top, as replacing without questions
// does it: find the next match, put the new bytes in its place.
void BM_replace_5000(benchmark::State& state)
{
    shared::text_rows = 22;
    std::snprintf(search_string, sizeof search_string, "zebra");
    std::snprintf(replace_string, sizeof replace_string, "gnu");
    search_options[0] = 0;
    search_mode = mode_replace_all;
    for (auto _ : state) {
        state.PauseTiming();
        load(replace_text, "");
        move_to(edit.text_start);
        state.ResumeTiming();
        int32_t p = -1;
        for (int n = 0; n < replacements; ++n) {
            if (!find_next(p, n == 0, uint16_t(edit.top_line + edit.cursor_row)) || !replace_at_cursor()) {
                state.SkipWithError("replacement failed");
                break;
            }
            p = int32_t(edit.cursor - edit.text_start) + 3 - 1;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * replacements);
}
BENCHMARK(BM_replace_5000)->Unit(benchmark::kMicrosecond);

// The floor of BM_replace_5000: memmem finds, memmove closes the gap.
void BM_replace_5000_memmem(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        load(replace_text, "");
        state.ResumeTiming();
        uint8_t* t = edit.text_start;
        size_t length = size_t(edit.text_end - t), at = 0;
        for (int n = 0; n < replacements; ++n) {
            auto* hit = static_cast<uint8_t*>(memmem(t + at, length - at, "zebra", 5));
            if (!hit) {
                state.SkipWithError("not found");
                break;
            }
            std::memmove(hit + 3, hit + 5, length - size_t(hit + 5 - t) + 1);
            std::memcpy(hit, "gnu", 3);
            length -= 2;
            at = size_t(hit - t) + 3;
        }
        benchmark::DoNotOptimize(t);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * replacements);
}
BENCHMARK(BM_replace_5000_memmem)->Unit(benchmark::kMicrosecond);

}  // namespace
