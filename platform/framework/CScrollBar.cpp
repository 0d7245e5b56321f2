#include "framework/CScrollBar.h"

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

// A scroll bar the framework does not own is seen through a plain window
// wrapper; only an attached CScrollBar comes back as one.
CScrollBar* CScrollBar::FromHandle(HWND hwnd)
{
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    return wnd && wnd->IsKindOf(RUNTIME_CLASS(CScrollBar)) ? static_cast<CScrollBar*>(wnd) : nullptr;
}

CScrollBar* afxScrollBarFromHandle(HWND hwnd) { return CScrollBar::FromHandle(hwnd); }
