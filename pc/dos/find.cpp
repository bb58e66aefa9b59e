// Find first / find next. The search state in FindData::internal names a
// directory listing this process keeps (a few, reused least recently used
// first), the pattern, the attribute mask and the next entry, so several
// searches can be open at once, as with DOS's DTAs.
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "dos/drives.h"
#include "dos/files_host.h"
#include "dospc.h"

namespace pc {

namespace {

constexpr uint32_t find_magic = 0x444E4946;  // "FIND"
constexpr int listing_slots = 16;

struct FindState {
    uint32_t magic;
    uint32_t generation;  // of the listing the search reads
    uint32_t next;        // index of the next entry to look at
    uint16_t slot;
    uint8_t attributes;
    uint8_t drive;
    char pattern[11];
};
static_assert(sizeof(FindState) <= sizeof(dos::FindData::internal));

struct Listing {
    std::string dir;          // host directory
    uint32_t generation = 0;  // 0: unused
    uint64_t used = 0;
    std::vector<HostEntry> entries;  // "." and ".." first below the root
};

Listing listings[listing_slots];
uint32_t last_generation = 0;
uint64_t use_clock = 0;

// Reads host directory `dir` of the mount `mount` afresh into its slot (the one it had, else the least recently
// used); returns the slot or -1 with the DOS error in *error.
int read_listing(const char* mount, const std::string& dir, bool root, int* error)
{
    int slot = 0;
    for (int i = 0; i < listing_slots; i++) {
        if (listings[i].generation && listings[i].dir == dir) {
            slot = i;
            break;
        }
        if (listings[i].used < listings[slot].used) slot = i;
    }
    Listing& l = listings[slot];
    std::vector<HostEntry> entries;
    if (!root) entries = {{".", "."}, {"..", ".."}};
    std::vector<HostEntry> names;
    *error = host_list(mount, dir.c_str(), &names);
    if (*error) return -1;
    entries.insert(entries.end(), names.begin(), names.end());
    if (l.dir != dir || !l.generation) {
        l.dir = dir;
        l.generation = ++last_generation;
    }
    l.entries.swap(entries);
    l.used = ++use_clock;
    return slot;
}

// Looks from state->next on for an entry the search takes; fills `data`.
int scan(FindState* state, dos::FindData* data)
{
    Listing& l = listings[state->slot];
    Drive* drive = mounted_drive(state->drive);
    if (!drive) return 18;
    l.used = ++use_clock;
    while (state->next < l.entries.size()) {
        const HostEntry& entry = l.entries[state->next++];
        char form[11];
        fcb_form(entry.dos_name, form);
        if (!fcb_match(state->pattern, form)) continue;
        // No drive of this PC has a volume label: a search for labels alone finds nothing.
        if (state->attributes == dos::attr_volume) continue;
        struct stat st;
        std::string host = l.dir + '/' + entry.host_name;
        if (host_stat(drive->host_root, host.c_str(), &st) != 0) continue;  // gone, or a link out
        uint8_t attributes = host_attributes(st);
        if ((attributes & dos::attr_directory) && !(state->attributes & dos::attr_directory)) continue;
        data->attributes = attributes;
        dos_time_date(st.st_mtime, &data->time, &data->date);
        data->size = S_ISDIR(st.st_mode) ? 0 : st.st_size > off_t(0xFFFFFFFF) ? 0xFFFFFFFF : uint32_t(st.st_size);
        strcpy(data->name, entry.dos_name);
        return 0;
    }
    return 18;
}

}  // namespace

}  // namespace pc

namespace dos {

using namespace pc;

int find_first(const char* pattern, uint8_t attributes, FindData* data)
{
    memset(data->internal, 0, sizeof data->internal);
    Located loc;
    int e = locate(pattern, true, true, false, &loc);
    if (e) return e;
    if (!loc.path.last[0]) return 3;
    int slot = read_listing(mounted_drive(loc.path.drive)->host_root, loc.dir, loc.path.count == 0, &e);
    if (slot < 0) return e;
    FindState state{find_magic, listings[slot].generation, 0, uint16_t(slot), attributes, uint8_t(loc.path.drive), {}};
    fcb_form(loc.path.last, state.pattern);
    e = scan(&state, data);
    memcpy(data->internal, &state, sizeof state);
    if (e && !has_wildcards(loc.path.last)) return 2;
    return e;
}

int find_next(FindData* data)
{
    FindState state;
    memcpy(&state, data->internal, sizeof state);
    if (state.magic != find_magic || state.slot >= listing_slots || listings[state.slot].generation != state.generation)
        return 18;
    int e = drive_ready(state.drive, false);
    if (e) return e;
    e = scan(&state, data);
    memcpy(data->internal, &state, sizeof state);
    return e;
}

}  // namespace dos
