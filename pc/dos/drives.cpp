/*
 * Mounts host directories as drives, checks a drive before an access and turns host errors into
 * DOS errors. A path lookup splits the path, then checks the drive, then finds the host directory.
 * Trouble found before an access and trouble the host reports after it meet in one handler call,
 * whose answer lets the caller try again or ends the call. The handler is this process's own,
 * while the drives and the current drive are kept in the Machine.
 */
#include "dos/drives.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "dos/files_host.h"
#include "dos/mount_drive.h"
#include "dospc.h"

namespace pc {

namespace {

// This program's INT 24h handler (each process sets its own).
int (*critical_handler)(int code, int drive, bool writing) = nullptr;

const char* drive_cwd(int drive)
{
    Drive* d = mounted_drive(drive);
    return d ? d->cwd : "";
}

// The DOS error of a call that meets device trouble with no handler to ask.
int unhandled_error(int code)
{
    switch (code) {
    case crit_write_protected: return 19;
    case crit_not_ready: return 21;
    case crit_write_fault: return 29;
    default: return 30;  // read fault
    }
}

uint8_t flags_now(const Drive& d) { return __atomic_load_n(&d.flags, __ATOMIC_ACQUIRE); }

}  // namespace

Drive* mounted_drive(int drive)
{
    Machine* m = machine();
    if (!m || drive < 0 || drive >= drive_count) return nullptr;
    Drive* d = &m->drives[drive];
    return flags_now(*d) & drive_mounted ? d : nullptr;
}

int drive_fault(int drive, bool writing, int code)
{
    // Without a handler there is nobody to ask for a retry, so the call ends at once with the
    // error for the code.
    if (!critical_handler) return unhandled_error(code);
    // Only a retry repeats the call; ignore would report a failure as success.
    return critical_handler(code, drive, writing) == dos::crit_retry ? 0 : 83;
}

int drive_ready(int drive, bool writing)
{
    // After a retry the flags are read afresh, so a door closed in the meantime lets the call go
    // on, while lasting trouble asks the handler again.
    for (;;) {
        Drive* d = mounted_drive(drive);
        if (!d) return 15;
        uint8_t f = flags_now(*d);
        int code;
        // The order decides what is reported when several flags are set: an open door hides an I/O
        // error, which hides write protection.
        if ((f & drive_removable) && (f & drive_door_open))
            code = crit_not_ready;
        else if (f & drive_io_error)
            code = writing ? crit_write_fault : crit_read_fault;
        else if (writing && (f & drive_read_only))
            code = crit_write_protected;
        else
            return 0;
        int e = drive_fault(drive, writing, code);
        if (e) return e;
    }
}

int host_failure(int drive, bool writing, int err, int absent)
{
    int code = -1;
    if (err == EIO) code = writing ? crit_write_fault : crit_read_fault;
    if (err == EROFS && writing) code = crit_write_protected;
    if (code < 0) return dos_error_of(err, absent);
    int e = drive_fault(drive, writing, code);
    // The 0 that means retry becomes -1 here, because callers loop on a negative result and return
    // the rest.
    return e ? e : -1;
}

bool disk_full(int drive)
{
    Drive* d = mounted_drive(drive);
    return d && (flags_now(*d) & pc::drive_full);
}

int locate(const char* dos_path, bool keep_last, bool last_pattern, bool writing, Located* out)
{
    Machine* m = machine();
    if (!m) return 15;
    int e = split_dos_path(dos_path, m->current_drive, drive_cwd, keep_last, last_pattern, &out->path);
    if (e) return e;
    e = drive_ready(out->path.drive, writing);
    if (e) return e;
    return host_dir_of(mounted_drive(out->path.drive)->host_root, out->path, out->path.count, &out->dir);
}

int mount_drive(char letter, const char* host_dir, uint8_t flags, char* error, size_t error_size)
{
    Machine* m = machine();
    if (letter >= 'a' && letter <= 'z') letter = char(letter - 'a' + 'A');
    if (!m || letter < 'A' || letter > 'Z') {
        snprintf(error, error_size, "%s", !m ? "no machine to mount a drive in" : "drive letter must be A to Z");
        return 1;
    }
    struct stat st;
    char real[PATH_MAX];
    if (stat(host_dir, &st) != 0 || !realpath(host_dir, real)) {
        snprintf(error, error_size, "drive %c: %s: %s", letter, host_dir, strerror(errno));
        return 1;
    }
    if (!S_ISDIR(st.st_mode)) {
        snprintf(error, error_size, "drive %c: %s is not a directory", letter, host_dir);
        return 1;
    }
    Drive& d = m->drives[letter - 'A'];
    // A path that exactly fills host_root is refused as well, as strcpy needs a byte for the
    // closing zero.
    if (strlen(real) >= sizeof d.host_root) {
        snprintf(error, error_size, "drive %c: %s: path too long", letter, host_dir);
        return 1;
    }
    strcpy(d.host_root, real);
    d.cwd[0] = 0;
    // Stored last, with release order: a reader whose acquire load in flags_now sees a new mount
    // also sees the root and directory written above.
    __atomic_store_n(&d.flags, uint8_t(flags | drive_mounted), __ATOMIC_RELEASE);
    return 0;
}

}  // namespace pc

namespace dos {

void set_critical_handler(int (*handler)(int code, int drive, bool writing)) { pc::critical_handler = handler; }

int get_drive()
{
    pc::Machine* m = pc::machine();
    return m ? m->current_drive : 0;
}

int set_drive(int drive, int* count)
{
    // The count is given even when the drive is then refused.
    if (count) *count = pc::drive_count;
    if (!pc::mounted_drive(drive)) return 15;
    pc::machine()->current_drive = uint8_t(drive);
    return 0;
}

}  // namespace dos
