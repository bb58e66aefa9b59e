// Device trouble during a DOS call (open door, write-protected disk, bad
// sector): the retry-or-cancel box, and the guarded call every file and
// directory call goes through.
#pragma once

#include <cstdint>

#include "widgets/errors.h"

namespace kevo {

// 0 no device trouble since the guarded call began, 1 try again, 2 give up.
inline uint16_t crit_action = 0;

constexpr uint16_t crit_none = 0;
constexpr uint16_t crit_try_again = 1;
constexpr uint16_t crit_give_up = 2;

// The result of a guarded call that the user gave up.
constexpr int call_cancelled = -1;

// The PC's critical-error handler: asks "다시 한번더" or "작업 취소", sets
// crit_action and always lets the failing call return to us as failed.
int critical_error_handler(int code, int drive, bool writing);

// Makes critical_error_handler the handler of the machine.
void install_critical_handler();

// Runs call (a DOS service returning 0 or a DOS error number) again while the
// user answers "다시 한번더". Returns 0, the DOS error (also left in
// error_code), or call_cancelled with error_code 0 when the user gave up.
template <class Call> int guarded(Call call)
{
    for (;;) {
        error_code = 0;
        crit_action = crit_none;
        int e = call();
        if (crit_action == crit_try_again) continue;
        if (crit_action == crit_give_up) {
            error_code = 0;
            return call_cancelled;
        }
        error_code = uint16_t(e);
        return e;
    }
}

}  // namespace kevo
