// The virtual printer from its library (libdospc_printer.so), loaded on the
// first start.
#pragma once

#include <string>

#include "printer/print_jobs.h"

namespace pc {

// As start_virtual_printer; -1 and a message also when the library cannot be opened.
int load_virtual_printer(const VirtualPrinterOptions& options, std::string* error);
// As stop_virtual_printer; nothing when it was never loaded.
void unload_virtual_printer();

}  // namespace pc
