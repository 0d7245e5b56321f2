// The system menu: each window with WS_SYSMENU gets its own copy of the
// standard menu on first request (GetSystemMenu). Since the window manager
// owns the caption, the window core opens it on Alt+Space and on a right
// click on a dialog's own background; choices arrive as WM_SYSCOMMAND.
#pragma once

#include "win/WinTypes.h"

namespace win {

// The window's system menu if it has been made, without making one.
HMENU existingSystemMenu(HWND hwnd);

// Opens the window's system menu at a screen point: items that make no sense
// for the window's state are greyed, the owner gets WM_INITMENUPOPUP with
// HIWORD(lParam) TRUE, WM_MENUSELECT with MF_SYSMENU and WM_SYSCOMMAND on a
// choice. False when the window has no system menu.
bool trackSystemMenu(HWND hwnd, POINT screenPoint);

// Greys the standard items the window's style and state rule out
// (Restore when normal, Size when not resizable, ...).
void updateSystemMenuItems(HWND hwnd, HMENU menu);

// Frees the window's system menu; the core calls it when a window dies.
void destroySystemMenu(HWND hwnd);

}  // namespace win
