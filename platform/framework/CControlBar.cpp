#include "framework/CControlBar.h"

#include "framework/AfxPriv.h"
#include "framework/CDC.h"
#include "framework/CFrameWnd.h"
#include "win/WinGdi.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

namespace {

// Messages a bar hands on to its owner when its own map leaves them: the
// notifications of the controls it holds (a rebar's toolbar, say).
bool isOwnerNotification(UINT message)
{
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM: return true;
    default: return false;
    }
}

}  // namespace

CControlBar::~CControlBar()
{
    // A bar object may go before its window (a member of a dying frame):
    // the frame must not keep a dangling entry.
    if (m_pDockSite)
        m_pDockSite->RemoveControlBar(this);
    m_pDockSite = nullptr;
}

// --- Styles and state ---

void CControlBar::SetBarStyle(DWORD style)
{
    if (m_dwStyle == style)
        return;
    const bool bordersChanged = ((m_dwStyle ^ style) & (CBRS_BORDER_ANY | CBRS_BORDER_3D)) != 0;
    m_dwStyle = style;
    if (bordersChanged && m_hWnd)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CControlBar::SetBorders(int left, int top, int right, int bottom)
{
    m_cxLeftBorder = left;
    m_cyTopBorder = top;
    m_cxRightBorder = right;
    m_cyBottomBorder = bottom;
}

BOOL CControlBar::IsVisible() const { return m_hWnd && (GetStyle() & WS_VISIBLE) != 0; }

CFrameWnd* CControlBar::GetDockingFrame() const
{
    if (m_pDockSite)
        return m_pDockSite;
    return GetParentFrame();
}

CWnd* CControlBar::GetOwner() const
{
    if (m_hWndOwner && ::IsWindow(m_hWndOwner))
        return FromHandle(m_hWndOwner);
    return GetParent();
}

DWORD CControlBar::takeBarStyle(DWORD style)
{
    m_dwStyle = style & CBRS_ALL;
    return style & ~CBRS_ALL;
}

// --- Layout ---

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // A bar without contents of its own takes the whole edge when stretched.
    constexpr int kWholeEdge = 32767;
    return CSize(bStretch && bHorz ? kWholeEdge : 0, bStretch && !bHorz ? kWholeEdge : 0);
}

CSize CControlBar::CalcDynamicLayout(int, DWORD dwMode)
{
    return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZ) != 0);
}

void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const
{
    if (m_dwStyle & CBRS_BORDER_LEFT)
        rect.left += edgeSize;
    if (m_dwStyle & CBRS_BORDER_TOP)
        rect.top += edgeSize;
    if (m_dwStyle & CBRS_BORDER_RIGHT)
        rect.right -= edgeSize;
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
        rect.bottom -= edgeSize;
    // The borders run along the bar: a vertical bar swaps them.
    if (bHorz) {
        rect.left += m_cxLeftBorder;
        rect.top += m_cyTopBorder;
        rect.right -= m_cxRightBorder;
        rect.bottom -= m_cyBottomBorder;
    } else {
        rect.left += m_cyTopBorder;
        rect.top += m_cxLeftBorder;
        rect.right -= m_cyBottomBorder;
        rect.bottom -= m_cxRightBorder;
    }
}

// The frame's layout pass: a visible bar takes its size from its aligned
// edge of the free rectangle and moves there.
LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    const DWORD align = m_dwStyle & CBRS_ALIGN_ANY;
    if (!layout || !(GetStyle() & WS_VISIBLE) || align == 0)
        return 0;

    CRect rect(layout->rect);
    const CSize available = rect.Size();
    DWORD mode = layout->bStretch ? LM_STRETCH : 0;
    mode |= (align & CBRS_ORIENT_HORZ) ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK;
    CSize size = CalcDynamicLayout(-1, mode);
    size.cx = std::max(0, std::min(size.cx, available.cx));
    size.cy = std::max(0, std::min(size.cy, available.cy));

    if (align & CBRS_ORIENT_HORZ) {
        layout->sizeTotal.cy += size.cy;
        layout->sizeTotal.cx = std::max(layout->sizeTotal.cx, size.cx);
        if (align & CBRS_ALIGN_TOP) {
            layout->rect.top += size.cy;
        } else {
            rect.top = rect.bottom - size.cy;
            layout->rect.bottom -= size.cy;
        }
    } else {
        layout->sizeTotal.cx += size.cx;
        layout->sizeTotal.cy = std::max(layout->sizeTotal.cy, size.cy);
        if (align & CBRS_ALIGN_LEFT) {
            layout->rect.left += size.cx;
        } else {
            rect.left = rect.right - size.cx;
            layout->rect.right -= size.cx;
        }
    }
    rect.right = rect.left + size.cx;
    rect.bottom = rect.top + size.cy;
    // A query (no deferred positions) only measures.
    if (layout->hDWP)
        AfxRepositionWindow(layout, m_hWnd, &rect);
    return 0;
}

