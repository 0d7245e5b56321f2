// Window timers: each (window, id) pair is a Qt timer that posts WM_TIMER,
// so timer messages travel the queue like any posted message. A loop that
// only peeks at the queue never lets Qt run its timers, so the queue also
// asks for the timers that are due, as the classic queue makes WM_TIMER
// when it finds nothing else.
#pragma once

#include "win/WinTypes.h"

namespace win {

void killWindowTimers(HWND hwnd);
// Fires every timer whose interval has run out since it last fired: window
// timers post their WM_TIMER, thread timers call their procedure. True
// when any fired.
bool fireDueTimers();

}  // namespace win
