// Dialog boxes below the classic API: the dialog class, centring, the
// modal run of an existing dialog, and the default push button look that
// follows the focus. The classic calls (CreateDialogParam, DialogBoxParam,
// IsDialogMessage, ...) are declared in Win32.h.
#pragma once

#include "win/WinTypes.h"

namespace win {

struct DialogTemplate;

// Registers the standard dialog class "#32770" (once; later calls do nothing).
void registerDialogClass();

// Creates a dialog from a parsed template: the window in dialog units of
// the template's font, WM_SETFONT to each control, then WM_INITDIALOG. A
// modal dialog stays hidden for runModalDialog to show. Null on failure.
HWND createDialog(HINSTANCE instance, const DialogTemplate& dialogTemplate, HWND parent, DLGPROC proc,
                  LPARAM param, bool modal);

// Runs an existing dialog modally: disables the owner's top-level window,
// shows the dialog, runs a nested loop in which the dialog manager sees
// every message, until EndDialog. Then re-enables the owner, gives it the
// activation back and destroys the dialog. Returns EndDialog's result, or
// IDCANCEL when the loop ended on WM_QUIT.
INT_PTR runModalDialog(HWND dialog, HWND owner);

// True once EndDialog was called for the dialog; *result receives the value.
bool dialogEnded(HWND dialog, INT_PTR* result = nullptr);

// Centres a top-level window over its owner's window rectangle, or over
// the screen's work area when owner is null, keeping it on the work area.
void centerWindowOver(HWND hwnd, HWND owner);

// The base units (average character width, character height) of the
// dialog's font; the desktop font's for a window that is not a dialog.
SIZE dialogUnitsOf(HWND dialog);

// Gives the default push button look (BS_DEFPUSHBUTTON) to the focused
// push button of a dialog, or to the dialog's default button when the
// focus is on another control; every other push button loses it. Push
// buttons call it when they gain or lose the focus.
void updateDefaultPushButton(HWND dialog);

// Moves the focus to a control of the dialog the way the dialog manager
// does: an edit control gets its whole text selected.
void setDialogFocus(HWND dialog, HWND control);

}  // namespace win
