// Leaving the editor for DOS a while: one DOS command, a DOS shell, a look at
// the DOS screen, the file finder and the picture-frame program. Each gives
// up graphics, shows the user's DOS screen, and restores the editing screen.
#pragma once

namespace kevo {

inline char saved_command[52] = "";  // the last DOS command, proposed again
inline char find_pattern[31] = "";   // the last file-find pattern

// Results as menu command results: 1 when something ran, else 0.
int run_dos_command();
int run_shell();
int show_dos_screen();  // always 0
int find_file();
int run_frame_program();

}  // namespace kevo
