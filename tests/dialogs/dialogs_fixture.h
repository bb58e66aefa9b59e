// KEVO's screen and document on a machine booted in this process: real fonts,
// graphics entered, message boxes and the critical-error handler in place,
// drive C: on a fresh host directory. Keys are typed ahead before a dialog runs.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace dialogs_test {

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Key names as the PC's scripts name them ("Enter", "Esc", "End", "a", ...).
    static void keys(std::initializer_list<const char*> names);
    // Every key given was read, none is left over.
    static bool all_keys_used();
    // Types text on a US keyboard (letters give jamo in a Hangul field).
    static void type(const std::string& text);
    // The next key wait of any dialog saves the screen as snapshots/NAME.png.
    static void snapshot_at_next_key(const std::string& name);

    std::string host(const std::string& relative) const { return root + "/" + relative; }
    static void write_host(const std::string& path, const std::string& bytes);
    static std::string read_host(const std::string& path);  // "<none>" when absent
    // Mounts another drive on a new host directory; returns its path.
    std::string mount(char letter, uint8_t flags);
    void set_drive_flags(char letter, uint8_t flags);

    // The document as bytes, and a document made of bytes.
    static std::string text();
    static void set_text(const std::string& bytes);

    std::string root;
};

// Johab bytes of UTF-8 Korean text, made with iconv.
std::string johab(const std::string& utf8);

}  // namespace dialogs_test
