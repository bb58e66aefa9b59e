// libFuzzer target for the virtual printer's ESC/P reader: any bytes, fed in
// two pieces so that commands are cut between reads, print without a crash.
#include <cstddef>
#include <cstdint>

#include "printer/escp_printer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    pc::Paper paper;
    pc::paper_by_name(size % 2 ? "a4" : "letter", &paper);
    size_t pages = 0;
    pc::EscpPrinter printer;
    pc::printer_start(&printer, paper, [&](pc::PrintJob&& job) { pages += job.pages.size(); });
    const size_t half = size / 2;
    pc::printer_feed(&printer, data, half);
    pc::printer_feed(&printer, data + half, size - half);
    pc::printer_end_job(&printer);
    return pages > 100000 ? 1 : 0;
}
