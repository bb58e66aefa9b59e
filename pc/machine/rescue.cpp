/*
 * Saves texts that programs have registered as unsaved into files in a private state directory of
 * the user. A program records where its text lies through rescue_text; rescue_program_texts later
 * copies the changed ones out of the machine's memory and adds each file name to a list.
 * rescued_texts counts that list and removes it, so a rescue is reported once.
 */
#include "rescue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "dospc.h"
#include "machine_lock.h"
#include "program_table.h"

namespace pc {

namespace {

// Names written and not yet reported, one a line.
constexpr char unreported_list[] = ".unreported";

// Makes each leading part of the path in turn: "/a/b" makes "/a", then "/a/b". Starting at 1 skips
// the empty part before the first slash, and a directory that already exists counts as made.
bool make_directories(const std::string& path)
{
    for (size_t at = 1; at <= path.size(); at++) {
        if (at < path.size() && path[at] != '/') continue;
        std::string part = path.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// The document's own name without drive and directories, kept to bytes that
// are safe in a host file name; "NONAME" when nothing is left.
std::string base_of(const char* dos_name)
{
    const char* start = dos_name;
    for (const char* s = dos_name; *s; s++)
        if (*s == '\\' || *s == ':' || *s == '/') start = s + 1;
    std::string base;
    for (const char* s = start; *s; s++) {
        unsigned char c = static_cast<unsigned char>(*s);
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                     c == '_' || c == '-';
        // Replacement goes byte by byte, so a character of two bytes outside the plain set becomes
        // "__".
        base += plain ? char(c) : '_';
    }
    while (!base.empty() && base[0] == '.') base.erase(0, 1);
    return base.empty() ? "NONAME" : base;
}

// "NAME-YYYYMMDD-HHMMSS.EXT", with "-2", "-3", ... when that exists already.
int create_rescue_file(const std::string& dir, const char* dos_name, std::string* name)
{
    std::string base = base_of(dos_name), ext;
    size_t dot = base.rfind('.');
    if (dot != std::string::npos) {
        ext = base.substr(dot);
        base.resize(dot);
    }
    time_t now = time(nullptr);
    struct tm t;
    localtime_r(&now, &t);
    char stamp[32];
    strftime(stamp, sizeof stamp, "-%Y%m%d-%H%M%S", &t);
    for (int n = 1; n < 100; n++) {
        *name = base + stamp + (n > 1 ? "-" + std::to_string(n) : "") + ext;
        // O_EXCL tests and creates in one step, so an existing file is not overwritten even when
        // two processes pick the same name. Only a taken name leads to the next number; another
        // error returns at once with errno set for the message.
        int fd = open((dir + "/" + *name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// write may take only part of the data or be interrupted by a signal, so it is repeated until
// nothing is left.
bool write_all(int fd, const uint8_t* p, size_t n)
{
    while (n) {
        ssize_t done = write(fd, p, n);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        p += done;
        n -= size_t(done);
    }
    return true;
}

}  // namespace

std::string rescue_directory()
{
    const char* state = getenv("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored in favour of HOME; with neither usable the result is
    // empty, which callers take as no place to save.
    if (state && state[0] == '/') return std::string(state) + "/kevo/rescue";
    const char* home = getenv("HOME");
    if (!home || !*home) return "";
    return std::string(home) + "/.local/state/kevo/rescue";
}

int rescue_program_texts(Machine* m, Program* p)
{
    int written = 0;
    std::string dir = rescue_directory();
    for (RescueSlot& slot : p->rescue) {
        slot.name[sizeof slot.name - 1] = 0;
        // The start is tested first, so the subtraction cannot wrap; adding text and length in 32
        // bits could.
        bool inside = slot.text <= sizeof m->mem && slot.length <= sizeof m->mem - slot.text;
        if (!slot.changed || !inside) continue;
        std::string name;
        int fd = dir.empty() || !make_directories(dir) ? -1 : create_rescue_file(dir, slot.name, &name);
        bool ok = fd >= 0 && write_all(fd, m->mem + slot.text, slot.length);
        // close can report a write error that came late, so the text counts as rescued only after
        // it succeeds.
        if (fd >= 0 && close(fd) != 0) ok = false;
        if (!ok) {
            fprintf(stderr, "dospc: could not rescue the unsaved text of %s in %s: %s\n", slot.name,
                    dir.empty() ? "(no home directory)" : dir.c_str(), strerror(errno));
            continue;
        }
        fprintf(stderr, "dospc: the unsaved text of %s is rescued in %s/%s\n", slot.name, dir.c_str(), name.c_str());
        FILE* list = fopen((dir + "/" + unreported_list).c_str(), "a");
        if (list) {
            fprintf(list, "%s\n", name.c_str());
            fclose(list);
        }
        written++;
    }
    // All slots are cleared, written or not, so a second call for the same program saves nothing
    // again.
    memset(p->rescue, 0, sizeof p->rescue);
    return written;
}

}  // namespace pc

namespace dos {

using namespace pc;

void rescue_text(int slot, const uint8_t* text, uint32_t length, const char* name, int changed)
{
    Machine* m = machine();
    Program* p = current_program();
    if (!m || !p || slot < 0 || slot >= rescue_slots) return;
    MachineLock lock(m);
    RescueSlot& r = p->rescue[slot];
    // Stored as an offset because another process may map the block at a different address; the
    // text must therefore lie inside m->mem.
    r.text = text ? uint32_t(text - m->mem) : 0;
    r.length = text ? length : 0;
    r.changed = text && changed;
    snprintf(r.name, sizeof r.name, "%s", name ? name : "");
}

int rescued_texts(char* directory, size_t size)
{
    std::string dir = rescue_directory();
    std::string list = dir + "/" + unreported_list;
    FILE* f = dir.empty() ? nullptr : fopen(list.c_str(), "r");
    // With no list there is nothing to report, and `directory` is left untouched.
    if (!f) return 0;
    int count = 0, c;
    while ((c = fgetc(f)) != EOF) count += c == '\n';
    fclose(f);
    unlink(list.c_str());
    // The home directory as the shell writes it.
    const char* home = getenv("HOME");
    size_t h = home ? strlen(home) : 0;
    // The slash test keeps a home of "/home/an" from matching "/home/anna/x". With home
    // "/home/an", "/home/an/x" becomes "~/x"; a directory outside home stays in full.
    if (h > 1 && dir.compare(0, h, home) == 0 && dir[h] == '/') dir = "~" + dir.substr(h);
    snprintf(directory, size, "%s", dir.c_str());
    return count;
}

}  // namespace dos
