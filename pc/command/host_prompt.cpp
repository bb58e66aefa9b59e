/*
 * Three text steps meant to be chained: expand the DOS codes, escape the result for prompt
 * expansion, then quote it for a script line. With C:\DIR, $p$g becomes C:\DIR> and then C:\\DIR>.
 */
#include "host_prompt.h"

#include <cctype>

namespace command {

std::string expand_prompt(const char* prompt, const std::string& dos_dir)
{
    std::string out;
    for (const char* p = prompt; *p; p++) {
        if (*p != '$') {
            out += *p;
            continue;
        }
        // A lone dollar at the end is dropped, and stopping here keeps the increment below from
        // passing the terminator.
        if (!p[1]) break;
        switch (std::tolower(static_cast<unsigned char>(*++p))) {
        case 'p': out += dos_dir; break;
        case 'g': out += '>'; break;
        case 'l': out += '<'; break;
        case 'b': out += '|'; break;
        case 'q': out += '='; break;
        case 'n': out += dos_dir.empty() ? "" : dos_dir.substr(0, 1); break;
        case '_': out += '\n'; break;
        case 'e': out += '\x1b'; break;
        case '$': out += '$'; break;
        default: break;
        }
    }
    return out;
}

std::string ps1_literal(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '$' || c == '`') out += '\\';
        out += c;
    }
    return out;
}

std::string shell_quote(const std::string& text)
{
    std::string out = "'";
    // A quote cannot be escaped inside single quotes, so the string is closed, an escaped quote
    // added and the string reopened: it's becomes 'it'\''s'.
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace command
