// Draws an icon as the desktop shows it on a disabled control (greyed),
// in the way DrawState(DSS_DISABLED) does for the classic system.
#pragma once

#include "win/WinTypes.h"

namespace win {

void drawDisabledIcon(HDC dc, HICON icon, int x, int y, int cx, int cy);

}  // namespace win
