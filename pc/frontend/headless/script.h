// The headless front end's script: one step per line (one per key for `type`).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pc {

enum StepKind : uint8_t {
    step_keys,            // put keys into the buffer together
    step_type,            // one key that types a character
    step_wait,            // let virtual time pass
    step_snap,            // save the screen as PNG
    step_text,            // save the text screen as UTF-8
    step_tones,           // save the speaker's tone log
    step_door,            // open or close a removable drive's door
    step_full,            // a drive's disk is full, or not
    step_io_error,        // a drive fails every read and write, or not
    step_printer,         // the printer's status byte
    step_clipboard,       // set the host clipboard's text
    step_clipboard_save,  // write the host clipboard's text to a file
};

struct ScriptStep {
    StepKind kind = step_keys;
    int line = 0;                   // in the script file, for messages
    std::vector<std::string> keys;  // step_keys: key names
    char typed = 0;                 // step_type
    uint32_t number = 0;            // step_wait: ms; step_printer: status
    char drive = 0;                 // 'A'-'Z'
    bool on = false;                // door open, disk full, errors on
    std::string path;               // snap, text, tones, clipboard-save: absolute or as given
    std::string text;               // step_clipboard: UTF-8, \n already a line end
};

struct Script {
    std::vector<ScriptStep> steps;
};

// Parses script text; relative paths are taken relative to `base_dir`. On a
// malformed line returns 0 with "NAME:LINE: what is wrong" in `error`.
int parse_script_text(const char* text, const char* name, const char* base_dir, Script* script, char* error,
                      size_t error_size);
// Reads and parses a script file.
int parse_script(const char* path, const char* base_dir, Script* script, char* error, size_t error_size);

}  // namespace pc
