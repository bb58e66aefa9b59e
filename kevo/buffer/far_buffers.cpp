/*
 * Checks the guards behind the document buffers and reports each window's text, length, name and
 * unsaved state for rescue, the active window in slot 0 and the other in slot 1.
 */
#include "buffer/far_buffers.h"

#include "buffer/text_buffer.h"
#include "dospc.h"
#include "far_block.h"

namespace kevo {

namespace {

void note(int slot, const EditState& e, const char* name)
{
    dos::rescue_text(slot, e.text_start, uint32_t(e.text_end - e.text_start), name, !e.doc_clean);
}

}  // namespace

void check_buffer_guards()
{
    shared::check_far_guard(document_buffer, document_buffer_size, "a write past the document buffer");
    shared::check_far_guard(second_buffer, second_buffer_size, "a write past the second window's buffer");
}

void note_texts_for_rescue()
{
    if (!edit.text_start) return;
    note(0, edit, active_window.document_name);
    // Slot 1 is told of an empty text when there is no second document.
    if (window_count == 2 && parked_window.edit.text_start)
        note(1, parked_window.edit, parked_window.document_name);
    else
        dos::rescue_text(1, nullptr, 0, "", 0);
}

}  // namespace kevo
