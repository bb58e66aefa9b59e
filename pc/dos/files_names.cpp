/*
 * Turns name and path text into checked upper-case 8.3 components, and into the space-padded form
 * used for wildcard matching. split_name is the parser behind both make_dos_name, which lets it
 * cut long parts, and host_name_visible, which does not. split_dos_path collects the components of
 * the current directory and then those of the path through add_components, and join_dos_dir writes
 * them back as text. Both sides of fcb_match must come from fcb_form, since it compares bytes
 * without folding case.
 */
#include "dos/files_names.h"

#include <cstring>

namespace pc {

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

// A byte from 0x80 up followed by one above 0x20 is one 2-byte character, but
// a separator always ends a component: no name ever holds '/' or '\'.
bool starts_pair(const char* s) { return uint8_t(s[0]) >= 0x80 && uint8_t(s[1]) > 0x20 && !is_separator(s[1]); }

char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool is_dot_name(const char* s) { return strcmp(s, ".") == 0 || strcmp(s, "..") == 0; }

// Copies one part (base or extension) of `in` up to a dot or the end into
// `out`, at most `limit` bytes, upper case. Returns the bytes of `in` used,
// or -1 on a character that is not allowed.
int copy_part(const char* in, bool pattern, bool cut, int limit, char* out, int* length)
{
    int i = 0, n = 0;
    while (in[i] && in[i] != '.') {
        int width = starts_pair(in + i) ? 2 : 1;
        if (width == 1 && !dos_name_char(uint8_t(in[i])) && !(pattern && (in[i] == '*' || in[i] == '?'))) return -1;
        // A 2-byte character that would cross the limit is dropped whole, so a cut name does not
        // end in half a character.
        if (n + width <= limit) {
            out[n++] = width == 1 ? upper(in[i]) : in[i];
            if (width == 2) out[n++] = in[i + 1];
        } else if (!cut) {
            return -1;
        }
        i += width;
    }
    *length = n;
    return i;
}

// Splits `name` into base and extension; 0 on success.
int split_name(const char* name, bool pattern, bool cut, char* base, int* base_len, char* ext, int* ext_len)
{
    *base_len = *ext_len = 0;
    int used = copy_part(name, pattern, cut, 8, base, base_len);
    if (used < 0 || *base_len == 0) return 1;
    if (name[used] == '.') {
        int more = copy_part(name + used + 1, pattern, cut, 3, ext, ext_len);
        // The second copy also stops at a dot, so "A.B.C" leaves ".C" unread and is refused here.
        if (more < 0 || name[used + 1 + more] != 0) return 1;
        // "NAME." is refused as a host name, but make_dos_name accepts it and yields "NAME".
        if (*ext_len == 0 && !pattern && !cut) return 1;
    }
    return 0;
}

}  // namespace

bool dos_name_char(uint8_t c)
{
    if (c >= 0x80) return true;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    // strchr also finds the terminating zero of its string, so a zero byte has to be excluded
    // separately.
    return strchr("$%'-_@~`!(){}^#&", c) != nullptr && c != 0;
}

int make_dos_name(const char* name, bool pattern, char out[13])
{
    if (is_dot_name(name)) {
        strcpy(out, name);
        return 0;
    }
    char base[8], ext[3];
    int base_len, ext_len;
    // With cutting on, "longfilename.text" becomes "LONGFILE.TEX": at most 8 + 1 + 3 characters
    // and the terminator, which fills out[13].
    if (split_name(name, pattern, true, base, &base_len, ext, &ext_len)) return 1;
    memcpy(out, base, base_len);
    int n = base_len;
    if (ext_len) {
        out[n++] = '.';
        memcpy(out + n, ext, ext_len);
        n += ext_len;
    }
    out[n] = 0;
    return 0;
}

bool host_name_visible(const char* name)
{
    if (is_dot_name(name)) return false;
    char base[8], ext[3];
    int base_len, ext_len;
    return split_name(name, false, false, base, &base_len, ext, &ext_len) == 0;
}

