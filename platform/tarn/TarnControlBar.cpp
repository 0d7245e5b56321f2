/*
 * Keeps a strip along the bar's inner side free as a splitter, fits one child window into the
 * rest, and turns drags of the strip into new extents. The docked alignment decides which side the
 * strip is on, and the child's rectangle and the direction of a drag follow from it. A drag does
 * not resize the window here: the wanted extent goes to the size site, and whatever size the bar
 * then gets arrives in OnSize, which refits the child.
 */
#include "tarn/TarnControlBar.h"

#include "framework/AfxPriv.h"
#include "tarn/DockLayout.h"
#include "tarn/TarnFrameWnd.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CTarnControlBar, CControlBar)

BEGIN_MESSAGE_MAP(CTarnControlBar, CControlBar)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CTarnControlBar::CTarnControlBar()
{
    // The bar draws its own splitter; the classic inner borders would only waste room.
    SetBorders(0, 0, 0, 0);
}

CTarnControlBar::~CTarnControlBar()
{
    // A bar whose window was never created gets no WM_DESTROY, so the site has to be told here as
    // well as in OnDestroy.
    if (m_pSizeSite)
        m_pSizeSite->RemoveSizeBar(this);
}

// --- Child and geometry ---

void CTarnControlBar::SetChild(CWnd* child)
{
    // The bar only borrows the child and never deletes it. Null is accepted and leaves nothing to
    // lay out.
    m_pChild = child;
    layoutChild();
}

// The strip lies on the side away from the docked edge, in client coordinates. A left bar 200 wide
// has it from 200 - size to 200; a bar narrower than the strip is all splitter.
CRect CTarnControlBar::GetSplitterRect() const
{
    CRect client;
    if (!m_hWnd)
        return client;
    GetClientRect(&client);
    constexpr int size = tarn::DockLayout::kSplitterSize;
    switch (GetDockedAlignment()) {
    case CBRS_ALIGN_LEFT:
        client.left = std::max(client.left, client.right - size);
        break;
    case CBRS_ALIGN_RIGHT:
        client.right = std::min(client.right, client.left + size);
        break;
    case CBRS_ALIGN_TOP:
        client.top = std::max(client.top, client.bottom - size);
        break;
    case CBRS_ALIGN_BOTTOM:
        client.bottom = std::min(client.bottom, client.top + size);
        break;
    default:
        client.SetRectEmpty();  // not docked: no splitter
    }
    return client;
}

CRect CTarnControlBar::GetChildRect() const
{
    CRect inside;
    if (!m_hWnd)
        return inside;
    GetClientRect(&inside);
    const CRect splitter = GetSplitterRect();
    if (splitter.IsRectEmpty())
        return inside;
    switch (GetDockedAlignment()) {
    case CBRS_ALIGN_LEFT:
        inside.right = splitter.left;
        break;
    case CBRS_ALIGN_RIGHT:
        inside.left = splitter.right;
        break;
    case CBRS_ALIGN_TOP:
        inside.bottom = splitter.top;
        break;
    case CBRS_ALIGN_BOTTOM:
        inside.top = splitter.bottom;
        break;
    }
    return inside;
}

void CTarnControlBar::layoutChild()
{
    if (!m_hWnd || !m_pChild || !::IsWindow(m_pChild->m_hWnd))
        return;
    CRect rect = GetChildRect();
    rect.right = std::max(rect.left, rect.right);
    rect.bottom = std::max(rect.top, rect.bottom);
    // The child is moved only when its place really changes, which spares it needless size
    // messages and repaints.
    CRect current;
    m_pChild->GetWindowRect(&current);
    ScreenToClient(&current);
    if (!current.EqualRect(&rect))
        m_pChild->MoveWindow(&rect);
}

// With an extent of 200, a stretched left bar answers (200, 32767) and a stretched top bar (32767,
// 200).
CSize CTarnControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // Stretched along the edge, as deep as the extent across it.
    constexpr int kWholeEdge = 32767;
    const int extent = GetExtent(bHorz);
    return bHorz ? CSize(bStretch ? kWholeEdge : extent, extent) : CSize(extent, bStretch ? kWholeEdge : extent);
}

// --- Messages ---

