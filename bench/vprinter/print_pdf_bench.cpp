// A 64 KB document printed on the virtual printer: its 24-pin stream (rows
// rendered by KEVO's printer fonts, fed and paged as KEVO sends them) to the
// printer's raster alone, and on to a PDF file. The PDF may cost only a few
// times the raster.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "print/bit_image_row.h"
#include "print_fixture.h"
#include "printer/escp_printer.h"
#include "printer/pdf_pages.h"

namespace {

// Johab: 한글 글자 찍기 (D0 65 8B 69 / 8B 69 B8 61 / BF A2 8B A1) and some English.
const std::string line_text = "\xD0\x65\x8B\x69 \x8B\x69\xB8\x61 \xBF\xA2\x8B\xA1 KEVO prints this line on paper.";

std::string feed(int n) { return std::string("\x1b\x33") + char(n) + "\n"; }

// KEVO's stream for 64 KB of such lines at 180 dpi: ESC @ CR, a row and a
// 28-unit feed a line, a form feed past 1938 units, the reset at the end.
const std::string& document_stream()
{
    static std::string stream;
    if (!stream.empty()) return stream;
    printfonts_test::use_print_buffers("but1han.prf");
    stream = "\x1b@\r";
    int page_feed = 0;
    for (size_t text = 0; text < 64 * 1024; text += line_text.size() + 2) {
        const uint16_t bytes =
            kevo::render_print_line(reinterpret_cast<const uint8_t*>(line_text.data()), uint16_t(line_text.size()));
        const int columns = bytes / 3;
        stream += std::string("\x1b*\x27") + char(columns & 0xFF) + char(bytes / 768);
        stream.append(reinterpret_cast<const char*>(kevo::lower_row), bytes);
        stream += feed(28);
        page_feed += 28;
        if (page_feed > 1938) {
            page_feed = 0;
            stream += "\x0c";
        }
    }
    stream += "\x1b@\x1b\x33\x24";
    return stream;
}

std::vector<pc::PrintJob> print(const std::string& bytes)
{
    std::vector<pc::PrintJob> jobs;
    pc::Paper paper;
    pc::paper_by_name("a4", &paper);
    pc::EscpPrinter printer;
    pc::printer_start(&printer, paper, [&](pc::PrintJob&& job) { jobs.push_back(std::move(job)); });
    pc::printer_feed(&printer, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    pc::printer_end_job(&printer);
    return jobs;
}

void stream_to_raster(benchmark::State& state)
{
    const std::string& bytes = document_stream();
    size_t pages = 0;
    for (auto _ : state) pages = print(bytes)[0].pages.size();
    state.counters["pages"] = double(pages);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(stream_to_raster)->Unit(benchmark::kMillisecond);

void stream_to_pdf(benchmark::State& state)
{
    const std::string& bytes = document_stream();
    const std::string path = "/tmp/vprinter-bench-" + std::to_string(getpid()) + ".pdf";
    std::string error;
    if (!pc::load_printer_fonts(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        std::vector<pc::PrintJob> jobs = print(bytes);
        if (!pc::write_job_pdf(jobs[0], path, "bench", &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    unlink(path.c_str());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(stream_to_pdf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
