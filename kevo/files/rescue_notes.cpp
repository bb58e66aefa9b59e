#include "files/rescue_notes.h"

#include <cstdio>
#include <cstring>

#include "display/document_view.h"
#include "dospc.h"
#include "editor/text_buffer.h"
#include "johab_literal.h"
#include "files/document_name.h"
#include "ui/message_boxes.h"
#include "ui/screen_windows.h"

namespace kevo {

namespace {

// The longest directory the box shows whole; a longer one shows its end.
constexpr size_t shown_directory = 26;

void note(int slot, const EditState& e, const char* name)
{
    dos::rescue_text(slot, e.text_start, uint32_t(e.text_end - e.text_start), name, !e.doc_clean);
}

}  // namespace

void note_texts_for_rescue()
{
    if (!edit.text_start) return;
    note(0, edit, document_name);
    if (window_count == 2 && parked_window.edit.text_start)
        note(1, parked_window.edit, parked_window.document_name);
    else
        dos::rescue_text(1, nullptr, 0, "", 0);
}

void report_rescued_texts()
{
    char directory[300];
    if (dos::rescued_texts(directory, sizeof directory) == 0) return;
    size_t n = std::strlen(directory);
    char shown[shown_directory + 1];
    if (n > shown_directory)
        std::snprintf(shown, sizeof shown, "...%s", directory + n - (shown_directory - 3));
    else
        std::snprintf(shown, sizeof shown, "%s", directory);
    char text[80];
    std::snprintf(text, sizeof text, JOHAB("살려 둔 글이 %s 에 있습니다"), shown);
    message_box(text);
}

}  // namespace kevo
