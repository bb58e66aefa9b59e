// DOS paths as the PC splits them, and host entries as it reaches them below a
// mount. The input is a DOS path, then after a NUL byte a host path below the
// mount (whose tree holds links that lead out of it). A split path has only
// DOS names as components (no "/", "\", control byte or NUL, no "." or ".."; a
// ':' may only be the second byte of a 2-byte code), splits
// again to the same, and the host calls never reach outside the mount.
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dos/files_beneath.h"
#include "dos/files_names.h"

namespace {

std::string g_root;

const char* cwd_of(int drive) { return drive == 2 ? "DIR\\SUB" : ""; }

void fail(const char* what, const std::string& path)
{
    fprintf(stderr, "dos_path: %s: \"%s\"\n", what, path.c_str());
    abort();
}

bool clean_name(const char* name, bool pattern)
{
    size_t n = strnlen(name, 13);
    if (n == 13 || (n == 0 && !pattern)) return false;
    if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return false;
    for (size_t i = 0; i < n; i++) {
        uint8_t c = uint8_t(name[i]);
        if (c >= 0x80 && i + 1 < n) {  // a 2-byte code: its second byte is no separator
            if (name[i + 1] == '/' || name[i + 1] == '\\') return false;
            i++;
            continue;
        }
        if (c == ':') return false;
        if (c == '/' || c == '\\' || c < 0x20) return false;
        if (!pattern && (c == '*' || c == '?')) return false;
    }
    return true;
}

std::string joined(const pc::DosPath& p)
{
    std::string s(1, char('A' + p.drive));
    s += ":\\";
    for (int i = 0; i < p.count; i++) s += std::string(p.parts[i]) + "\\";
    return s + p.last;
}

void check_split(const std::string& path, bool keep_last, bool pattern)
{
    pc::DosPath out;
    int err = pc::split_dos_path(path.c_str(), 2, cwd_of, keep_last, pattern, &out);
    if (err != 0) {
        if (err != 3 && err != 15) fail("unknown error", path);
        return;
    }
    if (out.drive < 0 || out.drive >= pc::drive_count) fail("drive out of range", path);
    if (out.count < 0 || out.count > pc::max_path_parts) fail("too many components", path);
    for (int i = 0; i < out.count; i++)
        if (!clean_name(out.parts[i], false)) fail("a directory component is no DOS name", path);
    if (out.last[0] && !clean_name(out.last, pattern)) fail("the last component is no DOS name", path);
    if (!keep_last && out.last[0]) fail("a last name without keep_last", path);
    // The full form splits to the same components.
    pc::DosPath again;
    std::string full = joined(out);
    if (pc::split_dos_path(full.c_str(), 0, cwd_of, keep_last, pattern, &again) != 0 || again.drive != out.drive ||
        again.count != out.count || strcmp(again.last, out.last) != 0)
        fail("the full form splits otherwise", full);
    for (int i = 0; i < out.count; i++)
        if (strcmp(again.parts[i], out.parts[i]) != 0) fail("the full form splits otherwise", full);
}

// Where descriptor fd leads on the host; "" when unknown. The descriptor is closed.
std::string host_path_of(int fd)
{
    char link[64], real[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, real, sizeof real - 1);
    close(fd);
    return n < 0 ? std::string() : std::string(real, size_t(n));
}

bool inside_mount(const std::string& real)
{
    return real.empty() || (real.compare(0, g_root.size(), g_root) == 0 &&
                            (real.size() == g_root.size() || real[g_root.size()] == '/'));
}

void check_beneath(const std::string& below)
{
    std::string path = g_root + "/" + below;
    std::string name;
    int dir = pc::parent_beneath(g_root.c_str(), path, &name);
    if (dir >= 0) {
        std::string real = host_path_of(dir);
        if (!inside_mount(real)) fail("parent directory outside the mount", below + " -> " + real);
        if (name.find('/') != std::string::npos || name == "..") fail("entry name leaves its directory", below);
    }
    int fd = pc::open_beneath(g_root.c_str(), path, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        std::string real = host_path_of(fd);
        if (!inside_mount(real)) fail("opened outside the mount", below + " -> " + real);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char dir[] = "/tmp/kevo-fuzz-paths-XXXXXX";
    if (!mkdtemp(dir)) abort();
    std::string top = dir;
    g_root = top + "/mount";
    mkdir(g_root.c_str(), 0755);
    mkdir((g_root + "/DIR").c_str(), 0755);
    mkdir((g_root + "/DIR/SUB").c_str(), 0755);
    mkdir((top + "/outside").c_str(), 0755);
    FILE* f = fopen((top + "/outside/SECRET.TXT").c_str(), "w");
    fputs("secret\n", f);
    fclose(f);
    f = fopen((g_root + "/DIR/FILE.TXT").c_str(), "w");
    fputs("inside\n", f);
    fclose(f);
    symlink("../outside", (g_root + "/OUT").c_str());
    symlink("../../../outside", (g_root + "/DIR/SUB/UP").c_str());
    symlink("/etc", (g_root + "/DIR/ETC").c_str());
    symlink("../outside/SECRET.TXT", (g_root + "/S.TXT").c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    size_t dos_length = strnlen(text, size);
    std::string dos_path(text, dos_length);
    for (int mode = 0; mode < 3; mode++) check_split(dos_path, mode > 0, mode == 2);
    if (dos_length < size) {
        std::string below(text + dos_length + 1, size - dos_length - 1);
        if (below.find('\0') == std::string::npos) check_beneath(below);
    }
    return 0;
}
