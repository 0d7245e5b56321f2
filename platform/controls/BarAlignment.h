// Where a bar control (toolbar, status bar) places itself in its parent,
// from its CCS_* styles: aligned to the top or bottom edge across the whole
// parent width; only its height with CCS_NOPARENTALIGN; nowhere else with
// CCS_NORESIZE. Plain arithmetic, and the step that applies it.
#pragma once

#include "win/WinTypes.h"

namespace win {

// The bar's new rectangle in its parent's client coordinates. current is
// where it is now; height is the height it wants; bottomByDefault is the
// edge taken when the style names neither CCS_TOP nor CCS_BOTTOM.
RECT barPlacement(DWORD style, const RECT& current, SIZE parentClient, int height, bool bottomByDefault);

// Moves the window to barPlacement's rectangle when that differs from
// where it is. guard is set while the window moves, so the WM_SIZE the
// move sends does not align the window again.
void alignBar(HWND hwnd, DWORD style, int height, bool bottomByDefault, bool& guard);

}  // namespace win
