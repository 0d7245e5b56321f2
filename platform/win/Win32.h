// The window system's classic API. Programs and the framework call these;
// each group is implemented in the file named in its heading.
#pragma once

#include "WinTypes.h"
#include "WinUser.h"

// --- Errors (Window.cpp) ---
DWORD GetLastError();
// A call that succeeds does not have to reset the code. Where zero is also a valid result, clear
// the error with 0 before the call and read GetLastError straight after it.
void SetLastError(DWORD error);

// --- Window classes (WindowClass.cpp) ---
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* wc);
int GetClassName(HWND hwnd, LPSTR buffer, int bufferSize);
ULONG_PTR GetClassLongPtr(HWND hwnd, int index);

// --- Windows (Window.cpp) ---
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                    LPVOID param);
// The same creation without extended styles. For a child window the menu argument carries the
// control id, cast to HMENU, which GetDlgItem later looks up.
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsWindowEnabled(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL ShowWindow(HWND hwnd, int command);
BOOL UpdateWindow(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
// For an owned popup this gives the owner, not a parent. Use GetAncestor with GA_PARENT where the
// true parent matters.
HWND GetParent(HWND hwnd);
HWND SetParent(HWND child, HWND newParent);
HWND GetAncestor(HWND hwnd, UINT flags);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetTopWindow(HWND hwnd);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
HWND GetDesktopWindow();
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
// Returns the previous value, so a zero result is either an old value of 0 or a failure. Only the
// last error, cleared beforehand, tells them apart.
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
// LONG is 32 bits on every platform here, so a pointer or procedure read through this pair loses
// its upper half in a 64-bit build. Use the LongPtr pair for those.
LONG GetWindowLong(HWND hwnd, int index);
LONG SetWindowLong(HWND hwnd, int index, LONG value);
BOOL SetWindowText(HWND hwnd, LPCSTR text);
// The buffer size counts the terminator while the returned length does not: a text of 5 characters
// needs a buffer of 6.
int GetWindowText(HWND hwnd, LPSTR buffer, int bufferSize);
int GetWindowTextLength(HWND hwnd);
BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data);
HANDLE GetProp(HWND hwnd, LPCSTR name);
// Hands the stored value back and drops the entry. The window does not own what the handle refers
// to, so the caller still has to free it.
HANDLE RemoveProp(HWND hwnd, LPCSTR name);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
// The callback is a plain function pointer and cannot capture state, so pass a context pointer
// through param. Returning FALSE from the callback ends the walk.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param);
HWND FindWindow(LPCSTR className, LPCSTR windowName);

// --- Geometry (Geometry.cpp) ---
BOOL GetWindowRect(HWND hwnd, LPRECT rect);
BOOL GetClientRect(HWND hwnd, LPRECT rect);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);
// The result packs the shift applied to the points, horizontal in the low word and vertical in the
// high word. A shift of zero therefore looks like a failure. A RECT can be mapped as two points.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement);
BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement);
HWND WindowFromPoint(POINT point);
HWND ChildWindowFromPoint(HWND parent, POINT point);
using HDWP = HANDLE;
HDWP BeginDeferWindowPos(int count);
// The returned handle may differ from the one passed in, so each call must use the latest one. The
// moves take effect at EndDeferWindowPos, which also ends the handle's life.
HDWP DeferWindowPos(HDWP info, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL EndDeferWindowPos(HDWP info);

// --- Rectangles (Rect.cpp) ---
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
BOOL CopyRect(LPRECT to, LPCRECT from);
BOOL IsRectEmpty(LPCRECT rect);
// The left and top edges are inside and the right and bottom edges outside: for 0,0,10,10 the
// point 9,9 is in and 10,10 is not.
BOOL PtInRect(LPCRECT rect, POINT point);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
BOOL InflateRect(LPRECT rect, int dx, int dy);
BOOL IntersectRect(LPRECT out, LPCRECT a, LPCRECT b);
BOOL UnionRect(LPRECT out, LPCRECT a, LPCRECT b);
BOOL EqualRect(LPCRECT a, LPCRECT b);

// --- Messages and the loop (MessageQueue.cpp) ---
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Returns before the message is handled, so anything wParam or lParam points to must outlive the
// call. A pointer to a local is fit for SendMessage only.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// BOOL is an int, and this call uses three results: positive for a message, 0 for WM_QUIT and -1
// for an error. A loop that tests for nonzero would go on after an error with an unfilled message.
BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove);
// Posts the character message for a key message and leaves msg as it is, so call it before
// DispatchMessage.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
// Subclassing code uses this to pass a message on to the procedure it replaced, the value it got
// back from SetWindowLongPtr.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WaitMessage();
DWORD GetMessageTime();
DWORD GetMessagePos();
BOOL InSendMessage();
// With a null window the id argument is not used as the timer's id; keep the returned one, since
// KillTimer needs it. With a window, reusing an id replaces that timer.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
// Milliseconds in 32 bits, wrapping after about 49.7 days. Subtract as DWORD and compare the
// difference: from 0xFFFFFFF0 to 0x00000010 gives 32, whereas comparing the two times directly
// goes wrong.
DWORD GetTickCount();

