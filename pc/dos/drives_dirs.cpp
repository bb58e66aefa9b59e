// The directory calls: current directory per drive, change, make, remove.
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dos/drives.h"
#include "dos/files_beneath.h"
#include "dos/files_host.h"
#include "dospc.h"

namespace dos {

int get_current_dir(int drive, char* buffer)
{
    pc::Machine* m = pc::machine();
    // Drive 0 means the current drive and 1 is A:, so 3 becomes index 2, C:. With no machine, 0
    // becomes -1, which mounted_drive turns down before m is used.
    int d = drive == 0 && m ? m->current_drive : drive - 1;
    if (!pc::mounted_drive(d)) return 15;
    int e = pc::drive_ready(d, false);
    if (e) return e;
    strcpy(buffer, m->drives[d].cwd);
    return 0;
}

int change_dir(const char* path)
{
    pc::Located loc;
    int e = pc::locate(path, false, false, false, &loc);
    if (e) return e;
    char cwd[sizeof pc::Drive::cwd];
    // Built in a local buffer first, so a path that does not fit leaves the old current directory
    // in place.
    e = pc::join_dos_dir(loc.path, loc.path.count, cwd, sizeof cwd);
    if (e) return e;
    strcpy(pc::machine()->drives[loc.path.drive].cwd, cwd);
    return 0;
}

int make_dir(const char* path)
{
    // A retry starts again from the lookup, since the drive's contents may have changed while the
    // handler was asking.
    for (;;) {
        pc::Located loc;
        int e = pc::locate(path, true, false, true, &loc);
        if (e) return e;
        if (!loc.path.last[0]) return 3;
        if (pc::disk_full(loc.path.drive)) return 5;  // no room for the directory's cluster
        std::string host;
        struct stat st;
        e = pc::host_entry_of(pc::mounted_drive(loc.path.drive)->host_root, loc.dir.c_str(), loc.path.last, &host, &st);
        if (e != 2) return 5;  // the name exists (or is a link out of the drive)
        const char* root = pc::mounted_drive(loc.path.drive)->host_root;
        if (pc::at_beneath(root, host, [](int dir, const char* name) { return mkdirat(dir, name, 0777); }) == 0)
            return 0;
        e = pc::host_failure(loc.path.drive, true, errno, 3);
        if (e >= 0) return e;
    }
}

int remove_dir(const char* path)
{
    for (;;) {
        pc::Located loc;
        int e = pc::locate(path, true, false, true, &loc);
        if (e) return e;
        // With no last name and no components the path is the root, which gets 16 like a current
        // directory.
        if (!loc.path.last[0]) return loc.path.count ? 3 : 16;
        pc::Drive* drive = pc::mounted_drive(loc.path.drive);
        std::string host;
        struct stat st;
        e = pc::host_entry_of(drive->host_root, loc.dir.c_str(), loc.path.last, &host, &st);
        if (e == 2 || (e == 0 && !S_ISDIR(st.st_mode))) return 3;
        if (e) return e;
        // DOS refuses to remove the current directory of its drive.
        pc::DosPath whole = loc.path;
        if (whole.count == pc::max_path_parts) return 3;
        strcpy(whole.parts[whole.count++], whole.last);
        char dir[sizeof pc::Drive::cwd];
        // A path that cannot be joined into a buffer of cwd's size cannot be the current
        // directory, so a failed join just skips the refusal.
        if (pc::join_dos_dir(whole, whole.count, dir, sizeof dir) == 0 && strcmp(dir, drive->cwd) == 0) return 16;
        // This acts on the entry itself: a link to a directory fails with ENOTDIR and gives 3, and
        // a directory that is not empty gives 5.
        if (pc::at_beneath(drive->host_root, host,
                           [](int dir, const char* name) { return unlinkat(dir, name, AT_REMOVEDIR); }) == 0)
            return 0;
        e = pc::host_failure(loc.path.drive, true, errno, 3);
        if (e >= 0) return e;
    }
}

}  // namespace dos
