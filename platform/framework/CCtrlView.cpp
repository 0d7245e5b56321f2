#include "framework/CCtrlView.h"

#include "controls/CommCtrl.h"

IMPLEMENT_DYNAMIC(CCtrlView, CView)

BEGIN_MESSAGE_MAP(CCtrlView, CView)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CCtrlView::CCtrlView(LPCTSTR className, DWORD defaultStyle) : m_strClass(className), m_dwDefaultStyle(defaultStyle) {}

BOOL CCtrlView::PreCreateWindow(CREATESTRUCT& cs)
{
    // The built-in control classes register on first use, as the classic one does.
    InitCommonControls();
    cs.lpszClass = m_strClass;
    // The frame's default view style becomes the control's default style
    // (keeping what the frame added); the border turns into the client edge in CView.
    if ((DWORD(cs.style) | WS_BORDER) == AFX_WS_DEFAULT_VIEW)
        cs.style = LONG(m_dwDefaultStyle & (DWORD(cs.style) | ~WS_BORDER));
    return CView::PreCreateWindow(cs);
}

void CCtrlView::OnDraw(CDC*) {}

void CCtrlView::OnPaint() { Default(); }
