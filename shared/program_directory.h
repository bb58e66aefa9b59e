// The program directory of a DOS program: its own path (argument 0) cut after
// the last backslash, where it finds the files that come with it.
#pragma once

namespace shared {

// "DIR\NAME" with DIR the program directory ("" when the program's path has no
// backslash, which leaves NAME relative). `path` has room for 80 bytes.
void program_directory_file(const char* name, char* path);

}  // namespace shared
