// The handle calls: open, create, read, write, seek, close, and the calls on
// files by name (delete, rename, attributes, write check).
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "dos/drives.h"
#include "dos/files_beneath.h"
#include "dos/files_host.h"
#include "dospc.h"

namespace pc {

namespace {

// kind_free must stay the first value: the slots of the handle table without an initializer are
// zeroed and count as free through it.
enum HandleKind : uint8_t { kind_free, kind_file, kind_console, kind_aux, kind_printer, kind_null };

// One slot of the handle table. Only kind_file uses drive and fd; the devices and free slots hold
// -1 in both.
struct Handle {
    HandleKind kind;
    uint8_t access;  // OpenMode
    int drive;
    int fd;
};

constexpr int max_handles = 20;

// This program's handles; 0-4 are the standard devices, as DOS gives them.
// clang-format off
Handle handles[max_handles] = {
    {kind_console, dos::open_read_write, -1, -1}, {kind_console, dos::open_read_write, -1, -1},
    {kind_console, dos::open_read_write, -1, -1}, {kind_aux, dos::open_read_write, -1, -1},
    {kind_printer, dos::open_write, -1, -1},
};
// clang-format on

// The line typed at the console that reads have not taken yet.
std::string console_line;

// Returns nullptr for a number out of range or a free slot, which the handle calls report as error
// 6.
Handle* handle_of(int handle)
{
    if (handle < 0 || handle >= max_handles || handles[handle].kind == kind_free) return nullptr;
    return &handles[handle];
}

// Gives the lowest free slot, so a program that closes handle 1 and opens a file gets 1 again,
// provided 0 is in use.
int free_handle()
{
    for (int i = 0; i < max_handles; i++)
        if (handles[i].kind == kind_free) return i;
    return -1;
}

// DOS devices that every directory holds (an extension is ignored).
HandleKind device_named(const char* name)
{
    char base[9];
    // Only the part before the first dot counts: CON.TXT is compared as CON. A longer base than 8
    // characters is no device, and that check also keeps the copy within the buffer. The
    // comparison is by exact case, so it relies on names in upper case.
    size_t n = strcspn(name, ".");
    if (n > 8) return kind_free;
    memcpy(base, name, n);
    base[n] = 0;
    if (!strcmp(base, "CON")) return kind_console;
    if (!strcmp(base, "NUL")) return kind_null;
    if (!strcmp(base, "AUX") || !strcmp(base, "COM1")) return kind_aux;
    if (!strcmp(base, "PRN") || !strcmp(base, "LPT1")) return kind_printer;
    return kind_free;
}

// A device takes a slot but no host descriptor, so no drive check applies to it later.
int open_device(HandleKind kind, int access, int* handle)
{
    int slot = free_handle();
    if (slot < 0) return 4;
    handles[slot] = {kind, uint8_t(access), -1, -1};
    *handle = slot;
    return 0;
}

// For paths that locate has accepted: the drive is then known to be mounted, and the pointer is
// used without a test.
const char* root_of(const Located& loc) { return mounted_drive(loc.path.drive)->host_root; }

// A console read: one line typed with echo, handed out as reads ask for it.
uint32_t read_console(uint8_t* buffer, uint32_t count)
{
    // Input is gathered only when the previous line is used up. Typing DIR stores five bytes with
    // the CR LF; a read of 3 takes DIR and the next read gets the CR LF without waiting for a key.
    while (console_line.empty()) {
        std::string line;
        for (;;) {
            // Only the low byte is used as the character; keys that give 0 there are dropped
            // below.
            char c = char(dos::key_read() & 0xFF);
            if (c == '\r') break;
            if (c == '\b') {
                // Backspace on an empty line does nothing, so text printed before the input is not
                // rubbed out.
                if (!line.empty()) {
                    line.pop_back();
                    dos::console_write("\b \b", 3);
                }
            } else if (c) {
                line += c;
                dos::console_write(&c, 1);
            }
        }
        dos::console_write("\r\n", 2);
        // The CR LF makes even a blank line two bytes long, which ends the outer loop.
        console_line = line + "\r\n";
    }
    uint32_t n = uint32_t(console_line.size()) < count ? uint32_t(console_line.size()) : count;
    memcpy(buffer, console_line.data(), n);
    console_line.erase(0, n);
    return n;
}

// The host entry a located path names (its directory when it ends there),
// and where it leads (a link's real target).
int entry_of(const Located& loc, std::string* host, struct stat* st, std::string* target)
{
    // No last name means the path ends at the directory itself, which locate has already resolved,
    // so entry and target are the same.
    if (!loc.path.last[0]) {
        if (stat(loc.dir.c_str(), st) != 0) return 3;
        *host = *target = loc.dir;
        return 0;
    }
    return host_entry_of(root_of(loc), loc.dir.c_str(), loc.path.last, host, st, target);
}

// The existing entry `path` names: where it is and its host status.
int existing_entry(const char* path, Located* loc, struct stat* st)
{
    std::string host, target;
    int e = locate(path, true, false, false, loc);
    if (!e) e = entry_of(*loc, &host, st, &target);
    return e;
}

}  // namespace

}  // namespace pc