void fcb_form(const char* name, char out[11])
{
    memset(out, ' ', 11);
    // The dots are copied as they are; the loop below would take the first one for the start of an
    // extension.
    if (is_dot_name(name)) {
        memcpy(out, name, strlen(name));
        return;
    }
    int pos = 0, limit = 8;
    for (const char* s = name; *s; s++) {
        if (*s == '.' && limit == 8) {
            pos = 8;
            limit = 11;
            continue;
        }
        // "A*.C" gives 'A', seven '?', 'C' and two spaces. Characters after the '*' in the same
        // part no longer fit and are ignored.
        if (*s == '*') {
            while (pos < limit) out[pos++] = '?';
            continue;
        }
        int width = starts_pair(s) ? 2 : 1;
        if (pos + width <= limit) {
            out[pos++] = width == 1 ? upper(s[0]) : s[0];
            if (width == 2) out[pos++] = s[1];
        } else {
            pos = limit;
        }
        // The loop steps one byte itself; this adds the second byte of a pair.
        s += width - 1;
    }
}

bool fcb_match(const char pattern[11], const char name[11])
{
    for (int i = 0; i < 11; i++)
        if (pattern[i] != '?' && pattern[i] != name[i]) return false;
    return true;
}

bool has_wildcards(const char* name) { return strpbrk(name, "*?") != nullptr; }

namespace {

// Adds the components of `s` to `out`; with `keep_last` the final one goes to
// `last` instead.
int add_components(const char* s, bool keep_last, bool last_pattern, DosPath* out)
{
    while (*s) {
        while (is_separator(*s)) s++;
        const char* start = s;
        while (*s && !is_separator(*s)) s += starts_pair(s) ? 2 : 1;
        size_t length = size_t(s - start);
        // Only separators were left, as after the name in "DIR\".
        if (length == 0) break;
        if (length > 64) return 3;
        char component[65];
        memcpy(component, start, length);
        component[length] = 0;
        // A name followed by a separator is not final: "DIR\" puts DIR in parts and leaves last
        // empty even with keep_last.
        bool final = keep_last && !*s;
        if (strcmp(component, ".") == 0) continue;
        if (strcmp(component, "..") == 0) {
            if (out->count > 0) out->count--;
            continue;
        }
        // The final name has its own field, so it may still follow 32 directories.
        if (!final && out->count == max_path_parts) return 3;
        char* target = final ? out->last : out->parts[out->count];
        if (make_dos_name(component, final && last_pattern, target)) return 3;
        if (!final) out->count++;
    }
    return 0;
}

}  // namespace

int split_dos_path(const char* path, int current_drive, const char* (*cwd_of)(int drive), bool keep_last,
                   bool last_pattern, DosPath* out)
{
    // The result is reset before the first check, so count, last and drive hold defined values on
    // an early error too.
    out->count = 0;
    out->last[0] = 0;
    out->drive = current_drive;
    if (!path[0]) return 3;
    if (path[1] == ':') {
        char letter = upper(path[0]);
        if (letter < 'A' || letter > 'Z') return 15;
        out->drive = letter - 'A';
        path += 2;
    }
    // A relative path starts from the current directory of its own drive. With "DIR\SUB" there,
    // "..\X.TXT" and keep_last give the one part DIR and last X.TXT.
    if (!is_separator(path[0]) && add_components(cwd_of(out->drive), false, false, out))
        out->count = 0;  // an unusable current directory counts as the root
    return add_components(path, keep_last, last_pattern, out);
}

int join_dos_dir(const DosPath& path, int count, char* out, size_t size)
{
    size_t n = 0;
    for (int i = 0; i < count; i++) {
        size_t length = strlen(path.parts[i]);
        // The separator counts towards the 63 characters; the terminator counts only towards size.
        if (n + length + (i > 0) > max_cwd_length || n + length + (i > 0) + 1 > size) return 3;
        if (i > 0) out[n++] = '\\';
        memcpy(out + n, path.parts[i], length);
        n += length;
    }
    out[n] = 0;
    return 0;
}

}  // namespace pc
