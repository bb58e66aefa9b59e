// The word processor's screen on a machine booted in this process, with drive
// C: on a fresh host directory, and a record of what the screen showed each
// time the program looked at the keyboard.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace help_test {

// The twelve text rows of the help window, decoded through synthetic fonts in
// which English glyph c is sixteen bytes c (an empty row gives "").
using Page = std::vector<std::string>;

class HelpTest : public ::testing::Test {
public:
    // Puts the keys into the BIOS buffer (names as the PC's scripts name them)
    // and starts a new record: pages[i] and screens[i] are what the user saw
    // before the i-th key; the captures listed in pngs are saved as snapshots.
    static void arm(const std::vector<const char*>& names, std::vector<std::string> pngs = {});
    static int keys_left();
    static const std::vector<Page>& pages();
    static const std::vector<std::vector<uint8_t>>& screens();

    // The whole screen, 400 lines of 80 bytes, and the window's rows decoded.
    static std::vector<uint8_t> whole_screen();
    static Page read_page();

protected:
    void SetUp() override;
    void TearDown() override;

    std::string host(const std::string& relative) const { return root + "/" + relative; }

public:
    static void write_host(const std::string& path, const std::string& bytes);
    static std::string read_host(const std::string& path);

protected:
    // Mounts a new host directory as drive `letter`; returns its path.
    std::string mount(char letter);

    std::string root;
};

}  // namespace help_test