namespace dos {

using namespace pc;

int file_open(const char* path, int mode, int* handle)
{
    int access = mode & 7;
    if (access > open_read_write) return 12;
    // Checked before any work, so the slot taken after a successful open cannot be -1.
    if (free_handle() < 0) return 4;
    for (;;) {
        Located loc;
        std::string host, target;
        struct stat st;
        // The lookup asks for read access even when the mode allows writing; write protection is
        // checked by file_write at each write.
        int e = locate(path, true, false, false, &loc);
        if (e) return e;
        // Devices are recognized before the host entry is looked up, so no such file has to exist,
        // but the directory must.
        if (HandleKind kind = device_named(loc.path.last)) return open_device(kind, access, handle);
        e = entry_of(loc, &host, &st, &target);
        if (e) return e;
        if (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode)) return 5;  // a pipe would block
        if (access != open_read && (host_attributes(st) & attr_read_only)) return 5;
        int flags = access == open_read ? O_RDONLY : access == open_write ? O_WRONLY : O_RDWR;
        // Opens the target, not the entry: open_beneath refuses links, so a link must already be
        // replaced by where it leads.
        int fd = open_beneath(root_of(loc), target, flags);
        if (fd >= 0) {
            int slot = free_handle();
            handles[slot] = {kind_file, uint8_t(access), loc.path.drive, fd};
            *handle = slot;
            return 0;
        }
        // A negative result means the handler chose retry, and the loop repeats the whole lookup.
        e = host_failure(loc.path.drive, access != open_read, errno, 2);
        if (e >= 0) return e;
    }
}

int file_create(const char* path, int* handle)
{
    if (free_handle() < 0) return 4;
    for (;;) {
        Located loc;
        int e = locate(path, true, false, true, &loc);
        if (e) return e;
        if (!loc.path.last[0]) return 3;
        if (HandleKind kind = device_named(loc.path.last)) return open_device(kind, open_read_write, handle);
        std::string host, target;
        struct stat st;
        e = host_entry_of(root_of(loc), loc.dir.c_str(), loc.path.last, &host, &st, &target);
        int flags = O_RDWR | O_CREAT | O_TRUNC;
        if (e == 0) {
            // An existing file is emptied by O_TRUNC below, so directories, special files and
            // read-only files have to be refused first.
            if (!S_ISREG(st.st_mode) || (host_attributes(st) & attr_read_only)) return 5;
        } else if (e == 2) {
            flags |= O_EXCL;  // a new name: never through a link
            target = host;
        } else {
            return e;
        }
        int fd = open_beneath(root_of(loc), target, flags, 0666);
        if (fd >= 0) {
            int slot = free_handle();
            handles[slot] = {kind_file, open_read_write, loc.path.drive, fd};
            *handle = slot;
            return 0;
        }
        // ENOENT gives 3 here, not 2: with O_CREAT a missing file is no error, so it is a
        // directory on the way that is gone.
        e = host_failure(loc.path.drive, true, errno, 3);
        if (e >= 0) return e;
    }
}

