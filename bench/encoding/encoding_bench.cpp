// A 64 KB UTF-8 document of Korean lines with Hanja and box characters: the
// survey and conversion of a load, and the conversion of a save (the budget
// is 1 ms each).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "text_encoding.h"

namespace {

// Builds one mixed text and times its way into Johab and back. The load benchmark repeats the
// survey and the conversion; the save benchmark converts once before its loop and times only the
// return to UTF-8. Both report their rate in UTF-8 bytes, so the two figures can be compared.
std::string document_utf8()
{
    const std::string lines[] = {"가을 하늘 공활한데 높고 구름 없이 밝은 달은 우리 가슴\n",
                                 "┌──────┬──────┐ 漢字 表 KEVO 2.2\n", "plain ASCII line, numbers 12345\n"};
    std::string text;
    for (int i = 0; text.size() < 65536; ++i) text += lines[i % 3];
    // The cut can fall inside a character. The loop below drops every trailing byte from 0x80 up,
    // so the text ends in an ASCII byte and may be a little shorter than 65536.
    text.resize(65536);
    while ((uint8_t(text.back()) & 0xC0) == 0x80 || uint8_t(text.back()) >= 0xC0) text.pop_back();
    return text;
}

const uint8_t* bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

void load(benchmark::State& state)
{
    const std::string utf8 = document_utf8();
    std::vector<uint8_t> johab(utf8.size() * 2);
    for (auto _ : state) {
        shared::TextSurvey survey;
        shared::survey_text(&survey, bytes(utf8), uint32_t(utf8.size()), 0);
        shared::Recoded r =
            shared::utf8_to_johab(bytes(utf8), uint32_t(utf8.size()), johab.data(), uint32_t(johab.size()), 1, 0);
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(utf8.size()));
}
BENCHMARK(load)->Unit(benchmark::kMicrosecond);

void save(benchmark::State& state)
{
    const std::string utf8 = document_utf8();
    std::vector<uint8_t> johab(utf8.size() * 2), out(utf8.size() + 16);
    shared::Recoded c =
        shared::utf8_to_johab(bytes(utf8), uint32_t(utf8.size()), johab.data(), uint32_t(johab.size()), 1, 0);
    for (auto _ : state) {
        // Only the c.length bytes that the conversion produced go in, not the whole johab buffer.
        shared::Recoded r = shared::johab_to_utf8(johab.data(), c.length, out.data(), uint32_t(out.size()), 1, 0);
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(utf8.size()));
}
BENCHMARK(save)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
