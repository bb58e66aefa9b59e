// Alt-Q over a whole document: every word of 64 KB of Korean text goes to
// the dictionary, and none is unknown, so the check runs to the end.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "buffer/text_buffer.h"
#include "editor/spelling.h"
#include "text_encoding.h"

namespace kevo {
namespace {

void BM_spelling_check_64k_document(benchmark::State& state)
{
    static std::vector<uint8_t> buffer(document_buffer_size);
    const std::string line = "우리는 학교에서 공부를 열심히 합니다. 오늘은 날씨가 좋습니다.\n";
    std::string utf8;
    while (utf8.size() < 90000) utf8 += line;
    start_document(buffer.data());
    shared::Recoded r = shared::utf8_to_johab(reinterpret_cast<const uint8_t*>(utf8.data()), uint32_t(utf8.size()),
                                              edit.text_start, text_limit, 1, 0);
    edit.text_end = edit.text_start + r.length;
    *edit.text_end = 0;
    edit.line_count = count_breaks(edit.text_start, edit.text_end);
    uint16_t n = 0;
    if (next_unknown_word(edit.text_start, &n)) state.SkipWithError("a word of the document is unknown");
    for (auto _ : state) benchmark::DoNotOptimize(next_unknown_word(edit.text_start, &n));
    state.SetBytesProcessed(int64_t(state.iterations()) * r.length);
}
BENCHMARK(BM_spelling_check_64k_document)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kevo
