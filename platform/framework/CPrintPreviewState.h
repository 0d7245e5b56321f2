// What a frame gives up while print preview runs, kept to be given back:
// the bars that were showing, the menu, the accelerators, the view that
// was active, and the prompt the status bar shows when idle.
#pragma once

#include "framework/CString.h"
#include "framework/res/afxres.h"
#include "win/WinTypes.h"

#include <vector>

class CControlBar;
class CFrameWnd;
class CView;

struct CPrintPreviewState {
    UINT nIDMainPane = AFX_IDW_PANE_FIRST;  // the pane the preview takes the place of
    HMENU hMenu = nullptr;
    HACCEL hAccelTable = nullptr;
    CView* pViewActiveOld = nullptr;
    std::vector<CControlBar*> barsShown;  // the bars that were visible, to show again
    // The status bar's idle text while previewing: the page shown.
    CString strIdleMessage;
    // What closing the frame does while previewing: it ends the preview.
    void (*lpfnCloseProc)(CFrameWnd* frame) = nullptr;
};
