// Window timers: each (window, id) pair is a Qt timer that posts WM_TIMER,
// so timer messages travel the queue like any posted message.
#pragma once

#include "win/WinTypes.h"

namespace win {

void killWindowTimers(HWND hwnd);

}  // namespace win
