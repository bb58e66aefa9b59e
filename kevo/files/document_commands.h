// The file commands on the active window's document: new, load, load again,
// save, save under a new name, block files, quit; and the question about
// unsaved changes that each of them asks before the document is lost.
#pragma once

#include <cstdint>

#include "buffer/text_buffer.h"
#include "key_codes.h"

namespace kevo {

// 1 while the document carries a generated name and was never loaded from or
// saved to a file the user named; the active window's.
inline uint16_t& doc_untitled = active_window.doc_untitled;

// The texts the save-as and the block-file prompts propose.
inline char save_as_name[80] = "";
inline char block_file_name[80] = "";

// Sets doc_clean; the status line shows the name greyed out while it is 0.
void set_doc_clean(uint16_t flag);

// 'Y' (saved, or nothing to save), 'N' (not saved) or shared::cancelled (cancel the command).
int ask_save_changes();

// The n bytes just put at the cursor become the shown block; the document has changed.
void mark_inserted_block(uint32_t n);

// Command results: 1 finished (the menu may close), 0 cancelled or failed.
int new_document();
int load_document();
int reload_document();
int save_document();
int save_document_as();
int read_block_file();
int write_block_file();
// The document is saved from now on as UTF-8 (LF line ends, no byte-order
// mark) when it was Johab, as Johab when it was UTF-8; it counts as changed.
int switch_document_encoding();

}  // namespace kevo
