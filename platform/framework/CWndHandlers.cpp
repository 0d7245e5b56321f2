// The window object's plain parts: default message handlers, the window
// tree, geometry, layout of bars, fonts, menus and device contexts.
#include "framework/CWnd.h"

#include "framework/CDC.h"
#include "framework/CFrameWnd.h"
#include "framework/CGdiObject.h"
#include "framework/CMenu.h"
#include "framework/CWinApp.h"

// --- Default handlers: default processing of the current message ---

int CWnd::OnCreate(LPCREATESTRUCT) { return int(Default()); }
void CWnd::OnDestroy() { Default(); }
// Default() takes no arguments, so an override that calls the base handler with changed values
// does not pass those changes on.
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return BOOL(Default()); }
void CWnd::OnClose() { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnInitMenu(CMenu*) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnMenuSelect(UINT, UINT, HMENU) { Default(); }
void CWnd::OnEnterMenuLoop(BOOL) { Default(); }
void CWnd::OnExitMenuLoop(BOOL) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnParentNotify(UINT, LPARAM) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return BOOL(Default()); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return BOOL(Default()); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return int(Default()); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
void CWnd::OnNcPaint() { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return BOOL(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
UINT CWnd::OnGetDlgCode() { return UINT(Default()); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnSettingChange(UINT, LPCTSTR) { Default(); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnEnterIdle(UINT, CWnd*) { Default(); }

// --- Tree ---

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

// The walk starts at the parent, so a frame asking for its parent frame never gets itself. Win32's
// GetParent gives a popup's owner, so the search can also pass from a dialog to the frame that
// owns it.
CFrameWnd* CWnd::GetParentFrame() const
{
    if (!m_hWnd)
        return nullptr;
    for (CWnd* parent = GetParent(); parent; parent = parent->GetParent())
        if (parent->IsFrameWnd())
            return static_cast<CFrameWnd*>(parent);
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const
{
    if (!m_hWnd)
        return nullptr;
    // Unlike GetParentFrame(), a frame counts as its own starting point here, so an outermost
    // frame returns itself. For a view in a child frame in a main frame, the loop goes from the
    // child frame to the main one and stops there.
    CFrameWnd* frame = IsFrameWnd() ? static_cast<CFrameWnd*>(const_cast<CWnd*>(this)) : GetParentFrame();
    while (frame) {
        CFrameWnd* outer = frame->GetParentFrame();
        if (!outer)
            break;
        frame = outer;
    }
    return frame;
}

CWnd* CWnd::GetTopLevelParent() const
{
    if (!m_hWnd)
        return nullptr;
    // The climb uses raw handles and wraps just the last one, so no window objects are looked up
    // for the levels between. A window without a parent returns itself.
    HWND top = m_hWnd;
    while (HWND parent = ::GetParent(top))
        top = parent;
    return FromHandle(top);
}

// --- Text, style ---

void CWnd::GetWindowText(CString& text) const
{
    const int length = ::GetWindowTextLength(m_hWnd);
    // The length leaves out the terminating null, while the count given to GetWindowText includes
    // it: "Open" has length 4 and is read with 5.
    LPTSTR buffer = text.GetBuffer(length);
    ::GetWindowText(m_hWnd, buffer, length + 1);
    // The length is taken again from the terminator, as the text copied can be shorter than the
    // length asked for.
    text.ReleaseBuffer();
}

int CWnd::GetDlgItemText(int id, CString& text) const
{
    HWND item = ::GetDlgItem(m_hWnd, id);
    const int length = ::GetWindowTextLength(item);
    LPTSTR buffer = text.GetBuffer(length);
    ::GetWindowText(item, buffer, length + 1);
    text.ReleaseBuffer();
    // Counts the characters really copied, not the length reported beforehand.
    return text.GetLength();
}

namespace {

// Shared by ModifyStyle() and ModifyStyleEx(), which differ just in the index. FALSE means the
// bits already had the wanted value, and then the flags are ignored too.
BOOL modifyStyleAt(HWND hwnd, int index, DWORD remove, DWORD add, UINT flags)
{
    const DWORD style = DWORD(::GetWindowLong(hwnd, index));
    // Removal comes first, so a bit in both masks ends up set. Style 0x0C with remove 0x04 and add
    // 0x01 gives 0x09.
    const DWORD newStyle = (style & ~remove) | add;
    if (style == newStyle)
        return FALSE;
    ::SetWindowLong(hwnd, index, LONG(newStyle));
    // The position and size zeros are placeholders that the fixed flags disable; the call exists
    // to apply the caller's flags, such as SWP_FRAMECHANGED after a border change.
    if (flags)
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(HWND hwnd, DWORD remove, DWORD add, UINT flags)
{
    return modifyStyleAt(hwnd, GWL_STYLE, remove, add, flags);
}

BOOL CWnd::ModifyStyleEx(HWND hwnd, DWORD remove, DWORD add, UINT flags)
{
    return modifyStyleAt(hwnd, GWL_EXSTYLE, remove, add, flags);
}

// --- Geometry ---

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    // A null insertAfter becomes HWND_TOP, so the window is raised unless the flags hold
    // SWP_NOZORDER.
    return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}

// The rectangle is mapped as two points, its top-left and bottom-right corners, hence the count of
// 2; the null window stands for the screen.
void CWnd::ClientToScreen(LPRECT rect) const { ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(rect), 2); }

void CWnd::ScreenToClient(LPRECT rect) const { ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(rect), 2); }

// Grows the client rectangle in place to the window rectangle around it. Adjust type 0 leaves the
// client edge out of the sum, and a menu bar is not counted.
void CWnd::CalcWindowRect(LPRECT clientRect, UINT adjustType)
{
    DWORD exStyle = GetExStyle();
    if (adjustType == 0)
        exStyle &= ~WS_EX_CLIENTEDGE;
    ::AdjustWindowRectEx(clientRect, GetStyle(), FALSE, exStyle);
}

void CWnd::CenterWindow(CWnd* alternateOwner)
{
    CRect area;
    // For a child window this choice is unused: it is centred in its parent's client area even
    // when an alternate owner is given. A hidden or minimized owner has no useful place on screen,
    // so the work area replaces it.
    HWND center = alternateOwner ? alternateOwner->m_hWnd : ::GetParent(m_hWnd);
    const bool child = (GetStyle() & WS_CHILD) != 0;
    if (child) {
        ::GetClientRect(::GetParent(m_hWnd), &area);
    } else if (center && ::IsWindowVisible(center) && !::IsIconic(center)) {
        ::GetWindowRect(center, &area);
    } else {
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    }
    CRect rect;
    GetWindowRect(&rect);
    // A child is positioned in its parent's client coordinates, but GetWindowRect() gives screen
    // ones.
    if (child)
        ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), reinterpret_cast<LPPOINT>(&rect), 2);
    // Half of the spare room goes on each side: an area from 100 to 900 and a window 300 wide give
    // 100 + 500 / 2 = 350.
    const int x = area.left + (area.Width() - rect.Width()) / 2;
    const int y = area.top + (area.Height() - rect.Height()) / 2;
    SetWindowPos(nullptr, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void AfxRepositionWindow(AFX_SIZEPARENTPARAMS* layout, HWND hwnd, LPCRECT rect)
{
    // A layout without a deferred-move handle is either a query or a batch that failed, so nothing
    // may move. A null layout is different: it asks for an immediate move.
    if (layout && !layout->hDWP)
        return;
    HWND parent = ::GetParent(hwnd);
    CRect old;
    ::GetWindowRect(hwnd, &old);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&old), 2);
    // Both rectangles are in the parent's client coordinates by now, and a window already in place
    // is left alone.
    if (old.EqualRect(rect))
        return;
    const int cx = rect->right - rect->left;
    const int cy = rect->bottom - rect->top;
    if (!layout)
        ::MoveWindow(hwnd, rect->left, rect->top, cx, cy, TRUE);
    else
        layout->hDWP = ::DeferWindowPos(layout->hDWP, hwnd, nullptr, rect->left, rect->top, cx, cy,
                                        SWP_NOACTIVATE | SWP_NOZORDER);
}

// Offers the free rectangle to the bars, then either reports the result through rectParam or fits
// the left-over pane into what remains. rectParam is therefore output for reposQuery but input
// margins for reposExtra.
void CWnd::RepositionBars(UINT first, UINT last, UINT idLeftOver, UINT flags, LPRECT rectParam,
                          LPCRECT rectClient, BOOL stretch)
{
    AFX_SIZEPARENTPARAMS layout{};
    layout.bStretch = stretch;
    if (rectClient)
        layout.rect = *rectClient;
    else
        ::GetClientRect(m_hWnd, &layout.rect);
    // The null handle of a query keeps AfxRepositionWindow() from moving anything. The 8 is just
    // an initial capacity, which the system enlarges as needed.
    layout.hDWP = flags == reposQuery ? nullptr : ::BeginDeferWindowPos(8);

    // Each bar takes its share of the free rectangle in z-order.
    HWND leftOver = nullptr;
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const UINT id = UINT(::GetDlgCtrlID(child));
        // The left-over pane is tested first, so it never gets WM_SIZEPARENT even if its id lies
        // in the range. Children without a permanent window object are skipped.
        if (id == idLeftOver)
            leftOver = child;
        else if (id >= first && id <= last && FromHandlePermanent(child))
            ::SendMessage(child, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }

    if (flags == reposQuery) {
        // Stretched, the answer is the rectangle still free; otherwise it is the total size
        // gathered in sizeTotal, placed at the origin.
        if (stretch)
            *rectParam = layout.rect;
        else
            *rectParam = RECT{0, 0, layout.sizeTotal.cx, layout.sizeTotal.cy};
        return;
    }
    if (idLeftOver != 0 && leftOver) {
        // The margins shrink the free rectangle on each side: 0,0,400,300 with margins of 2
        // becomes 2,2,398,298.
        if (flags & reposExtra) {
            layout.rect.left += rectParam->left;
            layout.rect.top += rectParam->top;
            layout.rect.right -= rectParam->right;
            layout.rect.bottom -= rectParam->bottom;
        }
        if (!(flags & reposNoPosLeftOver)) {
            // The free rectangle is treated as the pane's client area and converted to its window
            // rectangle before the move.
            if (CWnd* pane = FromHandle(leftOver))
                pane->CalcWindowRect(&layout.rect);
            AfxRepositionWindow(&layout, leftOver, &layout.rect);
        }
    }
    // The collected moves take effect together here. The handle is null after a query or a failed
    // batch.
    if (layout.hDWP)
        ::EndDeferWindowPos(layout.hDWP);
}

// --- Font, menu, painting, message boxes ---

void CWnd::SetFont(CFont* font, BOOL redraw)
{
    // A null font selects the system font for the control.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}

CFont* CWnd::GetFont() const
{
    return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
}

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }

BOOL CWnd::SetMenu(CMenu* menu) { return ::SetMenu(m_hWnd, menu ? menu->m_hMenu : nullptr); }

CMenu* CWnd::GetSystemMenu(BOOL revert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert)); }

// The device context must be handed back through ReleaseDC() on the same window.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }

CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }

int CWnd::ReleaseDC(CDC* dc) { return dc ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0; }

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type)
{
    CWinApp* app = AfxGetApp();
    // A null caption becomes the application's name, or an empty title while no application object
    // exists.
    if (!caption)
        caption = app ? app->m_pszAppName : "";
    return ::MessageBox(m_hWnd, text, caption, type);
}
