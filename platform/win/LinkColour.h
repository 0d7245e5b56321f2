// The desktop's colour of a link already visited (a link not yet visited
// is GetSysColor(COLOR_HOTLIGHT)).
#pragma once

#include "win/WinTypes.h"

namespace win {

COLORREF visitedLinkColour();

}  // namespace win
