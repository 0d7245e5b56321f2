// Where a bar control (toolbar, status bar, rebar) places itself in its
// parent, from its CCS_* styles: aligned to the top or bottom edge across
// the whole parent width; only its height with CCS_NOPARENTALIGN; nowhere
// else with CCS_NORESIZE. A vertical bar does the same on its side: the
// left edge (CCS_LEFT) or the right (CCS_RIGHT) across the parent's height,
// taking its width. Plain arithmetic, and the steps that apply it.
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

// barPlacement for a vertical bar of the given width: the left edge where a
// horizontal bar takes the top, the right edge where it takes the bottom,
// the current left with CCS_NOMOVEX.
RECT verticalBarPlacement(DWORD style, const RECT& current, SIZE parentClient, int width);

// alignBar for a vertical bar.
void alignVerticalBar(HWND hwnd, DWORD style, int width, bool& guard);

}  // namespace win
