// The small dialog of the switch menu that sets the tab size with "+" and "-".
#pragma once

namespace kevo {

// The value changes at once; Enter answers 1, ESC 0 (the new value stays).
int tab_size_dialog();

}  // namespace kevo
