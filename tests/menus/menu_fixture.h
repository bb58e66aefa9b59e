// The dialogs' test machine (fonts, VGA screen, document, drive C:, message
// boxes) with the menus' state reset, and keys served the way the headless
// front end serves a script: one step each time the program finds the
// keyboard empty, so hot keys that empty the buffer behave as they do for a
// person typing.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dialogs_fixture.h"
#include "frontend/frontend.h"

namespace menus_test {

// Keys typed together ("F3", "Alt-F", "Down", "a"...), or a picture of the
// screen taken while the program waits for the next key.
struct Step {
    std::vector<std::string> keys;
    std::string snap;
};
Step hit(std::initializer_list<const char*> names);
Step snap(const std::string& name);

class MenuTest : public dialogs_test::DialogTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The empty editing screen on the given background.
    void start_screen(uint8_t mask);
    // Serves these steps to the program from now on. Once they are used up,
    // every further key request gets ESC and counts as an overrun.
    void script(std::vector<Step> steps);
    // Stops the server; checks that every step was used and no more.
    void expect_script_used();

    // Compares the picture of a snap step with its reviewed copy in
    // tests/menus/golden (KEVO_UPDATE_GOLDEN=1 writes it anew); the picture
    // is saved to the build's snapshots folder for looking at.
    void expect_golden(const std::string& name);
    void expect_golden(const std::string& name, const std::string& golden_name);
    // Only saves the picture for looking at: a prompt's blinking cursor makes
    // its picture depend on the moment it was taken.
    void keep(const std::string& name);
    // The dots of lines first to last of two pictures that differ.
    int differing_dots(const std::string& a, const std::string& b, int first = 0, int last = 479);

    // Empties the BIOS buffer and counts the keys that were in it.
    static int keys_waiting();
    static pc::Machine* machine();

private:
    void serve();
    std::vector<Step> steps_;
    size_t next_ = 0;
    int overruns_ = 0;
    bool stop_ = false;
    std::thread server_;
    std::map<std::string, std::unique_ptr<pc::Screen>> pictures_;
};

}  // namespace menus_test
