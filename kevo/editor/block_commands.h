// The block of the active window: its marks, its highlight, and the commands
// that copy, move, delete, read and write it.
#pragma once

#include <cstdint>

namespace kevo {

// The most bytes the move takes from the front of its region at a time.
constexpr uint16_t block_move_chunk = 2000;

// Sets the begin (^K B) or end (^K K) mark at the cursor and shows the block.
void mark_block_begin();
void mark_block_end();
// Turns the highlight on or off (^K H).
void toggle_block();
// Inserts a copy of the shown block at the cursor; the copy becomes the block
// and the cursor stays at its start. Nothing with the cursor inside the block.
void copy_block();
// Moves the shown block to the cursor in place, without free room in the
// buffer; the cursor ends on its first byte.
void move_block();
// Removes the shown block; the cursor stays on the same character.
void delete_block();

// Runs the command of a ^K letter (upper case); other letters do nothing.
void block_command(uint8_t letter);

}  // namespace kevo
