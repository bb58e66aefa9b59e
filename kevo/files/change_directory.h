// The menu command that changes the current drive and directory.
#pragma once

namespace kevo {

// Asks for a drive or path ("새로운 Drive나 Path는 ?"); 1 when the directory
// was changed, else 0.
int change_directory();

}  // namespace kevo
