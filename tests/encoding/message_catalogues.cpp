/*
 * Collects Korean sample text from the host's message catalogues and offers iconv's Johab
 * conversion as a reference to compare with. Each .mo file is read whole, and its entries are
 * appended to one vector through a reader that checks bounds and corrects byte order.
 */
#include "message_catalogues.h"

#include <iconv.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace encoding_test {

namespace {

uint32_t word(const std::string& mo, size_t at, bool swapped)
{
    uint32_t w = 0;
    // A field beyond the end of the data reads as 0.
    if (at + 4 <= mo.size()) std::memcpy(&w, mo.data() + at, 4);
    return swapped ? __builtin_bswap32(w) : w;
}

// The translations of one .mo file (format: magic, revision, count, offsets
// of the original and the translated string tables of length/offset pairs).
void add_translations(const std::string& mo, std::vector<std::string>* out)
{
    uint32_t magic = word(mo, 0, false);
    bool swapped = magic == 0xde120495;
    if (magic != 0x950412de && !swapped) return;
    uint32_t count = word(mo, 8, swapped), table = word(mo, 16, swapped);
    for (uint32_t i = 1; i < count; ++i) {  // entry 0 is the header
        uint32_t length = word(mo, table + 8 * i, swapped), offset = word(mo, table + 8 * i + 4, swapped);
        // Summed in 64 bits because a 32-bit sum could wrap: offset 0xFFFFFFF0 plus length 0x20
        // would give 0x10 and pass.
        if (uint64_t(offset) + length > mo.size()) return;
        std::string text = mo.substr(offset, length);
        for (char c : text)
            if (uint8_t(c) >= 0x80) {
                // Plural forms are NUL-separated: each is a message.
                size_t start = 0;
                for (size_t nul; (nul = text.find('\0', start)) != std::string::npos; start = nul + 1)
                    out->push_back(text.substr(start, nul - start));
                out->push_back(text.substr(start));
                // Ends the byte scan, so an entry is added once however many high bytes it has.
                break;
            }
    }
}

}  // namespace

std::vector<std::string> korean_messages()
{
    std::vector<std::string> all;
    std::error_code e;
    // With the error code, a directory that cannot be opened gives an empty range instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator("/usr/share/locale/ko/LC_MESSAGES", e)) {
        if (entry.path().extension() != ".mo") continue;
        std::ifstream f(entry.path(), std::ios::binary);
        add_translations(std::string(std::istreambuf_iterator<char>(f), {}), &all);
    }
    return all;
}

bool iconv_johab(const std::string& utf8, std::string* johab)
{
    iconv_t cd = iconv_open("JOHAB", "UTF-8");
    if (cd == iconv_t(-1)) return false;
    std::string out(utf8.size() * 2 + 4, '\0');
    char* ip = const_cast<char*>(utf8.data());
    char* op = out.data();
    size_t il = utf8.size(), ol = out.size();
    bool ok = iconv(cd, &ip, &il, &op, &ol) != size_t(-1) && il == 0;
    iconv_close(cd);
    // iconv lowers ol by the bytes it writes: 가 has 10 bytes of room, leaves 8 and is cut to 2.
    out.resize(out.size() - ol);
    *johab = out;
    return ok;
}

}  // namespace encoding_test
