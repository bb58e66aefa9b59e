// The DOS PROMPT variable as a host shell prompt (PS1).
#pragma once

#include <string>

namespace command {

// Expands the DOS prompt codes of `prompt` for the current DOS directory
// `dos_dir` ("C:\DIR"): $p the path, $g '>', $l '<', $b '|', $q '=', $n the
// drive letter, $_ a new line, $e ESC, $$ '$'; unknown codes are dropped as
// DOS drops them. The result is plain text.
std::string expand_prompt(const char* prompt, const std::string& dos_dir);

// `text` as a PS1 value that a POSIX shell shows literally: backslashes,
// dollars and back quotes escaped against prompt expansion.
std::string ps1_literal(const std::string& text);

// `text` in single quotes for a shell script line.
std::string shell_quote(const std::string& text);

}  // namespace command
