/*
 * Allocates conventional memory from a chain of blocks whose headers lie in the shared memory
 * itself, so there is no separate table to keep in step. Searches go through walk, which joins
 * free neighbours and tests the chain as it passes, and hands each block to a callback that picks,
 * frees or measures it. The pc functions take an explicit owner. The dos wrappers for allocating,
 * freeing and resizing take the lock, pass the calling program's psp as owner, check the whole
 * chain first and end the process on damage.
 */
#include "dos_memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dospc.h"
#include "machine_lock.h"
#include "program_table.h"

namespace pc {

namespace {

constexpr uint16_t owner_free = 0;

// A view of a control block, not a copy: every Mcb made for the same segment sees the same bytes.
// Byte 0 is the signature ('M' when more blocks follow, 'Z' for the last), bytes 1-2 the owner,
// bytes 3-4 the size in paragraphs without the control block itself.
struct Mcb {
    uint8_t* p;
    uint8_t sig() const { return p[0]; }
    uint16_t owner() const { return uint16_t(p[1] | p[2] << 8); }
    uint16_t size() const { return uint16_t(p[3] | p[4] << 8); }
    void set(uint8_t sig, uint16_t owner, uint16_t size)
    {
        p[0] = sig;
        p[1] = uint8_t(owner);
        p[2] = uint8_t(owner >> 8);
        p[3] = uint8_t(size);
        p[4] = uint8_t(size >> 8);
    }
};

Mcb mcb_at(Machine* m, uint32_t seg) { return Mcb{m->mem + (seg << 4)}; }

// The first segment past the arena, at 64 paragraphs per KB: 640 KB gives 0xA000.
uint32_t arena_end(Machine* m) { return m->memory_kb * 64; }

// Walks the chain, joining each free block with the free blocks after it.
// Calls visit(segment of the control block, its Mcb) for every block; stops
// early when visit returns true. Returns 7 when the chain is damaged.
template <typename Visit> int walk(Machine* m, Visit visit)
{
    uint32_t seg = arena_start_segment;
    uint32_t end = arena_end(m);
    for (;;) {
        if (seg >= end) return 7;
        Mcb b = mcb_at(m, seg);
        if (b.sig() != 'M' && b.sig() != 'Z') return 7;
        while (b.owner() == owner_free && b.sig() == 'M') {
            uint32_t next = seg + 1 + b.size();
            if (next >= end) return 7;
            Mcb n = mcb_at(m, next);
            if ((n.sig() != 'M' && n.sig() != 'Z') || n.owner() != owner_free) break;
            // The swallowed control block becomes data, hence the extra 1: a free 'M' of 4 before
            // a free 'Z' of 10 becomes a 'Z' of 15. Taking over the neighbour's signature keeps
            // the end of the chain marked.
            b.set(n.sig(), owner_free, uint16_t(b.size() + 1 + n.size()));
        }
        if (visit(seg, b)) return 0;
        // The last block must end exactly at the end of the arena. The signature and size are read
        // again after visit, so a block that visit has changed is followed by its new size.
        if (b.sig() == 'Z') return seg + 1 + b.size() == end ? 0 : 7;
        seg += 1 + b.size();
    }
}

// Cuts block b (at control segment seg) to `size` paragraphs; the rest
// becomes a free block.
void split(Machine* m, uint32_t seg, Mcb b, uint16_t size)
{
    // An exact fit needs no new control block. Otherwise one paragraph goes to it, so cutting 10
    // to 9 leaves a free block of size 0, which a later walk can join with free space after it.
    // The rest must take b's signature before b becomes 'M', or the 'Z' would be lost.
    if (b.size() == size) return;
    uint16_t rest = uint16_t(b.size() - size - 1);
    mcb_at(m, seg + 1 + size).set(b.sig(), owner_free, rest);
    b.set('M', b.owner(), size);
}

// Finds the block whose data starts at `segment`.
int find_block(Machine* m, uint16_t segment, uint32_t* found_seg)
{
    bool found = false;
    int err = walk(m, [&](uint32_t seg, Mcb) {
        found = seg + 1 == segment;
        if (found) *found_seg = seg;
        // Segments rise along the chain, so the search ends once it has passed the wanted one;
        // that gives 9, and the chain beyond is not examined.
        return found || seg + 1 > segment;
    });
    if (err) return err;
    return found ? 0 : 9;
}

// Finds the block at `segment` that `owner` holds: 9 too when another owner holds it.
int find_owned_block(Machine* m, uint16_t owner, uint16_t segment, uint32_t* found_seg)
{
    int err = find_block(m, segment, found_seg);
    if (err) return err;
    return mcb_at(m, *found_seg).owner() == owner ? 0 : 9;
}

}  // namespace

void stop_on_damaged_memory(const char* program, const char* what)
{
    fprintf(stderr, "dospc: Memory allocation error in %s: %s; the PC stops\n",
            program && *program ? program : "the PC", what);
    // _Exit does not flush stdio buffers, so pending output is written out here.
    fflush(nullptr);
    _Exit(status_memory_damaged);
}

void stop_on_damaged_chain(const char* program)
{
    stop_on_damaged_memory(program, "the chain of memory control blocks is damaged");
}

int mem_check(Machine* m)
{
    return walk(m, [](uint32_t, Mcb) { return false; });
}

void mem_reset(Machine* m)
{
    // One paragraph is taken by the control block itself: 640 KB gives 0xA000 - 0x100 - 1 =
    // 0x9EFF.
    uint32_t size = arena_end(m) - arena_start_segment - 1;
    mcb_at(m, arena_start_segment).set('Z', owner_free, uint16_t(size));
}

int mem_alloc_for(Machine* m, uint16_t owner, uint16_t paragraphs, uint16_t* segment, uint16_t* largest)
{
    uint16_t best = 0;
    bool done = false;
    int err = walk(m, [&](uint32_t seg, Mcb b) {
        if (b.owner() != owner_free) return false;
        // First fit: the lowest free block that is large enough is used, and its upper part stays
        // free. The walk has already joined free neighbours, so the sizes seen here are the full
        // runs.
        if (b.size() >= paragraphs) {
            split(m, seg, b, paragraphs);
            b.set(b.sig(), owner, b.size());
            *segment = uint16_t(seg + 1);
            done = true;
            return true;
        }
        if (b.size() > best) best = b.size();
        return false;
    });
    if (err) return err;
    if (done) return 0;
    if (largest) *largest = best;
    return 8;
}

int mem_free_for(Machine* m, uint16_t owner, uint16_t segment)
{
    uint32_t seg;
    int err = find_owned_block(m, owner, segment, &seg);
    if (err) return err;
    Mcb b = mcb_at(m, seg);
    b.set(b.sig(), owner_free, b.size());
    return 0;
}

int mem_resize_for(Machine* m, uint16_t owner, uint16_t segment, uint16_t paragraphs, uint16_t* largest)
{
    uint32_t seg;
    int err = find_owned_block(m, owner, segment, &seg);
    if (err) return err;
    Mcb b = mcb_at(m, seg);
    // Room the block can grow into: itself and the free blocks right after it.
    uint16_t old_size = b.size();
    uint32_t room = old_size;
    if (b.sig() == 'M') {
        uint32_t next = seg + 1 + b.size();
        Mcb n = mcb_at(m, next);
        // Each free neighbour is absorbed right away, control block included: a block of 16 before
        // a free one of 15 gets room 32. It keeps its owner and takes the neighbour's signature,
        // so it becomes the last block when it absorbs the last one.
        while (n.owner() == owner_free && (n.sig() == 'M' || n.sig() == 'Z')) {
            room += 1 + n.size();
            b.set(n.sig(), owner, uint16_t(room));
            if (n.sig() == 'Z') break;
            n = mcb_at(m, seg + 1 + room);
        }
    }
    if (paragraphs > room) {
        // The absorbed space is given back by cutting to the old size, so a failed resize leaves
        // the caller's block as long as before, with the free space after it as one block.
        split(m, seg, b, old_size);
        if (largest) *largest = uint16_t(room);
        return 8;
    }
    split(m, seg, b, paragraphs);
    return 0;
}

int mem_set_owner(Machine* m, uint16_t segment, uint16_t owner)
{
    uint32_t seg;
    int err = find_block(m, segment, &seg);
    if (err) return err;
    Mcb b = mcb_at(m, seg);
    b.set(b.sig(), owner, b.size());
    return 0;
}

int mem_free_owner(Machine* m, uint16_t owner)
{
    int err = walk(m, [&](uint32_t, Mcb b) {
        if (b.owner() == owner) b.set(b.sig(), owner_free, b.size());
        return false;
    });
    // One more walk joins the blocks just freed with their free neighbours.
    return err ? err : mem_check(m);
}

uint16_t mem_largest_paragraphs(Machine* m)
{
    uint16_t best = 0;
    walk(m, [&](uint32_t, Mcb b) {
        if (b.owner() == owner_free && b.size() > best) best = b.size();
        return false;
    });
    return best;
}

uint32_t mem_free_paragraphs(Machine* m)
{
    uint32_t total = 0;
    walk(m, [&](uint32_t, Mcb b) {
        if (b.owner() == owner_free) total += b.size();
        return false;
    });
    return total;
}

}  // namespace pc

