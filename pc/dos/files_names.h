// DOS names and paths as text: 8.3 names, wildcard patterns, and the
// splitting of a DOS path into its drive and its directory components.
// Nothing here touches the host; the host mapping builds on it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc {

constexpr int drive_count = 26;  // A: to Z:, as with LASTDRIVE=Z
constexpr int max_path_parts = 32;
constexpr int max_cwd_length = 63;  // "DIR\SUB" without the leading backslash

// 1 when `c` may appear in a DOS file name (bytes from 0x80 up included).
bool dos_name_char(uint8_t c);

// Makes a DOS name of `name` as DOS does: upper case (the second byte of a
// 2-byte code kept as it is), base cut to 8 and extension to 3 characters.
// Returns 0, or 1 when a character is not allowed (a wildcard counts as allowed
// only with `pattern`) or the base is empty. "." and ".." are returned as they are.
int make_dos_name(const char* name, bool pattern, char out[13]);

// 1 when a host file name shows on DOS: a valid 8.3 name in any letter case,
// exactly as it stands (no cutting).
bool host_name_visible(const char* name);

// The 11-byte directory form of a name or pattern: base and extension padded
// with spaces, a '*' filling the rest of its part with '?'.
void fcb_form(const char* name, char out[11]);
// 1 when the directory form `name` matches the pattern form (a '?' matches
// any byte, a space included, so "A?" matches "A").
bool fcb_match(const char pattern[11], const char name[11]);
bool has_wildcards(const char* name);

// A DOS path made absolute: its drive and its components (DOS names).
struct DosPath {
    int drive;  // 0 = A:
    int count;  // directory components
    char parts[max_path_parts][13];
    char last[13];  // the final name (or pattern), "" when none
};

// Splits `path` against the current drive and the current directory of the
// path's drive (`cwd_of(drive)`, "DIR\SUB" or ""). With `keep_last` the final
// component is kept apart in `last` (the name to create, open or match);
// without, every component is a directory. "." is skipped, ".." at the root
// stays there. Returns 0, 15 for a drive letter out of range, 3 for a bad
// name or a path too deep.
int split_dos_path(const char* path, int current_drive, const char* (*cwd_of)(int drive), bool keep_last,
                   bool last_pattern, DosPath* out);

// "DIR\SUB" of the first `count` components (the form of a drive's cwd);
// returns 0, or 3 when longer than `size` - 1 or max_cwd_length.
int join_dos_dir(const DosPath& path, int count, char* out, size_t size);

}  // namespace pc
