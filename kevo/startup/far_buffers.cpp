/*
 * Checks the guards of the main document buffer first, then the second window's, each with its own
 * text naming the buffer.
 */
#include "far_buffers.h"

#include <cstdio>

#include "dospc.h"
#include "far_block.h"
#include "startup/program_lifecycle.h"
#include "ui/screen_windows.h"

namespace kevo {

void check_buffer_guards()
{
    shared::check_far_guard(document_buffer, document_buffer_size, "a write past the document buffer");
    shared::check_far_guard(second_buffer, second_buffer_size, "a write past the second window's buffer");
}

}  // namespace kevo
