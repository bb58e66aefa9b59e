// Host calls on entries of a mount that cannot leave it: the path is walked
// from the mount's directory one component at a time, and no symbolic link is
// followed on the way (links are resolved and checked before, by the lookup).
#pragma once

#include <cerrno>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace pc {

// Opens the directory that holds host entry `path` (the mount `root` itself,
// or a path below it) and gives the entry's name in it ("." for the root).
// Returns the descriptor, or -1 with errno set (EXDEV when `path` is not
// below `root`, ELOOP or ENOTDIR when a component is a link or no directory).
int parent_beneath(const char* root, const std::string& path, std::string* name);

// Opens host entry `path` below `root` with `flags` (O_NOFOLLOW added).
int open_beneath(const char* root, const std::string& path, int flags, mode_t mode = 0);

// Calls `call` (dir, name), an unlinkat, mkdirat or renameat, on host entry
// `path` below `root` through the directory that holds it: its result, or -1
// with errno set.
template <typename Call> int at_beneath(const char* root, const std::string& path, Call call)
{
    std::string name;
    int dir = parent_beneath(root, path, &name);
    if (dir < 0) return -1;
    int result = call(dir, name.c_str());
    int saved = errno;
    close(dir);
    errno = saved;
    return result;
}

}  // namespace pc
