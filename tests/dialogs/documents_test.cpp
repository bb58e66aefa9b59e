// Loading and saving documents on real files of mounted drives: round trips,
// backups, overwrite questions, full and write-protected disks, an open door,
// the buffer limit, block files and quitting with unsaved changes.
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "buffer/text_buffer.h"
#include "dialogs_fixture.h"
#include "dospc.h"
#include "files/critical_error.h"
#include "files/document_commands.h"
#include "files/document_name.h"
#include "files/file_status.h"
#include "files/text_files.h"
#include "machine/machine_state.h"
#include "ui/editing_loop.h"
#include "ui/screen_windows.h"
#include "widgets/errors.h"

namespace dialogs_test {

namespace {

using namespace kevo;

// Three CR LF breaks, one of them ending an empty line, and no break after the last line: the line
// count expected after loading is therefore 3, not 4.
const std::string korean_utf8 =
    "가을 하늘 공활한데 높고 구름 없이\r\n"
    "밝은 달은 우리 가슴 일편단심일세\r\n"
    "\r\n"
    "무궁화 삼천리 화려 강산, KEVO 2.2 test!";

using Files = std::map<std::string, std::string>;

// Compares the whole of drive C: before and after a command, so that a stray temporary file or a
// missing backup shows up as well as wrong contents.
class Documents : public DialogTest {
protected:
    // Every file of drive C: by name, with its contents.
    Files files() const
    {
        Files all;
        // Does not go down into subdirectories. The map sorts by name, so two listings compare
        // equal whatever order the host gives.
        for (const auto& entry : std::filesystem::directory_iterator(root))
            if (entry.is_regular_file()) all[entry.path().filename().string()] = read_host(entry.path().string());
        return all;
    }

