// The entry points of the virtual printer as a library of its own, which
// dospc opens only for --printer-pdf and --printer-queue (Cairo and its
// libraries are loaded by no other run).
#include "printer/print_jobs.h"

extern "C" int dospc_start_virtual_printer(const pc::VirtualPrinterOptions* options, std::string* error)
{
    return pc::start_virtual_printer(*options, error);
}

extern "C" void dospc_stop_virtual_printer() { pc::stop_virtual_printer(); }
