/*
 * Turns the Hanja numbers into code points by passing each two-byte code through one iconv
 * converter, which every path after a successful opening closes again.
 */
#include "hanja_codes.h"

#include <iconv.h>

namespace fontgen {

bool hanja_code_points(std::vector<uint32_t>* cps, std::string* error)
{
    iconv_t cd = iconv_open("UTF-32BE", "JOHAB");
    if (cd == iconv_t(-1)) {
        *error = "no JOHAB converter in the C library";
        return false;
    }
    cps->clear();
    for (int n = 0; n < hanja_count; ++n) {
        uint16_t code = hanja_code(n);
        char in[2] = {char(code >> 8), char(code & 0xFF)};
        unsigned char out[4] = {};
        char* ip = in;
        char* op = reinterpret_cast<char*>(out);
        size_t il = 2, ol = 4;
        // The output must fill all four bytes: with ol left above 0 no whole UTF-32 character was
        // written, and leftover zeros would pass for one.
        if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1) || ol != 0) {
            *error = "JOHAB converter refuses a Hanja code";
            iconv_close(cd);
            return false;
        }
        cps->push_back(uint32_t(out[0]) << 24 | out[1] << 16 | out[2] << 8 | out[3]);
    }
    iconv_close(cd);
    return true;
}

}  // namespace fontgen