    // A named document as after loading it, then changed.
    void named_and_changed(const char* name, const std::string& bytes)
    {
        // The text comes first because set_text resets the document; the name and the flags are
        // laid over that.
        set_text(bytes);
        std::snprintf(document_name, sizeof document_name, "%s", name);
        doc_untitled = 0;
        edit.doc_clean = 0;
    }
};

// Loads by a start-up name, then saves twice to follow the contents from the file into its backup.
TEST_F(Documents, JohabTextSurvivesLoadAndSaveByteForByte)
{
    std::string bytes = johab(korean_utf8);
    // An empty conversion would let the comparisons below pass without testing anything.
    ASSERT_GT(bytes.size(), 100u);
    write_host(host("LETTER.HAN"), bytes);
    // Makes load_document take the name from file_mask instead of prompting, which is why no key
    // is queued; "LETTER" gains the default extension on the way.
    command_line_used = true;
    std::snprintf(file_mask, sizeof file_mask, "LETTER");
    EXPECT_EQ(load_document(), 1);
    EXPECT_EQ(text(), bytes);
    EXPECT_STREQ(document_name, "C:\\LETTER.HAN");
    EXPECT_EQ(doc_untitled, 0);
    EXPECT_EQ(edit.doc_clean, 1);
    EXPECT_EQ(edit.line_count, 3);

    std::string changed = bytes + johab(" 끝");
    set_text(changed);
    // The new text must count as unsaved, so that the clean flag checked after saving is known to
    // have been set by the save.
    set_doc_clean(0);
    EXPECT_EQ(save_document(), 1);
    EXPECT_EQ(read_host(host("LETTER.HAN")), changed);
    EXPECT_EQ(read_host(host("LETTER.BAK")), bytes);
    EXPECT_EQ(edit.doc_clean, 1);
    // The document is already clean here, yet saving still writes it: the file holding "changed"
    // moves to the backup and pushes out the first version.
    EXPECT_EQ(save_document(), 1);  // the older backup is replaced
    EXPECT_EQ(read_host(host("LETTER.BAK")), changed);
}

TEST_F(Documents, AStartUpNameThatDoesNotExistStartsThatDocument)
{
    command_line_used = true;
    std::snprintf(file_mask, sizeof file_mask, "NEW");
    EXPECT_EQ(load_document(), 1);  // no message: no key is waiting for one
    EXPECT_EQ(text(), "");
    EXPECT_STREQ(document_name, "C:\\NEW.HAN");
    // The start-up name serves for one load; the flag is down again afterwards.
    EXPECT_FALSE(command_line_used);
    set_text("abc");
    EXPECT_EQ(save_document(), 1);  // no prompt
    EXPECT_EQ(read_host(host("NEW.HAN")), "abc");
    // No older file existed, so there was nothing to turn into a backup.
    EXPECT_EQ(read_host(host("NEW.BAK")), "<none>");
}

// Saves an untitled document under names that are already taken. The cases share their files and
// run in order: OTHER.HAN is refused first, while it still holds "other", and is overwritten in
// the last case.
TEST_F(Documents, SaveAsRules)
{
    struct Case {
        const char* what;
        std::string typed;
        std::initializer_list<const char*> answers;
        int result;
        const char* file;
        std::string content;
    };
    write_host(host("OTHER.HAN"), "other");
    write_host(host("X.BAK"), "old backup");
    write_host(host("RO.HAN"), "read only");
    chmod(host("RO.HAN").c_str(), 0444);
    std::filesystem::create_directory(host("DIR.HAN"));
    // clang-format off
    const Case cases[] = {
        {"overwrite, no", "OTHER", {"Right", "Enter"}, 0, "OTHER.HAN", "other"},
        {"onto a backup", "X.BAK", {"Enter"}, 1, "X.BAK", "mine"},
        {"read-only target", "RO", {"Esc"}, 0, "RO.HAN", "read only"},
        {"directory target", "DIR", {"Esc"}, 0, "DIR.HAN", ""},
        {"overwrite, yes", "OTHER", {"Enter"}, 1, "OTHER.HAN", "mine"},
    };
    // clang-format on
    for (const Case& c : cases) {
        named_and_changed("NONAME.HAN", "mine");
        // Makes save_document ask for a name, so the keys are the name, Enter, and then the answer
        // to the question or message that follows.
        doc_untitled = 1;
        type(c.typed);
        keys({"Enter"});
        keys(c.answers);
        EXPECT_EQ(save_document(), c.result) << c.what;
        EXPECT_EQ(read_host(host(c.file)), c.content) << c.what;
        // The result and the clean flag agree: 1 after a save, 0 after a refusal, when the changes
        // are still unsaved.
        EXPECT_EQ(edit.doc_clean, c.result) << c.what;
        EXPECT_TRUE(all_keys_used()) << c.what;
    }
    EXPECT_TRUE(std::filesystem::is_directory(host("DIR.HAN")));
    // Saving onto a name that is itself a backup makes no further backup.
    EXPECT_EQ(read_host(host("X.BAK.BAK")), "<none>");
    EXPECT_EQ(read_host(host("OTHER.BAK")), "other");  // overwriting keeps the old file as backup
}

// Fails a save for lack of room, then repeats it with room, to show that neither the file, its
// backup nor the text in memory suffered from the first attempt.
TEST_F(Documents, AFullDiskKeepsTheLastGoodCopy)
{
    write_host(host("LETTER.HAN"), "version one");
    write_host(host("LETTER.BAK"), "version zero");
    const auto before = files();
    named_and_changed("C:\\LETTER.HAN", "version two, longer");
    set_drive_flags('C', pc::drive_full);
    // Closes the error message; no question comes before it, since the document already has a
    // name.
    keys({"Esc"});
    snapshot_at_next_key("error_39");
    EXPECT_EQ(save_document(), 0);
    EXPECT_EQ(edit.doc_clean, 0);
    EXPECT_EQ(files(), before);  // no temporary file is left either
    EXPECT_EQ(text(), "version two, longer");
    EXPECT_TRUE(all_keys_used());

    // The drive stays mounted and merely stops being full.
    set_drive_flags('C', 0);
    EXPECT_EQ(save_document(), 1);
    // "version zero" is gone: the backup holds the file that was on disk just before the save that
    // succeeded.
    EXPECT_EQ(files(), (Files{{"LETTER.BAK", "version one"}, {"LETTER.HAN", "version two, longer"}}));
}

// Every way of writing over a file: on a full disk nothing changes; with room
// the old file becomes the backup (none when the target is a backup itself).
TEST_F(Documents, OverwritingIsSafeForEveryCommand)
{
    struct Case {
        const char* what;
        const char* typed;  // the name given to the prompt, if there is one
        int (*command)();
        Files after;
    };
    // Saving under the document's own name: "letter" moves to LETTER.BAK over "letter backup", and
    // the OTHER pair is untouched.
    const Files letter_saved = {
        {"LETTER.BAK", "letter"}, {"LETTER.HAN", "new text"}, {"OTHER.BAK", "other backup"}, {"OTHER.HAN", "other"}};
    // Writing to another name backs up that name's old file, not the document's: "other" lands in
    // OTHER.BAK while both LETTER files stay.
    const Files other_replaced = {
        {"LETTER.BAK", "letter backup"}, {"LETTER.HAN", "letter"}, {"OTHER.BAK", "other"}, {"OTHER.HAN", "new text"}};
    // The target is a backup, so its old contents are replaced outright and OTHER.HAN is left as
    // it was.
    const Files backup_replaced = {
        {"LETTER.BAK", "letter backup"}, {"LETTER.HAN", "letter"}, {"OTHER.BAK", "new text"}, {"OTHER.HAN", "other"}};
    const Case cases[] = {
        {"F2", "", save_document, letter_saved},
        {"save as over another file", "OTHER", save_document_as, other_replaced},
        {"save as onto a backup", "OTHER.BAK", save_document_as, backup_replaced},
        {"block write over another file", "OTHER", write_block_file, other_replaced},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool full : {true, false}) {
            // The four files are written anew in each round, so the outcome of one round cannot
            // reach the next.
            write_host(host("LETTER.HAN"), "letter");
            write_host(host("LETTER.BAK"), "letter backup");
            write_host(host("OTHER.HAN"), "other");
            write_host(host("OTHER.BAK"), "other backup");
            const Files before = files();
            named_and_changed("C:\\LETTER.HAN", "new text");
            // The block spans the whole document, so the block command writes the same "new text"
            // as the save commands and can share their expected files.
            edit.block_begin = edit.text_start;
            edit.block_end = edit.text_end;
            // The names remembered from an earlier round are emptied so that the typed name does
            // not meet them.
            save_as_name[0] = block_file_name[0] = 0;
            set_drive_flags('C', full ? pc::drive_full : 0);
            if (*c.typed) {
                type(c.typed);
                keys({"Enter", "Enter"});  // the name, and yes to writing over the file
            }
            // Queued last because the message follows the answer about overwriting. For F2 it is
            // the sole key.
            if (full) keys({"Esc"});  // the message of the full disk
            c.command();
            EXPECT_TRUE(all_keys_used());
            EXPECT_EQ(files(), full ? before : c.after) << (full ? "full disk" : "room");
            EXPECT_EQ(text(), "new text");
        }
    }
}

// The temporary name never takes a file of the user's.
TEST_F(Documents, TheTemporaryNameAvoidsTheUsersFiles)
{
    // Two likely temporary names are already taken, so the save has to find another one and must
    // leave nothing of it behind.
    write_host(host("LETTER.HAN"), "letter");
    write_host(host("LETTER.$$$"), "mine");
    write_host(host("LETTER.$$0"), "mine too");
    named_and_changed("C:\\LETTER.HAN", "new text");
    EXPECT_EQ(save_document(), 1);
    EXPECT_EQ(
        files(),
        (Files{
            {"LETTER.$$$", "mine"}, {"LETTER.$$0", "mine too"}, {"LETTER.BAK", "letter"}, {"LETTER.HAN", "new text"}}));
    // A document of that very name is saved through another one.
    named_and_changed("C:\\LETTER.$$$", "mine, edited");
    // The document's own name looks like a temporary one here. Its old contents "mine" go to
    // LETTER.BAK, where they replace the "letter" left by the first save.
    EXPECT_EQ(save_document(), 1);
    EXPECT_EQ(read_host(host("LETTER.$$$")), "mine, edited");
    EXPECT_EQ(read_host(host("LETTER.BAK")), "mine");
    EXPECT_EQ(read_host(host("LETTER.$$0")), "mine too");
    EXPECT_EQ(read_host(host("LETTER.$$1")), "<none>");
}

// Saves to a write-protected drive and cancels at the critical-error box; the text must stay
// unsaved with no further message.
TEST_F(Documents, AWriteProtectedDiskAsksAndCancelsQuietly)
{
    std::string a = mount('A', pc::drive_read_only | pc::drive_removable);
    named_and_changed("C:\\LETTER.HAN", "text");
    doc_untitled = 1;
    type("A:NEW");
    // Enter ends the name and Esc answers the critical-error box. Nothing is queued for a message
    // after that, so one would have no key to close it.
    keys({"Enter", "Esc"});
    // Taken at the first key wait, so it shows the save prompt before the name is typed, not the
    // error box.
    snapshot_at_next_key("save_prompt");
    EXPECT_EQ(save_document(), 0);
    EXPECT_EQ(read_host(a + "/NEW.HAN"), "<none>");
    EXPECT_EQ(edit.doc_clean, 0);
    // No error number may be left over, or a message could still follow the cancelled command.
    EXPECT_EQ(error_code, 0);
    EXPECT_TRUE(all_keys_used());
}

// Wraps the real critical-error handler to change the drive between the user's answer and the next
// attempt.
TEST_F(Documents, TryingAgainAfterClosingTheDoorCompletesTheLoad)
{
    std::string b = mount('B', pc::drive_removable);
    std::string bytes = johab(korean_utf8);
    write_host(b + "/DOC.HAN", bytes);
    set_drive_flags('B', pc::drive_removable | pc::drive_door_open);
    // Static because the handler below captures nothing; set to 0 separately because a static's
    // initializer would not run again if the test were repeated.
    static int codes_seen;
    codes_seen = 0;
    // The user closes the door while the box asks, then answers.
    dos::set_critical_handler([](int code, int drive, bool writing) {
        // The box reads its answer first and the door is closed after it, so the repeated attempt
        // finds the drive ready.
        int r = critical_error_handler(code, drive, writing);
        ++codes_seen;
        EXPECT_EQ(code, 2);
        // Clears the one bit and keeps the others, so the drive remains mounted and removable.
        pc::machine()->drives[drive].flags &= uint8_t(~pc::drive_door_open);
        return r;
    });
    type("B:DOC");
    // The first Enter ends the file name, the second accepts the box's preselected choice to try
    // again.
    keys({"Enter", "Enter"});
    EXPECT_EQ(load_document(), 1);
    EXPECT_EQ(codes_seen, 1);
    EXPECT_EQ(text(), bytes);
    EXPECT_STREQ(document_name, "B:\\DOC.HAN");
    // The mask takes over the full name of the loaded file, drive and extension included.
    EXPECT_STREQ(file_mask, "B:\\DOC.HAN");
}

// Checks how names are cut up: the last extension is the one replaced, so A.B.C gives A.B.BAK, and
// a name ending in .BAK gives itself, which is how a caller can tell that no backup is possible.
TEST_F(Documents, BackupAndBaseNames)
{
    struct Case {
        const char* path;
        const char* backup;
        const char* base;
    };
    // clang-format off
    const Case cases[] = {
        {"C:\\LETTER.HAN", "C:\\LETTER.BAK", "LETTER.HAN"},
        {"C:\\DOCS.OLD\\LETTER", "C:\\DOCS.OLD\\LETTER.BAK", "LETTER"},   // a dot in a directory is no extension
        {"A:X.BAK", "A:X.BAK", "X.BAK"},
        {"B:\\A.B.C", "B:\\A.B.BAK", "A.B.C"},
    };
    // clang-format on
    for (const Case& c : cases) {
        char backup[80];
        backup_name(c.path, backup);
        EXPECT_STREQ(backup, c.backup) << c.path;
        EXPECT_STREQ(base_name(c.path), c.base) << c.path;
    }
    // An empty path has no base name and gives null, so the result must be checked before it is
    // used as a string.
    EXPECT_EQ(base_name(""), nullptr);
}

TEST_F(Documents, FileStatusTellsTheFourKinds)
{
    write_host(host("RW.HAN"), "x");
    write_host(host("RO.HAN"), "x");
    chmod(host("RO.HAN").c_str(), 0444);
    std::filesystem::create_directory(host("SUB"));
    EXPECT_EQ(file_status("C:\\RW.HAN"), status_writable);
    EXPECT_EQ(file_status("C:\\RO.HAN"), status_read_only);
    EXPECT_EQ(file_status("C:\\SUB"), status_directory);
    EXPECT_EQ(file_status("C:\\NONE.HAN"), status_missing);
    // Asking about a missing file is an ordinary answer and leaves no error number behind.
    EXPECT_EQ(error_code, 0);
}

// Goes through cancel and "no" for both commands; after either answer the edits must not have
// reached the disk.
TEST_F(Documents, NewAndReloadAskFirst)
{
    write_host(host("LETTER.HAN"), "on disk");
    named_and_changed("C:\\LETTER.HAN", "edited");
    keys({"Esc"});  // the question about the changes: the command is cancelled
    // Reloading returns 1 for a cancelled question as well as for a finished reload, so the text
    // is what tells the two apart. new_document returns 0 when cancelled.
    EXPECT_EQ(reload_document(), 1);
    EXPECT_EQ(text(), "edited");
    keys({"Right", "Enter"});  // no: the file comes back unsaved
    EXPECT_EQ(reload_document(), 1);
    EXPECT_EQ(text(), "on disk");
    EXPECT_EQ(edit.doc_clean, 1);
    // Answering no saved nothing, so no backup came into being.
    EXPECT_EQ(read_host(host("LETTER.BAK")), "<none>");

    named_and_changed("C:\\LETTER.HAN", "edited");
    keys({"Esc"});
    EXPECT_EQ(new_document(), 0);
    EXPECT_EQ(text(), "edited");
    keys({"Right", "Enter"});
    EXPECT_EQ(new_document(), 1);
    EXPECT_EQ(text(), "");
    EXPECT_STREQ(document_name, "NONAME.HAN");
    EXPECT_EQ(doc_untitled, 1);
    EXPECT_EQ(read_host(host("LETTER.HAN")), "on disk");
    // An untitled document reloads through the load prompt.
    keys({"Esc"});
    EXPECT_EQ(reload_document(), 0);
    EXPECT_TRUE(all_keys_used());
}

// The document limit is 64000 bytes: a file of that length loads without a question, and one byte
// more brings up the question whether to cut it.
TEST_F(Documents, ALongFileAsksBeforeItIsCut)
{
    std::string exact(64000, 'a');
    write_host(host("EXACT.HAN"), exact);
    write_host(host("LONG.HAN"), exact + "b");
    EXPECT_EQ(read_text_file("C:\\EXACT.HAN", read_as_document), 64000u);  // no question
    set_text("kept");
    // Moves to "no". The read then gives 0 and the text that was there stays.
    keys({"Right", "Enter"});
    EXPECT_EQ(read_text_file("C:\\LONG.HAN", read_as_document), 0u);
    EXPECT_EQ(text(), "kept");
    keys({"Enter"});
    // "Yes" keeps the first 64000 bytes; the final "b" is dropped, so the text equals the shorter
    // file.
    EXPECT_EQ(read_text_file("C:\\LONG.HAN", read_as_document), 64000u);
    EXPECT_EQ(text(), exact);
    write_host(host("EMPTY.HAN"), "");
    keys({"Esc"});
    // An empty file also gives 0, after a message, and does not clear the document.
    EXPECT_EQ(read_text_file("C:\\EMPTY.HAN", read_as_document), 0u);
    EXPECT_EQ(text(), exact);
    EXPECT_TRUE(all_keys_used());
}

// Inserts a file as a block, then writes that same block out again.
TEST_F(Documents, BlockFilesGoInAtTheCursorAndOut)
{
    write_host(host("INS.HAN"), "XY\tZ");
    set_text("abcd");
    move_to(edit.text_start + 2);
    type("INS");
    keys({"Enter"});
    EXPECT_EQ(read_block_file(), 1);
    // The tab is expanded by the columns of the file, not of the document: "XY" ends at column 2,
    // so six spaces reach column 8 even though the text goes in at column 2. Two letters, six
    // spaces and "Z" make the block length of 9.
    EXPECT_EQ(text(), "abXY      Zcd");
    EXPECT_EQ(edit.block_begin, edit.text_start + 2);
    EXPECT_EQ(edit.block_len, 9);
    EXPECT_EQ(edit.doc_clean, 0);
    // The cursor stays in front of the inserted text instead of moving past it.
    EXPECT_EQ(edit.cursor, edit.text_start + 2);
    type("OUT");
    keys({"Enter"});
    EXPECT_EQ(write_block_file(), 1);
    // The spaces are written as they stand; the tab does not come back.
    EXPECT_EQ(read_host(host("OUT.HAN")), "XY      Z");
    EXPECT_STREQ(block_file_name, "C:\\OUT.HAN");
}

// Tries an empty file and a missing one with a block already marked; the block, the cursor and the
// clean flag must come through unchanged.
TEST_F(Documents, ABlockFileThatGivesNothingLeavesTheOldBlock)
{
    write_host(host("EMPTY.HAN"), "");
    // Each name fails with its message box, which a key closes.
    for (const char* name : {"EMPTY", "NONE"}) {
        SCOPED_TRACE(name);
        set_text("abcdef");
        // Marks "bc", from offset 1 up to but not including offset 3, with the cursor set outside
        // it at 4.
        edit.block_begin = edit.text_start + 1;
        edit.block_end = edit.text_start + 3;
        edit.block_len = 2;
        edit.block_shown = 1;
        edit.doc_clean = 1;
        move_to(edit.text_start + 4);
        type(name);
        keys({"Enter", "Esc"});
        // The result is 1 even though nothing was read, so it does not tell a caller whether text
        // went in.
        EXPECT_EQ(read_block_file(), 1);
        EXPECT_TRUE(all_keys_used());
        EXPECT_EQ(text(), "abcdef");
        EXPECT_EQ(edit.block_begin, edit.text_start + 1);
        EXPECT_EQ(edit.block_end, edit.text_start + 3);
        EXPECT_EQ(edit.block_len, 2);
        EXPECT_EQ(edit.doc_clean, 1);
        EXPECT_EQ(edit.cursor, edit.text_start + 4);
    }
}

// Answers the quit question in four ways: cancel, yes with a name, yes but cancelled at the name,
// and no.
TEST_F(Documents, QuittingWithUnsavedChangesNeverLosesThem)
{
    set_text(johab("저장하지 않은 글"));
    edit.doc_clean = 0;
    keys({"Esc"});
    snapshot_at_next_key("quit_question");
    EXPECT_EQ(confirm_quit(), 0);
    EXPECT_EQ(quit_flag, 0);
    // Yes: the untitled document is saved under the name typed.
    keys({"Enter"});
    type("KEEP");
    keys({"Enter"});
    EXPECT_EQ(confirm_quit(), 1);
    EXPECT_EQ(quit_flag, 1);
    EXPECT_EQ(read_host(host("KEEP.HAN")), johab("저장하지 않은 글"));
    EXPECT_EQ(read_host(host("KEEP.BAK")), "<none>");  // written once, so no backup of itself
    // Yes, then ESC at the name: quitting is cancelled.
    quit_flag = 0;
    // The save above left a named, clean document; both flags are put back so that the question
    // and the name prompt appear again.
    edit.doc_clean = 0;
    doc_untitled = 1;
    keys({"Enter", "Esc"});
    EXPECT_EQ(confirm_quit(), 0);
    EXPECT_EQ(quit_flag, 0);
    // No: the program may end without saving.
    keys({"Right", "Enter"});
    // The changes are still unsaved from the step before, so this 1 comes from the answer and not
    // from a clean document.
    EXPECT_EQ(confirm_quit(), 1);
}

}  // namespace

}  // namespace dialogs_test
