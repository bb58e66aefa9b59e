// The host's clipboard in the document and in prompts: Shift+Ins puts its
// text at the cursor as the block, as ^K R puts a file; Ctrl+Ins copies the
// block to it as UTF-8. Characters with no code on the other side are left
// out, and a message counts them.
#pragma once

#include <cstdint>

namespace kevo {

void paste_clipboard();
void copy_block_to_clipboard();

// The clipboard's first line as Johab text into out: at most max bytes and
// whole characters, TABs as spaces, no other control bytes. Returns its
// length; *left_out counts the characters Johab has no code for.
uint16_t clipboard_first_line(uint8_t* out, uint16_t max, uint32_t* left_out);

}  // namespace kevo
