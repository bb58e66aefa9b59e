/*
 * Opens the directory that holds an entry by walking down from the mount's root one component at a
 * time. A link below the root makes the walk fail, and the caller gets a descriptor it must close.
 */
#include "dos/files_beneath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace pc {

namespace {

// Closes `fd` keeping errno as the failed call left it.
void close_keeping_errno(int fd)
{
    int saved = errno;
    close(fd);
    errno = saved;
}

}  // namespace

int parent_beneath(const char* root, const std::string& path, std::string* name)
{
    size_t n = strlen(root);
    bool root_is_slash = n == 1 && root[0] == '/';
    // A matching prefix is not enough: with root /srv/c, the path /srv/cd/x matches but has a d
    // where a slash must be.
    if (path.compare(0, n, root) != 0 || (!root_is_slash && path.size() > n && path[n] != '/')) {
        errno = EXDEV;
        return -1;
    }
    int dir = open(root, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return -1;
    size_t at = root_is_slash ? 1 : n + 1;
    name->assign(1, '.');
    while (at < path.size()) {
        size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(at, end - at);
        at = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            close(dir);
            errno = EXDEV;
            return -1;
        }
        // The name runs one component behind the walk, so the last one is handed back unopened.
        if (name->compare(".") != 0) {
            // O_DIRECTORY is needed here: O_PATH with O_NOFOLLOW alone would open a link itself.
            int next = openat(dir, name->c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (next < 0) {
                close_keeping_errno(dir);
                return -1;
            }
            close(dir);
            dir = next;
        }
        *name = part;
    }
    return dir;
}

int open_beneath(const char* root, const std::string& path, int flags, mode_t mode)
{
    return at_beneath(
        root, path, [&](int dir, const char* name) { return openat(dir, name, flags | O_NOFOLLOW | O_CLOEXEC, mode); });
}

}  // namespace pc