int file_read(int handle, void* buffer, uint32_t count, uint32_t* done)
{
    *done = 0;
    Handle* h = handle_of(handle);
    if (!h) return 6;
    if (h->access == open_write) return 5;
    if (h->kind == kind_console) {
        *done = read_console(static_cast<uint8_t*>(buffer), count);
        return 0;
    }
    if (h->kind != kind_file) return 0;  // the other devices have nothing to read
    for (;;) {
        // Checked at each read, not just at the open, so a door opened later is noticed.
        int e = drive_ready(h->drive, false);
        if (e) return e;
        ssize_t n = read(h->fd, buffer, count);
        // End of file is a success with *done left at 0.
        if (n >= 0) {
            *done = uint32_t(n);
            return 0;
        }
        if (errno == EINTR) continue;
        e = host_failure(h->drive, false, errno, 5);
        if (e >= 0) return e;
    }
}

int file_write(int handle, const void* buffer, uint32_t count, uint32_t* done)
{
    *done = 0;
    Handle* h = handle_of(handle);
    if (!h) return 6;
    if (h->access == open_read) return 5;
    const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
    switch (h->kind) {
    case kind_console: console_write(static_cast<const char*>(buffer), count); break;
    case kind_printer:
        for (uint32_t i = 0; i < count; i++) printer_send(bytes[i]);
        break;
    case kind_file: break;
    default: break;  // NUL and AUX take everything
    }
    // Devices take the whole count at once; what follows deals with host files only.
    if (h->kind != kind_file) {
        *done = count;
        return 0;
    }
    // The host may take less than asked. With 1000 bytes and 600 taken, the next round checks the
    // drive again and writes the other 400. A full disk returns 0 with *done below count, so
    // callers have to compare the two; after an error *done still tells how much went out.
    for (;;) {
        int e = drive_ready(h->drive, true);
        if (e) return e;
        if (count == 0) {
            // A write of nothing sets the file's length to the position.
            off_t at = lseek(h->fd, 0, SEEK_CUR);
            if (at >= 0 && ftruncate(h->fd, at) == 0) return 0;
        } else if (disk_full(h->drive)) {
            return 0;  // nothing more fits
        } else {
            ssize_t n = write(h->fd, bytes + *done, count - *done);
            if (n > 0) {
                *done += uint32_t(n);
                if (*done == count) return 0;
                continue;
            }
            if (n == 0 || errno == ENOSPC) return 0;  // a full disk: the write stops short
            if (errno == EINTR) continue;
        }
        e = host_failure(h->drive, true, errno, 5);
        if (e >= 0) return e;
    }
}

int file_seek(int handle, int32_t offset, int from, uint32_t* position)
{
    Handle* h = handle_of(handle);
    if (!h) return 6;
    // The origin is checked before the kind of handle, so a bad one gives 1 on devices too.
    if (from < seek_set || from > seek_end) return 1;
    *position = 0;
    if (h->kind != kind_file) return 0;
    // Refuse positions before the start or beyond 4 GiB instead of wrapping.
    off_t now = lseek(h->fd, 0, SEEK_CUR);
    struct stat st;
    if (now < 0 || fstat(h->fd, &st) != 0) return 5;
    // From the end of a 100-byte file, an offset of -10 gives 90. From position 5 the same offset
    // gives -5, which is refused with 25 before the position is moved.
    off_t base = from == seek_set ? 0 : from == seek_cur ? now : st.st_size;
    off_t target = base + offset;
    if (target < 0 || target > off_t(0xFFFFFFFF)) return 25;
    if (lseek(h->fd, target, SEEK_SET) < 0) return 25;
    *position = uint32_t(target);
    return 0;
}

