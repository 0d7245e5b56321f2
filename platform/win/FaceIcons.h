// Icons drawn on a button face. On a dark face (a dark or high-contrast
// palette) an icon drawn in black for a light face would vanish, so its
// dark pixels take the face's text colour; a disabled icon is greyed as
// DrawState(DSS_DISABLED) does on the classic system.
#pragma once

#include "win/WinTypes.h"

namespace win {

void drawIconOnFace(HDC dc, HICON icon, int x, int y, int cx, int cy);
void drawDisabledIcon(HDC dc, HICON icon, int x, int y, int cx, int cy);

}  // namespace win
