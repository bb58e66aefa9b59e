#include "files/rescue_notes.h"

#include <cstdio>
#include <cstring>

#include "dospc.h"
#include "johab_literal.h"
#include "widgets/message_boxes.h"

namespace kevo {

namespace {

// The longest directory the box shows whole; a longer one shows its end.
constexpr size_t shown_directory = 26;

}  // namespace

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
