/*
 * Keeps the adapter's state in the machine block: mode, cursor, palette, overscan and port
 * registers. The dos calls take the machine lock for each access, so code that already holds it
 * uses the locked mode set instead. Setters raise the generation counter after a change, and
 * getters leave it alone.
 */
#include "video.h"

#include <cstring>

#include "dospc.h"
#include "machine/machine_lock.h"

namespace pc {

namespace {

constexpr uint8_t default_palette[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                         0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

bool is_text_mode(int mode) { return mode <= 3 || mode == 7; }

// The low byte goes first, so 0x0720 becomes character 0x20 followed by attribute 0x07. An odd
// last byte would be left untouched.
void fill_words(uint8_t* p, uint32_t bytes, uint16_t word)
{
    for (uint32_t i = 0; i + 1 < bytes; i += 2) {
        p[i] = uint8_t(word);
        p[i + 1] = uint8_t(word >> 8);
    }
}

void clear_mode_memory(Machine* m, int mode)
{
    // Mode 7 has to be tested before the general text check, which also accepts it but would clear
    // B8000 instead of B0000.
    if (mode == 7)
        fill_words(m->mem + 0xB0000, 0x8000, 0x0720);
    else if (is_text_mode(mode))
        fill_words(m->mem + 0xB8000, 0x4000, 0x0720);
    else if (mode <= 6 || mode == 0x69 || mode == 0x61 || mode == 0x74 || mode == 0x16 || mode == 0x09)
        memset(m->mem + 0xB8000, 0, 0x8000);  // CGA-style and 640x400 four-bank modes
    else
        memset(m->mem + 0xA0000, 0, 0x10000);  // EGA/VGA planar modes
}

}  // namespace

uint8_t* text_screen(Machine* m)
{
    if (!is_text_mode(m->video.mode)) return nullptr;
    return m->mem + (m->video.mode == 7 ? 0xB0000 : 0xB8000);
}

void video_set_mode_locked(Machine* m, int mode)
{
    VideoState& v = m->video;
    // Bit 7 asks the BIOS to keep the video memory as it is.
    if (!(mode & 0x80)) clear_mode_memory(m, mode & 0x7F);
    // From here on the keep-memory bit is gone: 0x83 is stored as mode 3, so later comparisons and
    // text_screen see the plain mode number.
    mode &= 0x7F;
    v.mode = uint8_t(mode);
    // The cursor goes home even when the memory was kept.
    v.cursor_row = v.cursor_col = 0;
    if (mode == 7) {
        v.cursor_start = 0x0B;
        v.cursor_end = 0x0C;
    } else {
        v.cursor_start = 0x06;
        v.cursor_end = 0x07;
    }
    // The length comes from the destination, so the default table must be at least as large as the
    // palette field.
    memcpy(v.palette, default_palette, sizeof v.palette);
    v.overscan = 0;
    // A BIOS mode set takes the Hercules card out of graphics.
    v.herc_mode = mode == 7 ? 0x28 : 0;
    v.generation++;
}

}  // namespace pc

namespace dos {

using namespace pc;

int video_get_mode()
{
    Machine* m = machine();
    MachineLock lock(m);
    return m->video.mode;
}

void video_set_mode(int mode)
{
    Machine* m = machine();
    MachineLock lock(m);
    video_set_mode_locked(m, mode);
}

void video_set_cursor_shape(uint8_t start, uint8_t end)
{
    Machine* m = machine();
    MachineLock lock(m);
    m->video.cursor_start = start;
    m->video.cursor_end = end;
    m->video.generation++;
}

void video_get_cursor_shape(uint8_t* start, uint8_t* end)
{
    Machine* m = machine();
    MachineLock lock(m);
    *start = m->video.cursor_start;
    *end = m->video.cursor_end;
}

void video_set_cursor_pos(int row, int col)
{
    Machine* m = machine();
    MachineLock lock(m);
    // Only the low eight bits are kept and no screen limit is applied here; the teletype clamps
    // the position when it writes.
    m->video.cursor_row = uint8_t(row);
    m->video.cursor_col = uint8_t(col);
    m->video.generation++;
}

void video_get_cursor_pos(int* row, int* col)
{
    Machine* m = machine();
    MachineLock lock(m);
    *row = m->video.cursor_row;
    *col = m->video.cursor_col;
}

void video_set_palette_register(uint8_t reg, uint8_t colour)
{
    Machine* m = machine();
    MachineLock lock(m);
    // A register above 15 is ignored, which keeps the write inside the palette, though the
    // generation still moves on.
    if (reg < 16) m->video.palette[reg] = colour;
    m->video.generation++;
}

void video_set_overscan(uint8_t colour)
{
    Machine* m = machine();
    MachineLock lock(m);
    m->video.overscan = colour;
    m->video.generation++;
}

void port_out(uint16_t port, uint8_t value)
{
    Machine* m = machine();
    MachineLock lock(m);
    VideoState& v = m->video;
    switch (port) {
    case 0x3B4: v.crtc_index = value; break;
    case 0x3B5:
        // The index port latches any value, so the range is checked here: data for a register
        // beyond the array is dropped, and reading one gives 0xFF.
        if (v.crtc_index < sizeof v.crtc) v.crtc[v.crtc_index] = value;
        break;
    case 0x3B8: v.herc_mode = value; break;
    case 0x3BF: v.herc_config = value; break;
    case 0x3DF: v.port_3df = value; break;
    // Returning here skips the generation step, since nothing changed.
    default: return;  // no device answers there
    }
    v.generation++;
}

uint8_t port_in(uint16_t port)
{
    Machine* m = machine();
    MachineLock lock(m);
    VideoState& v = m->video;
    // Kept per process rather than in the machine, and shared by both status ports, so a read of
    // one also flips what the other gives next.
    static uint8_t retrace = 0;
    switch (port) {
    case 0x3B4: return v.crtc_index;
    case 0x3B5: return v.crtc_index < sizeof v.crtc ? v.crtc[v.crtc_index] : 0xFF;
    case 0x3B8: return v.herc_mode;
    case 0x3BF: return v.herc_config;
    case 0x3DF: return v.port_3df;
    // Status ports: the retrace bits change from one read to the next, which
    // is how programs see that a card is there.
    case 0x3BA: retrace ^= 0x80; return uint8_t(retrace | 0x01);
    // Starting from zero, successive reads of this port alone give 0x09, 0x00, 0x09 and so on.
    case 0x3DA: retrace ^= 0x80; return (retrace & 0x80) ? 0x09 : 0x00;
    default: return 0xFF;
    }
}

}  // namespace dos
