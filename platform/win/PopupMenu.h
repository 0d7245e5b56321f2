// Popup menus: TrackPopupMenu shows an HMENU through a QMenu that is built
// afresh from the item tree each time a popup opens, after the owner has
// had WM_INITMENUPOPUP to enable, check and fill the items. The menu strip
// and the system menu open their popups through trackPopup below, so every
// popup sends the same messages.
#pragma once

#include "win/WinTypes.h"

#include <functional>

namespace win {

// How a tracked popup ended.
enum class PopupExit {
    Chosen,     // an item was chosen; command holds its id
    Cancelled,  // Esc, a click elsewhere, EndMenu
    MoveLeft,   // Left in the top popup: the strip opens its previous item
    MoveRight,  // Right on an item without sub-menu: the strip opens its next item
    SwitchTo,   // the mouse moved onto another strip item; switchTo holds its index
};

struct PopupResult {
    UINT command = 0;
    PopupExit exit = PopupExit::Cancelled;
    int switchTo = -1;
    bool byEscape = false;  // cancelled with Esc in the top popup (the strip stays keyboard-active)
};

struct PopupOptions {
    bool systemMenu = false;        // HIWORD of WM_INITMENUPOPUP, MF_SYSMENU, WM_SYSCOMMAND on choice
    int indexInParent = 0;          // LOWORD of WM_INITMENUPOPUP for the top popup
    bool notify = true;             // false for TPM_NONOTIFY: no WM_INITMENUPOPUP / WM_MENUSELECT
    bool menuLoop = true;           // send WM_INITMENU and WM_ENTERMENULOOP / WM_EXITMENULOOP here;
                                    // the strip sends them once for its whole loop instead
    bool fromStrip = false;         // Left/Right leave the popup instead of doing nothing
    bool selectFirst = false;       // highlight the first item at once (opened from the keyboard)
    RECT exclude{};                 // screen rectangle the popup should not cover (strip item)
    // Strip item under a screen point, or -1; lets the mouse switch popups.
    std::function<int(POINT)> stripHitTest;
};

// Shows the popup at a screen point with the TPM_ alignment flags and runs
// its modal loop. Returns what happened; sends WM_INITMENUPOPUP and
// WM_MENUSELECT on the way but does not deliver the chosen command.
PopupResult trackPopup(HMENU menu, UINT flags, POINT screenPoint, HWND owner, const PopupOptions& options);

// Delivers a chosen command the classic way: WM_SYSCOMMAND for system menus,
// WM_COMMAND otherwise, posted to the owner.
void postMenuCommand(HWND owner, UINT command, bool systemMenu);

// Test seam: while set, no QMenu is shown. trackPopup sends WM_INITMENUPOPUP
// for the top popup, asks the driver for a command (0 = cancel), then walks
// the path to that item as a user would (WM_MENUSELECT for each sub-menu
// item, WM_INITMENUPOPUP for each sub-menu, WM_MENUSELECT for the item). A
// command whose item is grey or missing after that walk counts as cancelled.
using PopupMenuDriver = std::function<UINT(HMENU menu, HWND owner)>;
void setPopupMenuDriver(PopupMenuDriver driver);

// True while a popup menu's modal loop runs.
bool isPopupMenuActive();

}  // namespace win