int file_length(int handle, uint32_t* length)
{
    Handle* h = handle_of(handle);
    if (!h) return 6;
    *length = 0;
    if (h->kind != kind_file) return 0;
    struct stat st;
    // The size comes from the open descriptor, so the position stays where it is. A size above 32
    // bits is reported as the largest value that fits.
    if (fstat(h->fd, &st) != 0) return 5;
    *length = st.st_size > off_t(0xFFFFFFFF) ? 0xFFFFFFFF : uint32_t(st.st_size);
    return 0;
}

int file_close(int handle)
{
    Handle* h = handle_of(handle);
    if (!h) return 6;
    // Only files own a descriptor. The standard devices can be closed too, and their slots are
    // then reused.
    if (h->kind == kind_file) close(h->fd);
    *h = {kind_free, 0, -1, -1};
    return 0;
}

int file_delete(const char* path)
{
    for (;;) {
        Located loc;
        int e = locate(path, true, false, true, &loc);
        if (e) return e;
        if (!loc.path.last[0]) return 2;
        std::string host;
        struct stat st;
        e = host_entry_of(root_of(loc), loc.dir.c_str(), loc.path.last, &host, &st);
        if (e) return e;
        if (S_ISDIR(st.st_mode) || (host_attributes(st) & attr_read_only)) return 5;
        // Removes the entry, not its target: for a link, the checks above looked at the file it
        // leads to, but only the link goes.
        if (at_beneath(root_of(loc), host, [](int dir, const char* name) { return unlinkat(dir, name, 0); }) == 0)
            return 0;
        e = host_failure(loc.path.drive, true, errno, 2);
        if (e >= 0) return e;
    }
}

int file_rename(const char* from, const char* to)
{
    for (;;) {
        Located source, target;
        int e = locate(from, true, false, true, &source);
        if (e) return e;
        e = locate(to, true, false, true, &target);
        if (e) return e;
        // A rename only moves a directory entry, so both names must be on one drive; otherwise it
        // ends with 17.
        if (source.path.drive != target.path.drive) return 17;
        if (!source.path.last[0]) return 2;
        if (!target.path.last[0]) return 5;
        std::string old_host, new_host;
        struct stat st;
        e = host_entry_of(root_of(source), source.dir.c_str(), source.path.last, &old_host, &st);
        if (e) return e;
        e = host_entry_of(root_of(target), target.dir.c_str(), target.path.last, &new_host, &st);
        // Needed because renameat would replace an existing file without an error. Only 2, name
        // not found, lets the rename go on.
        if (e != 2) return 5;  // the new name is taken
        // The calls are nested so that both parent directories are open when renameat runs. Each
        // level closes its own descriptor and keeps errno, which host_failure reads below.
        int moved = at_beneath(root_of(source), old_host, [&](int old_dir, const char* old_name) {
            return at_beneath(root_of(target), new_host, [&](int new_dir, const char* new_name) {
                return renameat(old_dir, old_name, new_dir, new_name);
            });
        });
        if (moved == 0) return 0;
        e = host_failure(source.path.drive, true, errno, 2);
        if (e >= 0) return e;
    }
}

int file_attributes(const char* path, uint8_t* attributes)
{
    Located loc;
    struct stat st;
    if (int e = existing_entry(path, &loc, &st)) return e;
    *attributes = host_attributes(st);
    return 0;
}

// Reads the drive's flag directly instead of calling drive_ready for writing, so a protected drive
// gives 5 and the handler is not asked about the protection.
int file_writable(const char* path)
{
    Located loc;
    struct stat st;
    if (int e = existing_entry(path, &loc, &st)) return e;
    if (S_ISDIR(st.st_mode) || (host_attributes(st) & attr_read_only)) return 5;
    Drive* d = mounted_drive(loc.path.drive);
    if (__atomic_load_n(&d->flags, __ATOMIC_ACQUIRE) & drive_read_only) return 5;
    return 0;
}

}  // namespace dos
