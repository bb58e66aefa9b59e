/*
 * Runs the booted machine for a dialog test: keys wait in a file-level queue and go to the program
 * from the break handler, which the pending-break flag triggers at a keyboard look. The same
 * handler takes the requested picture, so keys and snapshots must be set up before the call that
 * will wait for them. The queue, the handlers and the editor's settings are globals that outlive a
 * test object, which is why SetUp resets the editor and TearDown empties the queue and removes the
 * handlers. The other helpers reach the same state from outside, through host files and the raw
 * document bytes.
 */
#include "dialogs_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "adapter.h"
#include "buffer/text_buffer.h"
#include "config_record.h"
#include "dos/mount_drive.h"
#include "dospc.h"
#include "far_block.h"
#include "files/critical_error.h"
#include "files/document_commands.h"
#include "files/document_name.h"
#include "frontend/frontend.h"
#include "frontend/machine_access.h"
#include "hangul/hangul_automaton.h"
#include "hangul/keyboard_layouts.h"
#include "machine/machine_lock.h"
#include "raster.h"
#include "screen_fixture.h"
#include "widgets/errors.h"

namespace dialogs_test {

namespace {

// Name without folder or extension; empty means that no picture is wanted.
std::string pending_snapshot;
// Key words with the modifier keys held when each was typed.
std::deque<std::pair<uint16_t, uint8_t>> queued;

void save_snapshot()
{
    static pc::Screen screen;
    pc::render_screen(*pc::machine(), &screen, false);
    std::string path = std::string(KEVO_SNAPSHOT_DIR) + "/" + pending_snapshot + ".png";
    pc::save_png(screen, path.c_str());
    pending_snapshot.clear();
}

// Runs at the next keyboard look of the program (as a Ctrl-Break would):
// the dialog is on the screen then. One key at a time, typed when the
// program waits for it.
void at_key_wait()
{
    // Before any key is handed over, so the picture shows the dialog as it stood before that key
    // acted.
    if (!pending_snapshot.empty()) save_snapshot();
    // The second look at an empty buffer: the first comes with the key just
    // read (its shift state), before a prompt empties the buffer at its start.
    static int empty_looks = 0;
    // With one key queued and the buffer empty, the first look counts 1 and gives nothing, the
    // second counts 2, puts the key in and starts again from 0. A look that finds a key still
    // unread also resets the count.
    pc::KeyboardState& k = pc::machine()->keyboard;
    if (k.head != k.tail) {
        empty_looks = 0;
    } else if (!queued.empty() && ++empty_looks >= 2) {
        {
            pc::MachineLock lock(pc::machine());
            pc::put_key_locked(pc::machine(), queued.front().first, queued.front().second);
        }
        queued.pop_front();
        empty_looks = 0;
    }
    // Asks for another call while work remains; once both are used up the flag is left alone and
    // the handler is not requested again.
    if (!queued.empty() || !pending_snapshot.empty()) k.break_pending = 1;
}

void arm()
{
    // Installed again at each request, so a test that wants its own break handler must set it
    // after its last keys() or type() call.
    dos::set_break_handler(at_key_wait);
    pc::machine()->keyboard.break_pending = 1;
}

void push(uint16_t word, uint8_t held = 0)
{
    queued.push_back({word, held});
    arm();
}

}  // namespace

// A key already moved to the machine's buffer but not yet read counts as left over too.
bool DialogTest::all_keys_used()
{
    pc::KeyboardState& k = pc::machine()->keyboard;
    return queued.empty() && k.head == k.tail;
}

void DialogTest::SetUp()
{
    screen_test::boot_vga_with_drive_c("dialogs", &root);
    // A fatal assertion leaves just the function it stands in, so a failed boot has to be checked
    // for here before the machine is used.
    if (HasFatalFailure()) return;
    std::snprintf(shared::default_extension, sizeof shared::default_extension, ".HAN");
    shared::tab_size = 8;
    kevo::start_document(shared::far_alloc(kevo::document_buffer_size));
    kevo::enable_message_boxes();
    kevo::install_critical_handler();
    kevo::hangul_mode = 0;
    kevo::keyboard_layout = kevo::layout_two_set;
    kevo::end_composition();
    kevo::error_code = 0;
    kevo::command_line_used = false;
    kevo::doc_untitled = 1;
    kevo::set_default_document_name();
    kevo::set_default_file_mask();
}

void DialogTest::TearDown()
{
    queued.clear();
    pending_snapshot.clear();
    dos::set_break_handler(nullptr);
    dos::set_critical_handler(nullptr);
    std::error_code ec;
    // The parent goes, not just root, because mount() puts the other drives' directories beside
    // that of C:. The error code overload keeps a failed removal from throwing.
    std::filesystem::remove_all(std::filesystem::path(root).parent_path(), ec);
}

void DialogTest::keys(std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        uint16_t word;
        uint8_t flags;
        ASSERT_EQ(pc::key_from_name(name, &word, &flags), pc::key_is_word) << name;
        push(word, flags);
    }
}

void DialogTest::type(const std::string& text)
{
    for (char c : text) {
        uint16_t word;
        uint8_t flags;
        ASSERT_TRUE(pc::key_from_char(c, &word, &flags)) << c;
        // The flags are dropped: typed text arrives with no modifier key held, unlike the names
        // given to keys().
        push(word);
    }
}

void DialogTest::snapshot_at_next_key(const std::string& name)
{
    pending_snapshot = name;
    arm();
}

void DialogTest::write_host(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string DialogTest::read_host(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<none>";
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string DialogTest::mount(char letter, uint8_t flags)
{
    // Drive 'A' becomes a directory named A next to root, which TearDown removes together with it.
    std::string dir = std::filesystem::path(root).parent_path().string() + "/" + letter;
    std::filesystem::create_directory(dir);
    char error[300];
    EXPECT_EQ(pc::mount_drive(letter, dir.c_str(), uint8_t(pc::drive_mounted | flags), error, sizeof error), 0)
        << error;
    return dir;
}

void DialogTest::set_drive_flags(char letter, uint8_t flags)
{
    // Replaces the whole set of flags, so those still wanted must be given again; 0 leaves a plain
    // mounted drive.
    pc::machine()->drives[letter - 'A'].flags = uint8_t(pc::drive_mounted | flags);
}

std::string DialogTest::text() { return std::string(kevo::edit.text_start, kevo::edit.text_end); }

void DialogTest::set_text(const std::string& bytes)
{
    // The bytes and their closing zero must fit in the document buffer. The name and the clean
    // flag are the caller's to set afterwards.
    kevo::reset_document();
    std::memcpy(kevo::edit.text_start, bytes.data(), bytes.size());
    kevo::edit.text_end = kevo::edit.text_start + bytes.size();
    *kevo::edit.text_end = 0;
    kevo::edit.line_count = kevo::count_breaks(kevo::edit.text_start, kevo::edit.text_end);
}

// Needs an iconv command on the host that knows JOHAB. When the conversion fails the result is
// short or empty and no error is raised, so a test should check the size where that matters.
std::string johab(const std::string& utf8)
{
    char in[] = "/tmp/dialogs-iconv-XXXXXX";
    int fd = mkstemp(in);
    close(fd);
    std::ofstream(in, std::ios::binary) << utf8;
    std::string cmd = std::string("iconv -f UTF-8 -t JOHAB ") + in;
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    std::remove(in);
    return out;
}

}  // namespace dialogs_test
