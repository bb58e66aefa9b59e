// The virtual printer on the PC's printer port: a thread reads the port's
// bytes from a pipe, prints them, and hands every finished job on as a PDF
// file, to the host's print queue, or both.
//
// A job ends at ESC @ (the printer is reset) or ESC e (the module printer's
// text ends) after something was printed, when the port has been idle for
// five seconds, and when the PC stops.
#pragma once

#include <string>

#include "printer/escp_printer.h"

namespace pc {

struct VirtualPrinterOptions {
    Paper paper;
    std::string pdf;         // a file (later jobs FILE-2.pdf, ...) or a directory; empty: none
    bool queue = false;      // hand each job to the print system (lp)
    std::string queue_name;  // empty: the default queue
    int idle_ms = 5000;
};

// The file name of job `number` (1, 2, ...) for a --printer-pdf target; in a
// directory the first print-NNN.pdf not there yet.
std::string job_pdf_name(const std::string& target, int number);

// Starts the printer; returns the port's end of the pipe, or -1 and a message.
int start_virtual_printer(const VirtualPrinterOptions& options, std::string* error);
// Prints what is still in the pipe (the port's end closed by the caller),
// ends the last job and stops the thread.
void stop_virtual_printer();

}  // namespace pc
