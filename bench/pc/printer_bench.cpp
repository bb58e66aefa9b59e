// Printing a 64 KB document (780 lines on an 8-pin printer: 2.6 MB of bytes)
// through the printer port into a --printer file, beside one write(2) of the
// same bytes as the floor.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bios/boot.h"
#include "dospc.h"

namespace {

constexpr size_t job_bytes = 2600000;
const std::string sink_path = "/tmp/dospc_printer_bench." + std::to_string(getpid());

int open_sink() { return open(sink_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644); }

void BM_print_job_through_the_port(benchmark::State& state)
{
    pc::BootOptions options;
    options.printer_fd = open_sink();
    pc::boot_in_process(options);
    for (auto _ : state) {
        for (size_t i = 0; i < job_bytes; ++i)
            if (dos::printer_send(uint8_t(i * 7)) != 0x90) return state.SkipWithError("the printer refused a byte");
        if (dos::printer_status() != 0x90)  // the job's end: every byte handed on
            return state.SkipWithError("the printer failed");
        lseek(options.printer_fd, 0, SEEK_SET);
    }
    close(options.printer_fd);
    unlink(sink_path.c_str());
    state.SetBytesProcessed(int64_t(state.iterations() * job_bytes));
}
BENCHMARK(BM_print_job_through_the_port)->Unit(benchmark::kMillisecond);

void BM_print_job_in_one_write(benchmark::State& state)
{
    std::vector<uint8_t> bytes(job_bytes);
    for (size_t i = 0; i < job_bytes; ++i) bytes[i] = uint8_t(i * 7);
    int fd = open_sink();
    for (auto _ : state) {
        if (write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) return state.SkipWithError("write failed");
        lseek(fd, 0, SEEK_SET);
    }
    close(fd);
    unlink(sink_path.c_str());
    state.SetBytesProcessed(int64_t(state.iterations() * job_bytes));
}
BENCHMARK(BM_print_job_in_one_write)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
