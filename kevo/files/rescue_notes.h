// The PC's rescue of unsaved text: where both windows' texts and names are,
// told at every key wait, and the report of texts rescued from an earlier run.
#pragma once

namespace kevo {

// Tells the PC the active window's text and the other window's (when two are open).
void note_texts_for_rescue();

// Says in a message box that texts of an earlier run were rescued, and where.
void report_rescued_texts();

}  // namespace kevo