// --- Focus, activation, capture, keyboard (Input.cpp) ---
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
HWND SetCapture(HWND hwnd);
HWND GetCapture();
BOOL ReleaseCapture();
// The top bit means the key is down, which makes the SHORT negative; the lowest bit is the toggle
// state of keys such as Caps Lock. Test the sign or mask the bit, not the whole value.
SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);
BOOL GetCursorPos(LPPOINT point);
BOOL SetCursorPos(int x, int y);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
BOOL MessageBeep(UINT type);

// --- Painting (Paint.cpp) ---
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
// Pairs with every BeginPaint and takes the same PAINTSTRUCT. A DC from BeginPaint goes back here,
// one from GetDC or GetWindowDC through ReleaseDC.
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
BOOL InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, LPCRECT rect);
BOOL RedrawWindow(HWND hwnd, LPCRECT rect, HRGN region, UINT flags);
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);

// --- Menus (Menu.cpp, PopupMenu.cpp) ---
HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
HMENU LoadMenuIndirect(const void* menuTemplate);
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
// Detaches the item but leaves its popup alive, so the caller must keep and destroy the popup.
// DeleteMenu destroys the popup with the item.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
UINT GetMenuState(HMENU menu, UINT id, UINT flags);
int GetMenuString(HMENU menu, UINT id, LPSTR buffer, int bufferSize, UINT flags);
HMENU GetSubMenu(HMENU menu, int position);
BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFO* info);
BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info);
UINT EnableMenuItem(HMENU menu, UINT id, UINT enable);
DWORD CheckMenuItem(HMENU menu, UINT id, UINT check);
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
BOOL SetMenuItemBitmaps(HMENU menu, UINT position, UINT flags, HBITMAP unchecked, HBITMAP checked);
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition);
UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT flags);
LONG GetMenuCheckMarkDimensions();
HMENU GetMenu(HWND hwnd);
// The menu that was attached before is not destroyed. Fetch it with GetMenu first if it is to be
// freed.
BOOL SetMenu(HWND hwnd, HMENU menu);
BOOL DrawMenuBar(HWND hwnd);
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
// With TPM_RETURNCMD the result is the chosen command id, 0 when nothing was chosen, despite the
// BOOL type.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, LPCRECT rect);
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params);
BOOL EndMenu();

// --- Accelerators (Accelerator.cpp) ---
HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
int CopyAcceleratorTable(HACCEL table, ACCEL* entries, int count);
// Nonzero means the key has been turned into a command, so the loop must skip TranslateMessage and
// DispatchMessage or the key would act twice.
int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg);

// --- Resources (ResourceModule.cpp) ---
HINSTANCE GetModuleHandle(LPCSTR name);
HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
// Takes the HRSRC from FindResource, not the loaded data. The usual order is FindResource,
// LoadResource, LockResource, with this call giving the bounds for reading the locked bytes.
DWORD SizeofResource(HINSTANCE instance, HRSRC resource);
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int bufferSize);
DWORD GetModuleFileName(HINSTANCE instance, LPSTR buffer, DWORD size);

// --- Dialogs and message boxes (Dialog.cpp, CommonDialogs.cpp) ---
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// --- Dialog boxes (Dialog.cpp, DialogManager.cpp) ---
// A template is the bytes of a DLGTEMPLATE or DLGTEMPLATEEX resource.
struct DLGTEMPLATE;
using LPCDLGTEMPLATE = const DLGTEMPLATE*;
HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param);
HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc);
HWND CreateDialogIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND parent, DLGPROC proc,
                               LPARAM param);
HWND CreateDialogIndirect(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND parent, DLGPROC proc);
// Runs the dialog modally and returns the value given to EndDialog. Since -1 reports a failure to
// create it, a dialog should not use -1 as a result.
INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
INT_PTR DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND owner, DLGPROC proc,
                               LPARAM param);
INT_PTR DialogBoxIndirect(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND owner, DLGPROC proc);
// Ends a dialog started by the DialogBox family. A modeless one from the CreateDialog family is
// closed with DestroyWindow.
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Nonzero means the message has already been processed, dispatch included, so the loop must not
// dispatch it again.
BOOL IsDialogMessage(HWND dialog, LPMSG msg);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
BOOL MapDialogRect(HWND dialog, LPRECT rect);
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int bufferSize);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// A field holding 0 and one that is not a number both return 0; the translated flag separates
// them.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);

// --- Colours, metrics, parameters (SystemInfo.cpp) ---
DWORD GetSysColor(int index);
// The brush belongs to the system, so callers must not delete it.
HBRUSH GetSysColorBrush(int index);
int GetSystemMetrics(int index);
BOOL SystemParametersInfo(UINT action, UINT param, PVOID data, UINT winIni);
// Packs the horizontal unit in the low word and the vertical one in the high word. Dialog units
// are quarters and eighths of these: with a base of 8 by 16, 10 units across are 10 * 8 / 4 = 20
// pixels.
LONG GetDialogBaseUnits();

// --- Profile (settings store) (Profile.cpp) ---
// The application's private INI: section/entry pairs in the settings file
// selected by SetProfileLocation (see Profile.h).
UINT GetProfileInt(LPCSTR section, LPCSTR entry, INT defaultValue);
// A null entry lists the section's entry names, each ending in '\0', the
// list ending in another '\0'. Returns the characters copied, without the
// final terminator.
DWORD GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue, LPSTR buffer, DWORD size);
BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);
