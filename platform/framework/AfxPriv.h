// The framework's private messages and command codes. They sit in the
// 0x0360 range the classic framework reserves, so programs written against
// it keep their meaning.
#pragma once

#include "win/Win32.h"

constexpr UINT WM_SETMESSAGESTRING = 0x0362;  // wParam: string id (or 0 with lParam text)
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;   // wParam: disable commands without handlers
constexpr UINT WM_INITIALUPDATE = 0x0364;     // sent to descendants by CFrameWnd::InitialUpdateFrame
constexpr UINT WM_COMMANDHELP = 0x0365;
constexpr UINT WM_HELPHITTEST = 0x0366;
constexpr UINT WM_EXITHELPMODE = 0x0367;
constexpr UINT WM_RECALCPARENT = 0x0368;
constexpr UINT WM_SIZEPARENT = 0x0361;        // lParam: AFX_SIZEPARENTPARAMS*
constexpr UINT WM_KICKIDLE = 0x036A;
constexpr UINT WM_QUERYCENTERWND = 0x036B;
constexpr UINT WM_POPMESSAGESTRING = 0x0375;
// Print preview ends once the command that closed it has returned.
constexpr UINT WM_ENDPREVIEW = 0x037F;

// The old combined colour message: the map entry for every WM_CTLCOLORxxx.
constexpr UINT WM_CTLCOLOR = 0x0019;
// Reflected messages: a control's notification offered to its own map.
constexpr UINT WM_REFLECT_BASE = 0xBC00;

// WM_CTLCOLORxxx kinds, in message order from WM_CTLCOLORMSGBOX.
constexpr UINT CTLCOLOR_MSGBOX = 0;
constexpr UINT CTLCOLOR_EDIT = 1;
constexpr UINT CTLCOLOR_LISTBOX = 2;
constexpr UINT CTLCOLOR_BTN = 3;
constexpr UINT CTLCOLOR_DLG = 4;
constexpr UINT CTLCOLOR_SCROLLBAR = 5;
constexpr UINT CTLCOLOR_STATIC = 6;

// Command codes of OnCmdMsg.
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;

// Parameters of the reflected colour message.
struct AFX_CTLCOLOR {
    HWND hWnd;
    HDC hDC;
    UINT nCtlType;
};

// The extra of a WM_NOTIFY command: the header and where the result goes.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// What WM_SIZEPARENT carries while a frame lays out its bars.
struct AFX_SIZEPARENTPARAMS {
    HDWP hDWP;
    RECT rect;     // the space still free, shrinks as bars take theirs
    SIZE sizeTotal;
    BOOL bStretch;
};
