/*
 * Replaces a combo box's border with one drawn here and redraws it as the pointer and focus come
 * and go. Both ways of getting a window lead to makeFlat, which strips the old borders. Later
 * messages pass through setLook, which repaints only on a change, and OnNcPaint picks the edge
 * from the stored state.
 */
#include "tarn/TarnFlatComboBox.h"

#include "framework/AfxMsgMap.h"
#include "framework/CDC.h"
#include "framework/CGdiObject.h"
#include "controls/CommCtrl.h"
#include "win/FlatComboBoxes.h"
#include "win/WinGdi.h"

IMPLEMENT_DYNAMIC(CTarnFlatComboBox, CComboBox)

BEGIN_MESSAGE_MAP(CTarnFlatComboBox, CComboBox)
    ON_WM_CREATE()
    ON_WM_NCPAINT()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_CONTROL_REFLECT_EX(CBN_SETFOCUS, OnFocusChanged)
    ON_CONTROL_REFLECT_EX(CBN_KILLFOCUS, OnFocusChanged)
END_MESSAGE_MAP()

CTarnFlatComboBox::CTarnFlatComboBox() = default;

CTarnFlatComboBox::~CTarnFlatComboBox() = default;

void CTarnFlatComboBox::PreSubclassWindow()
{
    // A control taken over after its creation gets no WM_CREATE here, so it is flattened on this
    // path.
    CComboBox::PreSubclassWindow();
    makeFlat();
}

int CTarnFlatComboBox::OnCreate(LPCREATESTRUCT cs)
{
    if (CComboBox::OnCreate(cs) == -1)
        return -1;
    makeFlat();
    return 0;
}

// The one-pixel static edge replaces any other border; the box keeps the
// width it had, and the field its height.
void CTarnFlatComboBox::makeFlat()
{
    ModifyStyle(WS_BORDER, 0);
    // SWP_FRAMECHANGED makes Windows recalculate the frame for both style changes.
    ModifyStyleEx(WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME, WS_EX_STATICEDGE,
                  SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    win::flattenComboBoxes(m_hWnd);
}

void CTarnFlatComboBox::OnNcPaint()
{
    CWindowDC dc(this);
    CRect rect;
    GetWindowRect(&rect);
    // A window DC starts at the window's own corner, so a box at (300, 200)-(420, 221) becomes (0,
    // 0)-(120, 21).
    rect.OffsetRect(-rect.left, -rect.top);
    if (IsRaised() && IsWindowEnabled())
        ::DrawEdge(dc.m_hDC, &rect, BDR_RAISEDINNER, BF_RECT);
    else
        dc.FrameRect(&rect, CBrush::FromHandle(::GetSysColorBrush(COLOR_3DSHADOW)));
}

void CTarnFlatComboBox::OnMouseMove(UINT flags, CPoint point)
{
    if (!m_hot) {
        TRACKMOUSEEVENT request{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        _TrackMouseEvent(&request);
        setLook(true, m_focused);
    }
    CComboBox::OnMouseMove(flags, point);
}

LRESULT CTarnFlatComboBox::OnMouseLeave(WPARAM, LPARAM)
{
    setLook(false, m_focused);
    return 0;
}

// Reflected CBN_SETFOCUS / CBN_KILLFOCUS: the look follows, and the
// parent hears of them as well.
BOOL CTarnFlatComboBox::OnFocusChanged()
{
    // Asks where the focus is now, so the edit field inside counts too.
    setLook(m_hot, focusInside());
    return FALSE;
}

bool CTarnFlatComboBox::focusInside() const
{
    HWND focus = ::GetFocus();
    return focus == m_hWnd || ::IsChild(m_hWnd, focus);
}

void CTarnFlatComboBox::setLook(bool hot, bool focused)
{
    if (hot == m_hot && focused == m_focused)
        return;
    m_hot = hot;
    m_focused = focused;
    // RDW_FRAME is what brings WM_NCPAINT; invalidating the client area alone would leave the
    // border as it was.
    RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}