namespace dos {

using namespace pc;

namespace {

// Runs one allocator call on a chain checked whole first; a damaged chain
// stops the program.
template <typename Call> int checked(Call call)
{
    Machine* m = machine();
    int err;
    {
        MachineLock lock(m);
        err = mem_check(m);
        if (!err) err = call(m);
    }
    // The lock's scope has ended by now, as the stop needs: _Exit runs no destructors, so a lock
    // still held would not be released.
    if (err == 7) stop_on_damaged_chain(program_path());
    return err;
}

}  // namespace

int mem_alloc(uint16_t paragraphs, uint16_t* segment, uint16_t* largest)
{
    return checked([&](Machine* m) { return mem_alloc_for(m, current_psp(), paragraphs, segment, largest); });
}

int mem_free(uint16_t segment)
{
    return checked([&](Machine* m) { return mem_free_for(m, current_psp(), segment); });
}

int mem_resize(uint16_t segment, uint16_t paragraphs, uint16_t* largest)
{
    return checked([&](Machine* m) { return mem_resize_for(m, current_psp(), segment, paragraphs, largest); });
}

void memory_damaged(const char* what) { stop_on_damaged_memory(program_path(), what); }

uint32_t mem_largest_free()
{
    Machine* m = machine();
    MachineLock lock(m);
    return uint32_t(mem_largest_paragraphs(m)) * 16;
}

uint32_t mem_total_free()
{
    Machine* m = machine();
    MachineLock lock(m);
    return mem_free_paragraphs(m) * 16;
}

uint8_t* memory() { return machine()->mem; }

}  // namespace dos
