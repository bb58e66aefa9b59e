#include "dos/files_host.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include "dos/files_beneath.h"

namespace pc {

namespace {

std::string join(const char* dir, const char* name)
{
    std::string path(dir);
    path += '/';
    path += name;
    return path;
}

// The DOS name a visible host name reads as (upper case, same length).
void dos_name_of_host(const char* host, char out[13]) { make_dos_name(host, false, out); }

// The real path of `path` when it lies in the mount `root` (itself or below).
bool real_inside(const char* root, const char* path, std::string* real)
{
    char real_root[PATH_MAX], real_path[PATH_MAX];
    if (!realpath(root, real_root) || !realpath(path, real_path)) return false;
    size_t n = strlen(real_root);
    if (n > 1 && (strncmp(real_root, real_path, n) != 0 || (real_path[n] != 0 && real_path[n] != '/'))) return false;
    if (real) *real = real_path;
    return true;
}

// Follows a host entry found by lstat: links must stay in the mount. `target`
// gets where the entry leads: the path itself, or a link's real target.
int follow(const char* root, const std::string& path, struct stat* st, std::string* target)
{
    if (!S_ISLNK(st->st_mode)) {
        if (target) *target = path;
        return 0;
    }
    if (stat(path.c_str(), st) != 0) return 2;  // dangling
    return real_inside(root, path.c_str(), target) ? 0 : 5;
}

// Opens host directory `dir` of the mount for reading its names.
DIR* open_listing(const char* root, const char* dir)
{
    int fd = open_beneath(root, dir, O_RDONLY | O_DIRECTORY);
    if (fd < 0) return nullptr;
    DIR* d = fdopendir(fd);
    if (!d) close(fd);
    return d;
}

// 1 when `name` is one entry of a host directory: never a path, "." or "..".
bool one_component(const char* name)
{
    return name[0] && !strchr(name, '/') && strcmp(name, ".") != 0 && strcmp(name, "..") != 0;
}

}  // namespace

int host_stat(const char* root, const char* path, struct stat* st, std::string* target)
{
    if (lstat(path, st) != 0) return dos_error_of(errno, 2);
    return follow(root, path, st, target);
}

int host_entry_of(const char* root, const char* dir, const char* name, std::string* host, struct stat* st,
                  std::string* target)
{
    if (!one_component(name)) return 3;
    *host = join(dir, name);
    if (lstat(host->c_str(), st) == 0) return follow(root, *host, st, target);
    if (errno != ENOENT) return dos_error_of(errno, 2);
    // Not written exactly so: the first host name that reads as `name`.
    DIR* d = open_listing(root, dir);
    if (!d) return dos_error_of(errno, 3);
    std::string best;
    while (dirent* e = readdir(d)) {
        if (!host_name_visible(e->d_name)) continue;
        char dos[13];
        dos_name_of_host(e->d_name, dos);
        if (strcmp(dos, name) == 0 && (best.empty() || strcmp(e->d_name, best.c_str()) < 0)) best = e->d_name;
    }
    closedir(d);
    if (best.empty()) return 2;
    *host = join(dir, best.c_str());
    return host_stat(root, host->c_str(), st, target);
}

int host_dir_of(const char* root, const DosPath& path, int count, std::string* host)
{
    *host = root;
    for (int i = 0; i < count; i++) {
        std::string entry, next;
        struct stat st;
        if (host_entry_of(root, host->c_str(), path.parts[i], &entry, &st, &next) != 0) return 3;
        if (!S_ISDIR(st.st_mode)) return 3;
        *host = next;  // a link's real target: the directory holds no link on its way
    }
    return 0;
}

int host_list(const char* root, const char* dir, std::vector<HostEntry>* out)
{
    out->clear();
    DIR* d = open_listing(root, dir);
    if (!d) return dos_error_of(errno, 3);
    while (dirent* e = readdir(d)) {
        if (!host_name_visible(e->d_name)) continue;
        HostEntry entry;
        dos_name_of_host(e->d_name, entry.dos_name);
        entry.host_name = e->d_name;
        out->push_back(entry);
    }
    closedir(d);
    // One entry per DOS name: the exactly written host name, else the first.
    auto before = [](const HostEntry& a, const HostEntry& b) {
        int c = strcmp(a.dos_name, b.dos_name);
        if (c) return c < 0;
        bool a_exact = a.host_name == a.dos_name, b_exact = b.host_name == b.dos_name;
        if (a_exact != b_exact) return a_exact;
        return a.host_name < b.host_name;
    };
    std::sort(out->begin(), out->end(), before);
    auto same = [](const HostEntry& a, const HostEntry& b) { return strcmp(a.dos_name, b.dos_name) == 0; };
    out->erase(std::unique(out->begin(), out->end(), same), out->end());
    return 0;
}

uint8_t host_attributes(const struct stat& st)
{
    if (S_ISDIR(st.st_mode)) return 0x10;
    uid_t me = geteuid();
    bool writable;
    if (me == 0 || st.st_uid == me)
        writable = st.st_mode & S_IWUSR;
    else if (st.st_gid == getegid())
        writable = st.st_mode & S_IWGRP;
    else
        writable = st.st_mode & S_IWOTH;
    return writable ? 0x20 : 0x21;
}

void dos_time_date(time_t t, uint16_t* time, uint16_t* date)
{
    struct tm tm;
    if (!localtime_r(&t, &tm) || tm.tm_year < 80) {
        *time = 0;
        *date = 1 << 5 | 1;  // 1980-01-01
        return;
    }
    if (tm.tm_year > 207) {
        *time = 23 << 11 | 59 << 5 | 29;
        *date = 127 << 9 | 12 << 5 | 31;
        return;
    }
    *time = uint16_t(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
    *date = uint16_t((tm.tm_year - 80) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
}

int dos_error_of(int err, int absent)
{
    switch (err) {
    case ENOENT: return absent;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case ENOMEM: return 8;
    default: return 5;  // EACCES, EPERM, EEXIST, EISDIR, ENOTEMPTY, ENOSPC, ...
    }
}

}  // namespace pc
