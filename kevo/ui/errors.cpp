#include "ui/errors.h"

namespace kevo {

// Until the message box exists the number is only recorded.
void show_error(int number)
{
    error_code = uint16_t(number);
}

}  // namespace kevo
