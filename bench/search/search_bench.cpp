// Finding a match at the very end of a full 65500-byte document.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "adapter.h"
#include "editor/search_replace.h"
#include "editor/text_buffer.h"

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

}  // namespace
