// A top-level window's opacity as the desktop composes it: 1 is opaque,
// 0 invisible. Windows without a host are left alone.
#pragma once

#include "win/WinTypes.h"

namespace win {

void setWindowOpacity(HWND hwnd, double opacity);

}  // namespace win
