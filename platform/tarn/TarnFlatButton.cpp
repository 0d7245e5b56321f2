/*
 * Draws an icon button from two flags of its own, m_hot and m_mouseFocus, and the item state that
 * comes with each draw request. Mouse, focus and enable messages update the flags and then go on
 * to CButton, which does the actual clicking. DrawItem repaints everything in layers: face, edge,
 * icon, focus rectangle.
 */
#include "tarn/TarnFlatButton.h"

#include "framework/AfxMsgMap.h"
#include "controls/CommCtrl.h"
#include "win/FaceIcons.h"
#include "win/WinGdi.h"

IMPLEMENT_DYNAMIC(CTarnFlatButton, CButton)

BEGIN_MESSAGE_MAP(CTarnFlatButton, CButton)
    ON_WM_DRAWITEM_REFLECT()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_WM_LBUTTONDOWN()
    ON_WM_KILLFOCUS()
    ON_WM_ENABLE()
END_MESSAGE_MAP()

CTarnFlatButton::CTarnFlatButton() = default;

CTarnFlatButton::~CTarnFlatButton() = default;

BOOL CTarnFlatButton::PreCreateWindow(CREATESTRUCT& cs)
{
    // The button type is a number, not a set of flags, so the old one is cleared first:
    // BS_GROUPBOX (7) combined with BS_OWNERDRAW (11) would give 15.
    cs.style = (cs.style & ~DWORD(BS_TYPEMASK)) | BS_OWNERDRAW;
    return CButton::PreCreateWindow(cs);
}

void CTarnFlatButton::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    // A button from a template is made owner-drawn here.
    if ((GetStyle() & BS_TYPEMASK) != BS_OWNERDRAW)
        ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
}

HICON CTarnFlatButton::SetIcon(HICON icon, CSize size)
{
    // When only the size changes, this is the handle still in use, so a caller should compare
    // before destroying it.
    HICON previous = m_icon;
    if (icon == m_icon && size == m_iconSize)
        return previous;
    m_icon = icon;
    m_iconSize = size;
    if (m_hWnd)
        Invalidate();
    return previous;
}

void CTarnFlatButton::setHot(bool hot)
{
    if (m_hot == hot)
        return;
    m_hot = hot;
    // No erase is needed, as DrawItem fills the whole rectangle.
    Invalidate(FALSE);
}

void CTarnFlatButton::OnMouseMove(UINT flags, CPoint point)
{
    if (!m_hot && IsWindowEnabled()) {
        // A leave request is good for one WM_MOUSELEAVE, so each new entry asks again.
        TRACKMOUSEEVENT request{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        _TrackMouseEvent(&request);
        setHot(true);
    }
    CButton::OnMouseMove(flags, point);
}

LRESULT CTarnFlatButton::OnMouseLeave(WPARAM, LPARAM)
{
    setHot(false);
    return 0;
}

void CTarnFlatButton::OnLButtonDown(UINT flags, CPoint point)
{
    // Set before the base call, which takes the focus and may redraw at once.
    m_mouseFocus = true;
    CButton::OnLButtonDown(flags, point);
}

void CTarnFlatButton::OnKillFocus(CWnd* newWnd)
{
    // Lets the next focus that comes by keyboard show its rectangle.
    m_mouseFocus = false;
    CButton::OnKillFocus(newWnd);
}

void CTarnFlatButton::OnEnable(BOOL enable)
{
    // Otherwise the button could come back raised when enabled again.
    if (!enable)
        setHot(false);
    CButton::OnEnable(enable);
}

void CTarnFlatButton::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    HDC dc = drawItem->hDC;
    RECT rect = drawItem->rcItem;
    HBRUSH face = ::GetSysColorBrush(COLOR_BTNFACE);
    ::FillRect(dc, &rect, face);
    drawFrame(dc, rect, drawItem->itemState);
    drawIcon(dc, rect, drawItem->itemState);
    if ((drawItem->itemState & ODS_FOCUS) && !m_mouseFocus) {
        RECT focus = rect;
        ::InflateRect(&focus, -3, -3);
        ::DrawFocusRect(dc, &focus);
    }
}

// Sunken while pressed, raised while hot, nothing at rest.
void CTarnFlatButton::drawFrame(HDC dc, RECT rect, UINT state) const
{
    // Disabled wins over pressed and hot.
    if (state & ODS_DISABLED)
        return;
    if (state & ODS_SELECTED)
        ::DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT);
    else if (m_hot)
        ::DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RECT);
}

// Centred; one pixel down and right while pressed; the style's disabled
// rendering of the icon when the button is disabled.
void CTarnFlatButton::drawIcon(HDC dc, const RECT& rect, UINT state) const
{
    if (!m_icon)
        return;
    // A width or height of zero falls back to the system's small icon size.
    const int cx = m_iconSize.cx > 0 ? m_iconSize.cx : ::GetSystemMetrics(SM_CXSMICON);
    const int cy = m_iconSize.cy > 0 ? m_iconSize.cy : ::GetSystemMetrics(SM_CYSMICON);
    // A 16-pixel icon in a 24-pixel button starts at 4, or at 5 while pressed.
    int x = rect.left + (rect.right - rect.left - cx) / 2;
    int y = rect.top + (rect.bottom - rect.top - cy) / 2;
    if (state & ODS_SELECTED) {
        ++x;
        ++y;
    }
    if (state & ODS_DISABLED)
        win::drawDisabledIcon(dc, m_icon, x, y, cx, cy);
    else
        win::drawIconOnFace(dc, m_icon, x, y, cx, cy);
}
