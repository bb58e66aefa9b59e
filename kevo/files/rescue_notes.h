// The report of texts the PC rescued from an earlier run (the texts are told
// to it at every key wait: buffer/far_buffers.h).
#pragma once

namespace kevo {

// Says in a message box that texts of an earlier run were rescued, and where.
void report_rescued_texts();

}  // namespace kevo
