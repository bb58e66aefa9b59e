// The DOS environment of the running program: NAME=VALUE strings, each ended
// by a zero byte, the whole ended by a second one. Names are upper case.
#include <cctype>
#include <cstring>

#include "dospc.h"
#include "machine/machine_lock.h"
#include "machine/program_table.h"

namespace dos {

using namespace pc;

namespace {

// Length of the environment's strings up to (not counting) the closing zero.
size_t env_used(const char* env)
{
    size_t n = 0;
    while (env[n]) n += strlen(env + n) + 1;
    return n;
}

bool name_matches(const char* entry, const char* name)
{
    size_t i = 0;
    for (; name[i]; i++)
        if (toupper(uint8_t(entry[i])) != toupper(uint8_t(name[i]))) return false;
    return entry[i] == '=';
}

char* find_entry(char* env, const char* name)
{
    for (char* e = env; *e; e += strlen(e) + 1)
        if (name_matches(e, name)) return e;
    return nullptr;
}

}  // namespace

const char* get_env(const char* name)
{
    Program* p = current_program();
    if (!p || !name || !*name) return nullptr;
    MachineLock lock(machine());
    char* e = find_entry(p->env, name);
    return e ? e + strlen(name) + 1 : nullptr;
}

int set_env(const char* name, const char* value)
{
    Program* p = current_program();
    if (!p || !name || !*name || strchr(name, '=')) return 1;
    MachineLock lock(machine());
    char* env = p->env;
    size_t name_length = strlen(name);
    size_t need = value && *value ? name_length + 1 + strlen(value) + 1 : 0;
    char* old = find_entry(env, name);
    size_t old_size = old ? strlen(old) + 1 : 0;
    // Room: the used part without the old entry, the new one and the closing zero.
    if (need && env_used(env) - old_size + need + 1 > size_t(env_size)) return 8;
    if (old) {
        size_t used = env_used(env);
        memmove(old, old + old_size, used - size_t(old - env) - old_size + 1);
    }
    if (need) {
        char* end = env + env_used(env);
        for (size_t i = 0; i < name_length; i++) end[i] = char(toupper(uint8_t(name[i])));
        end[name_length] = '=';
        strcpy(end + name_length + 1, value);
        end[need] = 0;
    }
    return 0;
}

}  // namespace dos