// --- Updating ---

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // Hidden bars need no update; they get one when shown.
    if (!(GetStyle() & WS_VISIBLE))
        return 0;
    CFrameWnd* target = GetDockingFrame();
    if (CWnd* owner = GetOwner(); owner && owner->IsFrameWnd())
        target = static_cast<CFrameWnd*>(owner);
    if (target)
        OnUpdateCmdUI(target, BOOL(wParam));
    return 0;
}

// --- Creation and messages ---

BOOL CControlBar::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CWnd::PreCreateWindow(cs))
        return FALSE;
    // Bars overlap nothing they should paint over.
    cs.style |= WS_CLIPSIBLINGS;
    return TRUE;
}

int CControlBar::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // Only bars directly inside a frame are the frame's: a toolbar inside a
    // rebar is the rebar's business.
    CWnd* parent = GetParent();
    if (parent && parent->IsFrameWnd() && FromHandlePermanent(parent->m_hWnd)) {
        m_pDockSite = static_cast<CFrameWnd*>(parent);
        m_pDockSite->AddControlBar(this);
    }
    return 0;
}

void CControlBar::OnDestroy()
{
    if (m_pDockSite)
        m_pDockSite->RemoveControlBar(this);
    m_pDockSite = nullptr;
    CWnd::OnDestroy();
}

void CControlBar::PostNcDestroy()
{
    if (m_bAutoDelete)
        delete this;
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (isOwnerNotification(message)) {
        LRESULT result = 0;
        if (OnWndMsg(message, wParam, lParam, &result))
            return result;
        CWnd* owner = GetOwner();
        if (owner && owner->m_hWnd != m_hWnd)
            return owner->SendMessage(message, wParam, lParam);
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// --- Borders and background ---

void CControlBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params)
{
    Default();
    CRect inside;
    inside.SetRectEmpty();
    CalcInsideRect(inside, (m_dwStyle & CBRS_ORIENT_HORZ) != 0 || (m_dwStyle & CBRS_ALIGN_ANY) == 0);
    RECT& client = params->rgrc[0];
    client.left += inside.left;
    client.top += inside.top;
    client.right = std::max(client.left, client.right + inside.right);
    client.bottom = std::max(client.top, client.bottom + inside.bottom);
}

void CControlBar::OnNcPaint()
{
    Default();
    HDC dc = ::GetWindowDC(m_hWnd);
    if (!dc)
        return;
    CRect window;
    GetWindowRect(&window);
    CRect rect(0, 0, window.Width(), window.Height());
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    client.OffsetRect(-window.left, -window.top);
    // The space between the edges and the client area shows the bar's face.
    HBRUSH face = ::GetSysColorBrush(COLOR_BTNFACE);
    const RECT strips[4] = {{rect.left, rect.top, rect.right, client.top},
                            {rect.left, client.bottom, rect.right, rect.bottom},
                            {rect.left, client.top, client.left, client.bottom},
                            {client.right, client.top, rect.right, client.bottom}};
    for (const RECT& strip : strips)
        if (strip.right > strip.left && strip.bottom > strip.top)
            ::FillRect(dc, &strip, face);
    UINT sides = 0;
    if (m_dwStyle & CBRS_BORDER_LEFT)
        sides |= BF_LEFT;
    if (m_dwStyle & CBRS_BORDER_TOP)
        sides |= BF_TOP;
    if (m_dwStyle & CBRS_BORDER_RIGHT)
        sides |= BF_RIGHT;
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
        sides |= BF_BOTTOM;
    if (sides)
        ::DrawEdge(dc, &rect, EDGE_ETCHED, sides);
    ::ReleaseDC(m_hWnd, dc);
}

BOOL CControlBar::OnEraseBkgnd(CDC* dc)
{
    if (!dc)
        return FALSE;
    CRect client;
    GetClientRect(&client);
    ::FillRect(dc->GetSafeHdc(), &client, ::GetSysColorBrush(COLOR_BTNFACE));
    return TRUE;
}
