// The Johab code tables, read once from the host's iconv: every 2-byte code
// it converts, and for each of those characters the code iconv gives back.
#include <iconv.h>

#include <vector>

#include "dospc.h"

namespace dos {

namespace {

struct JohabTables {
    std::vector<uint16_t> to_unicode = std::vector<uint16_t>(0x10000);
    std::vector<uint16_t> from_unicode = std::vector<uint16_t>(0x10000);
};

// One character through cd: 1 with the output bytes in out (at most 4).
int convert_one(iconv_t cd, const char* in, size_t n, unsigned char* out, size_t* length)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* ip = const_cast<char*>(in);
    char* op = reinterpret_cast<char*>(out);
    size_t il = n, ol = 4;
    if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1) || il != 0) return 0;
    *length = 4 - ol;
    return 1;
}

JohabTables build_tables()
{
    JohabTables t;
    iconv_t decode = iconv_open("UTF-32BE", "JOHAB");
    iconv_t encode = iconv_open("JOHAB", "UTF-32BE");
    if (decode == iconv_t(-1) || encode == iconv_t(-1)) return t;  // no converter: no codes
    for (unsigned lead = 0x84; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x21; trail <= 0xFE; ++trail) {
            const char code[2] = {char(lead), char(trail)};
            unsigned char u[4];
            size_t n = 0;
            if (!convert_one(decode, code, 2, u, &n) || n != 4) continue;
            uint32_t ch = uint32_t(u[0]) << 24 | uint32_t(u[1]) << 16 | uint32_t(u[2]) << 8 | u[3];
            if (ch < 0x80 || ch > 0xFFFF) continue;
            t.to_unicode[lead << 8 | trail] = uint16_t(ch);
            if (t.from_unicode[ch]) continue;
            unsigned char back[4];
            if (convert_one(encode, reinterpret_cast<const char*>(u), 4, back, &n) && n == 2)
                t.from_unicode[ch] = uint16_t(back[0] << 8 | back[1]);
        }
    }
    iconv_close(decode);
    iconv_close(encode);
    return t;
}

const JohabTables* loaded = nullptr;

const JohabTables& tables()
{
    if (!loaded) loaded = new JohabTables(build_tables());  // kept for the process's life
    return *loaded;
}

}  // namespace

uint16_t johab_to_unicode(uint16_t code) { return code < 0x8000 ? 0 : tables().to_unicode[code]; }

uint16_t unicode_to_johab(uint32_t character) { return character > 0xFFFF ? 0 : tables().from_unicode[character]; }

}  // namespace dos
