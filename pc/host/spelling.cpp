// The spelling service: the host's hunspell with its Korean dictionary,
// opened on first use. DOSPC_SPELL_DICTIONARY names another dictionary
// (the path of its .aff and .dic without the extension).
#include <hunspell.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "dospc.h"

namespace dos {

namespace {

constexpr const char* default_dictionary = "/usr/share/hunspell/ko_KR";
constexpr uint32_t longest_word = 256;

std::mutex lock;
Hunhandle* handle = nullptr;
std::string opened;  // the dictionary handle was opened from

bool exists(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

// The dictionary named now, opened when it was not; nullptr when it is not there.
Hunhandle* dictionary()
{
    const char* named = std::getenv("DOSPC_SPELL_DICTIONARY");
    std::string path = named && *named ? named : default_dictionary;
    if (handle && path == opened) return handle;
    if (handle) Hunspell_destroy(handle);
    handle = nullptr;
    opened = path;
    if (exists(path + ".aff") && exists(path + ".dic"))
        handle = Hunspell_create((path + ".aff").c_str(), (path + ".dic").c_str());
    return handle;
}

// The word as a terminated string; 0 when it is empty or too long to check.
int terminated(const char* word, uint32_t n, char* out)
{
    if (n == 0 || n >= longest_word) return 0;
    std::memcpy(out, word, n);
    out[n] = 0;
    return 1;
}

}  // namespace

int spell_available()
{
    std::lock_guard<std::mutex> guard(lock);
    return dictionary() != nullptr;
}

int spell_check(const char* word, uint32_t n)
{
    std::lock_guard<std::mutex> guard(lock);
    char w[longest_word];
    Hunhandle* h = dictionary();
    if (!h || !terminated(word, n, w)) return 1;
    return Hunspell_spell(h, w) != 0;
}

int spell_suggest(const char* word, uint32_t n, char* buffer, uint32_t capacity, int max)
{
    std::lock_guard<std::mutex> guard(lock);
    char w[longest_word];
    Hunhandle* h = dictionary();
    if (!h || !terminated(word, n, w)) return 0;
    char** list = nullptr;
    int found = Hunspell_suggest(h, &list, w);
    int count = 0;
    uint32_t at = 0;
    for (int i = 0; i < found && count < max; ++i) {
        uint32_t len = uint32_t(std::strlen(list[i]));
        if (at + len + 1 > capacity) break;
        std::memcpy(buffer + at, list[i], len + 1);
        at += len + 1;
        ++count;
    }
    if (list) Hunspell_free_list(h, &list, found);
    return count;
}

}  // namespace dos
