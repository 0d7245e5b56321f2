// The dialog manager's per-window state, kept with the dialog window (as a
// window property) from WM_NCCREATE to WM_NCDESTROY. Shared by the dialog
// procedure and the keyboard interface; platform code only.
#pragma once

#include "win/WinTypes.h"

namespace win {

struct DialogState {
    HFONT font = nullptr;      // the dialog font given to every control (null: desktop font)
    bool ownsFont = false;     // created from the template; deleted with the dialog
    SIZE units{0, 0};          // base units of font; cx == 0 until computed
    int defaultId = 0;         // DM_SETDEFID, or the first BS_DEFPUSHBUTTON; 0 for none
    bool modal = false;        // run by runModalDialog
    bool ended = false;        // EndDialog was called
    INT_PTR result = 0;        // EndDialog's value
    HWND savedFocus = nullptr; // the control that had the focus when the dialog was deactivated
};

// The state of a dialog window; null for any other window.
DialogState* dialogState(HWND hwnd);
// The state, created on first use.
DialogState& ensureDialogState(HWND hwnd);
void destroyDialogState(HWND hwnd);

// WM_NEXTDLGCTL: lParam's low word TRUE moves the focus to the window in
// wParam; otherwise to the next (wParam 0) or previous tab stop.
void nextDialogControl(HWND dialog, WPARAM wParam, LPARAM lParam);

// The direct child of dialog that is hwnd or contains it; null when none.
HWND dialogChildOf(HWND dialog, HWND hwnd);

}  // namespace win
