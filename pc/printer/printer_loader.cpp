/*
 * Opens the printer library at run time, looks up its two C entry points and forwards start and
 * stop to them, so this code needs no link-time dependency on it.
 */
#include "printer/printer_loader.h"

#include <dlfcn.h>

#include "frontend/plugin_library.h"

namespace pc {

namespace {

// Null until a library has supplied the entry, which makes unloading without a start do nothing.
void (*stop_entry)() = nullptr;

}  // namespace

int load_virtual_printer(const VirtualPrinterOptions& options, std::string* error)
{
    using Start = int (*)(const VirtualPrinterOptions*, std::string*);
    void* library = open_plugin("libdospc_printer.so");
    Start start = library ? reinterpret_cast<Start>(dlsym(library, "dospc_start_virtual_printer")) : nullptr;
    stop_entry = library ? reinterpret_cast<void (*)()>(dlsym(library, "dospc_stop_virtual_printer")) : nullptr;
    if (!start || !stop_entry) {
        const char* why = dlerror();
        *error = std::string("cannot open the virtual printer: ") + (why ? why : "no entry points");
        return -1;
    }
    return start(&options, error);
}

void unload_virtual_printer()
{
    // Harmless after a failed start or a second call, since the library's stop returns at once
    // when no printer runs.
    if (stop_entry) stop_entry();
}

}  // namespace pc
