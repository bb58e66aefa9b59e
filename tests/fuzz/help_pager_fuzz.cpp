// The help reader and pager on a help file of any content, with the keys a
// user might press in it, on a machine booted in-process with the real fonts
// in VGA graphics. The first input byte picks the topic (some outside 1 to
// 10), the next 16 the keys; the rest is kevo.hlp. Once the keys are used up
// every look at the keyboard finds ESC. The help window must end, and leave
// the screen under it as it was.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "bios/push_key.h"
#include "buffer/text_buffer.h"
#include "dospc.h"
#include "far_block.h"
#include "frontend/frontend.h"
#include "screen_fixture.h"
#include "tools/help_viewer.h"
#include "widgets/errors.h"

namespace {

std::string g_root;
std::deque<uint16_t> g_keys;
uint16_t g_escape = 0;
int g_looks = 0;

constexpr const char* key_names[] = {"PgDn",  "PgUp", "Down", "Up",    "Home", "End", "F1",
                                     "Enter", "Esc",  "Left", "Right", "a",    "5",   "Space"};
constexpr size_t key_count = 16;
constexpr int look_limit = 100000;

// At each look at an empty keyboard: the next key, or ESC once they are used up.
void at_key_wait()
{
    pc::KeyboardState& k = pc::machine()->keyboard;
    if (k.head == k.tail) {
        uint16_t word = g_escape;
        if (!g_keys.empty()) {
            word = g_keys.front();
            g_keys.pop_front();
        }
        pc::push_key(word);
        if (++g_looks > look_limit) {
            fprintf(stderr, "help: the window does not end on ESC\n");
            abort();
        }
    }
    k.break_pending = 1;
}

uint16_t key_word(const char* name)
{
    uint16_t word = 0;
    uint8_t flags = 0;
    pc::key_from_name(name, &word, &flags);
    return word;
}

// The graphics memory the screen shows.
std::vector<uint8_t> screen_memory()
{
    const uint8_t* vram = dos::far_ptr(0xA000, 0);
    return std::vector<uint8_t>(vram, vram + 0x10000);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    screen_test::boot_vga_with_drive_c("kevo-fuzz-help", &g_root);
    if (g_root.empty()) abort();
    kevo::start_document(shared::far_alloc(kevo::document_buffer_size));
    kevo::enable_message_boxes();
    g_escape = key_word("Esc");
    dos::set_break_handler(at_key_wait);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 + key_count) return 0;
    int topic = data[0] % 13;  // 0, 11 and 12 are no topics
    g_keys.clear();
    for (size_t i = 0; i < key_count; i++)
        g_keys.push_back(key_word(key_names[data[1 + i] % (sizeof key_names / sizeof *key_names)]));
    FILE* f = fopen((g_root + "/kevo.hlp").c_str(), "wb");
    fwrite(data + 1 + key_count, 1, size - 1 - key_count, f);
    fclose(f);
    dos::key_flush();
    std::vector<uint8_t> before = screen_memory();
    uint32_t free_before = dos::mem_total_free();
    g_looks = 0;
    pc::machine()->keyboard.break_pending = 1;
    kevo::show_help(topic);
    dos::key_flush();
    if (screen_memory() != before) {
        fprintf(stderr, "help: the screen under the window did not come back\n");
        abort();
    }
    if (dos::mem_total_free() != free_before) {
        fprintf(stderr, "help: memory not given back\n");
        abort();
    }
    return 0;
}