LRESULT CTarnControlBar::OnSizeParent(WPARAM, LPARAM)
{
    // The library frame places the bar in its dock area after the classic
    // bars have taken their edges; the classic pass leaves it alone.
    return 0;
}

void CTarnControlBar::OnSize(UINT type, int cx, int cy)
{
    CControlBar::OnSize(type, cx, cy);
    layoutChild();
}

void CTarnControlBar::OnDestroy()
{
    if (m_pSizeSite)
        m_pSizeSite->RemoveSizeBar(this);
    CControlBar::OnDestroy();
}

BOOL CTarnControlBar::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    if (hitTest == HTCLIENT) {
        POINT pt{};
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        if (m_bTrackingSplitter || GetSplitterRect().PtInRect(pt)) {
            const UINT_PTR cursor = IsHorzDocked() ? IDC_SIZENS_ID : IDC_SIZEWE_ID;
            ::SetCursor(::LoadCursor(nullptr, MAKEINTRESOURCE(cursor)));
            // TRUE ends the processing, so the default handling cannot put the class cursor back.
            return TRUE;
        }
    }
    return CControlBar::OnSetCursor(wnd, hitTest, message);
}

void CTarnControlBar::OnLButtonDown(UINT flags, CPoint point)
{
    // Without a site nobody could apply a new extent, so no drag starts.
    if (!m_pSizeSite || !GetSplitterRect().PtInRect(point)) {
        CControlBar::OnLButtonDown(flags, point);
        return;
    }
    ClientToScreen(&point);
    m_ptSplitterStart = point;
    CRect window;
    GetWindowRect(&window);
    m_nSplitterStartExtent = IsHorzDocked() ? window.Height() : window.Width();
    m_bTrackingSplitter = TRUE;
    SetCapture();
}

void CTarnControlBar::OnMouseMove(UINT flags, CPoint point)
{
    if (!m_bTrackingSplitter) {
        CControlBar::OnMouseMove(flags, point);
        return;
    }
    // Screen coordinates: the bar itself moves while a right or bottom bar resizes.
    ClientToScreen(&point);
    trackSplitterTo(point);
}

void CTarnControlBar::OnLButtonUp(UINT flags, CPoint point)
{
    if (!m_bTrackingSplitter) {
        CControlBar::OnLButtonUp(flags, point);
        return;
    }
    ClientToScreen(&point);
    trackSplitterTo(point);
    endSplitterTracking();
}

void CTarnControlBar::OnCaptureChanged(CWnd* wnd)
{
    // Losing the capture to someone else ends the drag where it stands.
    m_bTrackingSplitter = FALSE;
    CControlBar::OnCaptureChanged(wnd);
}

void CTarnControlBar::trackSplitterTo(CPoint screenPoint)
{
    if (!m_pSizeSite)
        return;
    // Pulling away from the docked edge counts as positive. A right bar of extent 200 grabbed at x
    // 800 and pulled to 770 gets a delta of 30 and asks for 230.
    int delta = 0;
    switch (GetDockedAlignment()) {
    case CBRS_ALIGN_LEFT:
        delta = screenPoint.x - m_ptSplitterStart.x;
        break;
    case CBRS_ALIGN_RIGHT:
        delta = m_ptSplitterStart.x - screenPoint.x;
        break;
    case CBRS_ALIGN_TOP:
        delta = screenPoint.y - m_ptSplitterStart.y;
        break;
    case CBRS_ALIGN_BOTTOM:
        delta = m_ptSplitterStart.y - screenPoint.y;
        break;
    }
    // std::clamp needs its lower bound not above its upper one, so a site offering less than the
    // minimum still yields the minimum.
    const int upper = std::max(minimumExtent, m_pSizeSite->GetMaxSizeBarExtent(this));
    const int extent = std::clamp(m_nSplitterStartExtent + delta, minimumExtent, upper);
    m_pSizeSite->SetSizeBarExtent(this, extent);
}

void CTarnControlBar::endSplitterTracking()
{
    // The flag goes first because ReleaseCapture sends WM_CAPTURECHANGED before it returns. The
    // check keeps a capture that has passed to another window untouched.
    m_bTrackingSplitter = FALSE;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}
