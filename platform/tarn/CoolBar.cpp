#include "tarn/CoolBar.h"

#include "framework/AfxPriv.h"
#include "framework/CFrameWnd.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CCoolBar, CControlBar)

BEGIN_MESSAGE_MAP(CCoolBar, CControlBar)
    ON_WM_CREATE()
    ON_WM_NCPAINT()
    ON_WM_ERASEBKGND()
    ON_NOTIFY_REFLECT(RBN_HEIGHTCHANGE, OnHeightChangeNotify)
END_MESSAGE_MAP()

BOOL CCoolBar::Create(CWnd* parent, DWORD style, DWORD afxStyle, UINT id)
{
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_COOL_CLASSES};
    ::InitCommonControlsEx(&init);
    // The rebar draws its own bands edge to edge: no bar borders inside it.
    SetBorders(0, 0, 0, 0);
    m_dwStyle = afxStyle & CBRS_ALL;
    // The frame's layout places the bar; the rebar only sizes its height.
    style |= CCS_NOPARENTALIGN | CCS_NODIVIDER;
    const CRect empty(0, 0, 0, 0);
    return CWnd::Create(REBARCLASSNAME, nullptr, style, empty, parent, id);
}

int CCoolBar::OnCreate(LPCREATESTRUCT cs)
{
    if (CControlBar::OnCreate(cs) == -1)
        return -1;
    // Failing here makes the window core destroy the rebar, and with it
    // every child the bands were given so far.
    if (BuildBands() != 1)
        return -1;
    widenFrameForBands();
    return 0;
}

// A frame of the default size can be narrower than its widest band (a
// large font or scale on a small screen): it grows, as far as the work
// area allows, so no band starts out cut off.
void CCoolBar::widenFrameForBands()
{
    int needed = 0;
    for (int i = 0; i < GetBandCount(); ++i) {
        REBARBANDINFO band{};
        band.cbSize = sizeof band;
        band.fMask = RBBIM_CHILDSIZE;
        RECT borders{};
        if (!SendMessage(RB_GETBANDINFO, WPARAM(i), reinterpret_cast<LPARAM>(&band)))
            continue;
        SendMessage(RB_GETBANDBORDERS, WPARAM(i), reinterpret_cast<LPARAM>(&borders));
        needed = std::max(needed, int(band.cxMinChild) + int(borders.left + borders.right));
    }
    CWnd* frame = GetParent();
    if (!frame || (frame->GetStyle() & WS_CHILD))
        return;
    CRect client, window, work;
    frame->GetClientRect(&client);
    frame->GetWindowRect(&window);
    if (needed <= client.Width() || !::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0))
        return;
    // Wider than the room on its right, it moves left.
    const int width = std::min(window.Width() + needed - client.Width(), work.Width());
    const int left = std::max(work.left, std::min(window.left, work.right - width));
    if (width > window.Width())
        frame->SetWindowPos(nullptr, left, window.top, width, window.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

int CCoolBar::BuildBands() { return 1; }

BOOL CCoolBar::InsertBand(CWnd* child, CSize minSize, int cx, LPCTSTR label, int index, BOOL newRow)
{
    HWND childWindow = child ? child->GetSafeHwnd() : nullptr;
    if (!childWindow || !m_hWnd)
        return FALSE;
    // A bar made as the frame's child would otherwise stay among the
    // frame's bars and be laid out (and toggled) by the frame.
    if (child->IsKindOf(RUNTIME_CLASS(CControlBar))) {
        auto* bar = static_cast<CControlBar*>(child);
        if (bar->m_pDockSite)
            bar->m_pDockSite->RemoveControlBar(bar);
        bar->m_pDockSite = nullptr;
        // The band is as tall as the bar's buttons: borders above and
        // below them would cut the bottom of their labels off.
        const CRect borders = bar->GetBorders();
        bar->SetBorders(borders.left, 0, borders.right, 0);
        ::SetWindowPos(childWindow, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }

    REBARBANDINFO band{};
    band.cbSize = sizeof band;
    band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE;
    band.fStyle = RBBS_CHILDEDGE | (newRow ? RBBS_BREAK : 0);
    band.hwndChild = childWindow;
    band.cxMinChild = UINT(minSize.cx);
    band.cyMinChild = UINT(minSize.cy);
    band.cx = UINT(cx);
    if (label) {
        band.fMask |= RBBIM_TEXT;
        band.lpText = const_cast<LPSTR>(label);
    }
    return BOOL(SendMessage(RB_INSERTBAND, WPARAM(index), reinterpret_cast<LPARAM>(&band)));
}

void CCoolBar::SetColors(COLORREF fore, COLORREF back)
{
    SendMessage(RB_SETTEXTCOLOR, 0, LPARAM(fore));
    SendMessage(RB_SETBKCOLOR, 0, LPARAM(back));
}

int CCoolBar::GetBandCount() const { return int(SendMessage(RB_GETBANDCOUNT)); }

int CCoolBar::GetBarHeight() const { return int(SendMessage(RB_GETBARHEIGHT)); }

CSize CCoolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    if (!m_hWnd)
        return CSize(0, 0);
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    // The rebar's height counts its client rows; the window adds its border.
    const int thickness = GetBarHeight() + (bHorz ? window.Height() - client.Height() : window.Width() - client.Width());
    int length = bHorz ? window.Width() : window.Height();
    if (bStretch) {
        CRect outer;
        if (CWnd* parent = GetParent())
            parent->GetClientRect(&outer);
        length = bHorz ? outer.Width() : outer.Height();
    }
    return bHorz ? CSize(length, thickness) : CSize(thickness, length);
}

void CCoolBar::OnUpdateCmdUI(CFrameWnd*, BOOL disableIfNoHandler)
{
    // The bars in the bands are not the frame's bars: they get their idle
    // update from here.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        CWnd* object = FromHandlePermanent(child);
        if (object && object->IsKindOf(RUNTIME_CLASS(CControlBar)))
            ::SendMessage(child, WM_IDLEUPDATECMDUI, WPARAM(disableIfNoHandler), 0);
    }
}

void CCoolBar::OnHeightChangeNotify(NMHDR*, LRESULT* result)
{
    CRect rect;
    GetWindowRect(&rect);
    OnHeightChange(rect);
    *result = 0;
}

void CCoolBar::OnHeightChange(const CRect&)
{
    CFrameWnd* frame = GetDockingFrame();
    if (!frame)
        return;
    // A change that comes out of the frame's own layout pass is laid out
    // again once that pass is over.
    if (frame->m_bInRecalcLayout)
        frame->DelayRecalcLayout();
    else
        frame->RecalcLayout();
}

// The rebar paints its own border and background, in its own colours.
void CCoolBar::OnNcPaint() { Default(); }

BOOL CCoolBar::OnEraseBkgnd(CDC*) { return BOOL(Default()); }
