#include "frontend/window_title.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

#include "machine/machine_lock.h"

namespace pc {

namespace {

// Johab to UTF-8; what iconv cannot convert becomes "?" and the text goes on.
std::string johab_to_utf8(const char* text)
{
    std::string out;
    iconv_t cd = iconv_open("UTF-8", "JOHAB");
    if (cd == iconv_t(-1)) return text;
    size_t left = std::strlen(text);
    char* in = const_cast<char*>(text);
    char buffer[256];
    while (left > 0) {
        char* to = buffer;
        size_t room = sizeof buffer;
        size_t done = iconv(cd, &in, &left, &to, &room);
        out.append(buffer, size_t(to - buffer));
        if (done == size_t(-1) && errno != E2BIG) {
            out += '?';
            size_t skip = (uint8_t(*in) >= 0x80 && left >= 2) ? 2 : 1;
            in += skip;
            left -= skip;
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

std::string window_title(Machine& m)
{
    char title[sizeof m.programs[0].title] = "";
    {
        MachineLock lock(&m);
        if (m.program_count > 0) std::memcpy(title, m.programs[m.program_count - 1].title, sizeof title - 1);
    }
    // The window asks every frame; the text is converted only when it changes.
    static char converted_from[sizeof title] = "";
    static std::string converted = "dospc";
    if (std::memcmp(title, converted_from, sizeof title) != 0) {
        std::memcpy(converted_from, title, sizeof title);
        converted = title[0] ? johab_to_utf8(title) : "dospc";
    }
    return converted;
}

}  // namespace pc
