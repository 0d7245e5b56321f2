// Flat column headers for the Qt-backed views of a window: header sections
// in the face colour with one thin separator at the right end and along the
// bottom, and a darker face inside a one-pixel frame while pressed. The
// rest of the view keeps the desktop's style.
#pragma once

#include "win/WinTypes.h"

namespace win {

// Gives every header under the window the flat look; the look belongs to
// the header and goes with it.
void flattenHeaders(HWND hwnd);
// The window has headers and all of them have the flat look.
bool headersAreFlat(HWND hwnd);

}  // namespace win
