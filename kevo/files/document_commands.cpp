/*
 * Carries out the file commands on the active document: a command asks for a name where it needs
 * one, resolves it, reads or writes the text, and then updates the document's name and clean
 * state. The name changes only after the transfer has succeeded, except for a command-line name,
 * which is taken over at once. The prompts' proposals are refreshed from last_path even when the
 * transfer fails. ask_save_changes can itself save, and its cancelled result tells the caller to
 * leave the text alone.
 */
#include "files/document_commands.h"

#include <cstdio>
#include <cstring>

#include "boxes.h"
#include "buffer/redraw_flags.h"
#include "buffer/text_buffer.h"
#include "display/status_line.h"
#include "draw_text.h"
#include "files/document_name.h"
#include "files/file_names.h"
#include "files/file_status.h"
#include "files/text_files.h"
#include "input/key_reader.h"
#include "johab_literal.h"
#include "raster.h"
#include "text_encoding.h"
#include "widgets/input_line.h"
#include "widgets/message_boxes.h"

namespace kevo {

namespace {

// row counts units of four screen lines and title_y single lines, with the title two lines below
// the box's top: 13 * 4 + 2 = 54 and 21 * 4 + 2 = 86. Change the two together.
struct FilePrompt {
    uint16_t row;
    const char* title;
    uint16_t title_y;  // the rule is 18 lines below, the field 22
};
constexpr FilePrompt load_prompt{13, JOHAB(" 읽어들일 파일이름은"), 54};
constexpr FilePrompt save_prompt{21, JOHAB("  저장할  파일이름은 "), 86};
constexpr uint16_t prompt_col = 17, prompt_max = 30;

// Asks for a file name, proposing `proposal` selected. 1 with the name, upper
// case, in name (path_size bytes); 0 on ESC, a hot key or no memory.
int ask_file_name(const FilePrompt& prompt, const char* proposal, char* name)
{
    uint8_t* saved = shared::open_box(prompt_col, prompt.row, 33, 11);
    if (!saved) return 0;
    shared::draw_text(168, prompt.title_y, prompt.title);
    shared::draw_line(137, uint16_t(prompt.title_y + 18), 398, uint16_t(prompt.title_y + 18));
    char field[prompt_max + 1];
    std::snprintf(field, sizeof field, "%s", proposal);
    prompt_hangul = 0;
    int answered = edit_line(144, uint16_t(prompt.title_y + 22), prompt_max, uint16_t(std::strlen(field)), 1, field);
    shared::close_box(prompt_col, prompt.row, saved);
    if (!answered) return 0;
    upper_case(field);
    std::snprintf(name, path_size, "%s", field);
    return 1;
}

bool text_empty() { return edit.text_start == edit.text_end; }

void copy_name(char* into, const char* from) { std::snprintf(into, path_size, "%s", from); }

void show_loaded()
{
    redraw_flags = redraw_all;
    draw_status_line();
}

void nothing_to_save() { message_box(JOHAB("저장할 내용이 없습니다")); }

}  // namespace

void set_doc_clean(uint16_t flag)
{
    // Returning early spares the status line a redraw when the flag already has this value.
    if (edit.doc_clean == flag) return;
    edit.doc_clean = flag;
    if (flag)
        draw_status_line();
    else
        show_document_name();
}

int ask_save_changes()
{
    // 'Y' also means that nothing needed saving, so callers have to test only for cancelled.
    if (edit.doc_clean || text_empty()) return 'Y';
    char question[82];
    std::snprintf(question, sizeof question, JOHAB("%s 를 저장할까요?"), base_name(document_name));
    int answer = ask_yes_no(question);
    if (answer != 'Y') return answer;
    if (doc_untitled) {
        // Saving under a new name writes the file and marks the document clean.
        if (!save_document_as()) return shared::cancelled;
        doc_untitled = 0;
        return 'Y';
    }
    // A failed write counts as cancelled, which keeps the caller from discarding text that is not
    // on disk.
    if (!write_text_file(edit.text_start, edit.text_end, document_name, edit.format)) return shared::cancelled;
    set_doc_clean(1);
    return 'Y';
}

int new_document()
{
    // 'N' passes this test, so the changes are dropped on the user's word.
    if (ask_save_changes() == shared::cancelled) return 0;
    reset_document();
    set_default_document_name();
    draw_status_line();
    redraw_flags = redraw_all;
    // Makes the next save ask for a name instead of writing straight to the generated one.
    doc_untitled = 1;
    return 1;
}

int load_document()
{
    char name[path_size];
    if (command_line_used) {
        // The name given on the command line: no prompt, and a file that does
        // not exist yet starts an empty document under that name.
        copy_name(name, file_mask);
        if (!resolve_file_name(name)) {
            // Cleared on failure too, so the next load prompts instead of trying the same argument
            // again.
            command_line_used = false;
            return 0;
        }
        read_text_file(name, read_as_document);
        copy_name(document_name, name);
        // The argument has been used; from here file_mask serves as the load prompt's proposal.
        copy_name(file_mask, last_path);
        show_loaded();
        command_line_used = false;
        doc_untitled = 0;
        return 1;
    }
    if (!ask_file_name(load_prompt, file_mask, name)) return 0;
    int result = 0;
    // Only a successful read gives the document its new name; otherwise the old name stays.
    if (resolve_file_name(name) && read_text_file(name, read_as_document)) {
        copy_name(document_name, name);
        show_loaded();
        doc_untitled = 0;
        result = 1;
    }
    copy_name(file_mask, last_path);
    return result;
}

int reload_document()
{
    // An untitled document has no file to read again, so the user is asked for one.
    if (doc_untitled) return load_document();
    if (!document_name[0]) return 0;
    if (read_text_file(document_name, read_as_document)) show_loaded();
    return 1;
}

int save_document()
{
    // An empty text is never written, so a file already on disk keeps its contents.
    if (text_empty()) {
        nothing_to_save();
        return 1;
    }
    if (doc_untitled) return save_document_as();
    if (!write_text_file(edit.text_start, edit.text_end, document_name, edit.format)) return 0;
    set_doc_clean(1);
    return 1;
}

int save_document_as()
{
    // An untitled document proposes its generated name, a named one the path left by the last
    // save-as, which is empty at first.
    const char* proposal = doc_untitled ? document_name : save_as_name;
    if (text_empty()) {
        nothing_to_save();
        return 1;
    }
    char name[path_size];
    if (!ask_file_name(save_prompt, proposal, name)) return 0;
    int result = 0;
    if (resolve_file_name(name) && write_text_file(edit.text_start, edit.text_end, name, edit.format)) {
        copy_name(document_name, name);
        // Needed besides set_doc_clean, which draws nothing when the document was already clean
        // and would leave the old name on the screen.
        draw_status_line();
        set_doc_clean(1);
        doc_untitled = 0;
        result = 1;
    }
    copy_name(save_as_name, last_path);
    return result;
}

void mark_inserted_block(uint32_t n)
{
    edit.block_begin = edit.cursor;
    edit.block_end = edit.block_begin + n;
    edit.block_len = uint16_t(n);
    edit.block_shown = 1;
    redraw_flags = redraw_all;
    set_doc_clean(0);
}

int read_block_file()
{
    char name[path_size];
    if (!ask_file_name(load_prompt, block_file_name, name)) return 1;
    if (resolve_file_name(name)) {
        // Kept because block_begin is moved to the cursor for the read; when no bytes arrive, both
        // values are put back.
        uint8_t* begin = edit.block_begin;
        uint16_t len = edit.block_len;
        edit.block_begin = edit.cursor;
        uint32_t n = read_text_file(name, read_at_cursor);
        if (n) {
            mark_inserted_block(n);
        } else {
            edit.block_begin = begin;
            edit.block_len = len;
        }
    }
    copy_name(block_file_name, last_path);
    return 1;
}

int write_block_file()
{
    // An empty or reversed block ends the command before any prompt.
    if (!(edit.block_begin < edit.block_end)) return 1;
    char name[path_size];
    if (!ask_file_name(save_prompt, block_file_name, name)) return 1;
    // The block takes the document's own format, so a UTF-8 document gives a UTF-8 block file,
    // with a byte-order mark if the document has one.
    if (resolve_file_name(name)) write_text_file(edit.block_begin, edit.block_end, name, edit.format);
    copy_name(block_file_name, last_path);
    return 1;
}

int switch_document_encoding()
{
    // The values are utf8, bom and the line ends. Switching twice does not restore them: UTF-8
    // with a mark becomes Johab, then UTF-8 without one.
    edit.format = edit.format.utf8 ? TextFormat{} : TextFormat{1, 0, shared::line_ends_lf};
    // Set directly because the whole status line is drawn next anyway.
    edit.doc_clean = 0;
    draw_status_line();
    return 1;
}

}  // namespace kevo
