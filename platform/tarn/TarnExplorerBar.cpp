/*
 * Paints a docking bar's caption, close button and splitter strip, and turns mouse input on them
 * into closing, redocking or resizing. The caption, button and child rectangles are derived afresh
 * from the base class's inside rectangle, so painting, hit tests and the accessibility report
 * agree. A press is offered to the close button first, then the caption, then the base class. A
 * caption drag starts as pressed and becomes moving past the system's drag threshold; from then on
 * each move records the edge a release would dock to, and the release hands that edge to the
 * frame.
 */
#include "tarn/TarnExplorerBar.h"

#include "framework/CDC.h"
#include "framework/CFrameWnd.h"
#include "tarn/DockDragTracker.h"
#include "tarn/TarnFrameWnd.h"
#include "win/Accessible.h"
#include "win/LeaveWatcher.h"
#include "win/WinGdi.h"
#include "win/WindowOpacity.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CTarnExplorerBar, CTarnControlBar)

BEGIN_MESSAGE_MAP(CTarnExplorerBar, CTarnControlBar)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_KEYDOWN()
    ON_WM_CAPTURECHANGED()
    ON_MESSAGE(win::WM_GETACCESSIBLEINFO, OnGetAccessibleInfo)
END_MESSAGE_MAP()

namespace {

// Added once to the text height, so it is the total for both sides: a text height of 13 gives a
// caption of 19, while 10 gives 16 and is raised to kMinCaptionHeight.
constexpr int kCaptionPadding = 6;       // above and below the title text
constexpr int kMinCaptionHeight = 18;
constexpr int kCloseButtonInset = 2;     // between the button and the caption's edges
constexpr int kCloseGlyphInset = 4;      // between the button's edge and its cross
constexpr int kCaptionTextIndent = 4;
constexpr double kDropTargetOpacity = 0.4;
constexpr char kDropTargetClass[] = "TarnDockTarget";

// The drop target paints a highlight-coloured rectangle with a dark outline;
// its host is made translucent so the frame shows through.
LRESULT dropTargetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Hit tests fall through to the window below, so the target does not get in the way of the
    // pointer it follows.
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    // WM_PAINT fills the whole client area, so erasing first would only add flicker.
    case WM_ERASEBKGND:
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(hwnd, &ps);
        RECT client;
        ::GetClientRect(hwnd, &client);
        ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_HIGHLIGHT));
        // Two nested one-pixel frames make an outline two pixels thick.
        for (int i = 0; i < 2; ++i) {
            ::FrameRect(dc, &client, ::GetSysColorBrush(COLOR_WINDOWFRAME));
            ::InflateRect(&client, -1, -1);
        }
        ::EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void registerDropTargetClass()
{
    // Set only when registration succeeds, so a failed attempt is tried again for the next drop
    // target.
    static bool registered = false;
    if (registered)
        return;
    WNDCLASS wc{};
    wc.lpfnWndProc = dropTargetProc;
    wc.hCursor = ::LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW_ID));
    wc.lpszClassName = kDropTargetClass;
    registered = ::RegisterClass(&wc) != 0;
}

}  // namespace

// A frameless top-level window over the frame that shows where the bar
// would dock; it never takes the input (the bar holds the capture).
class CTarnExplorerBar::DropTarget {
public:
    explicit DropTarget(HWND owner)
    {
        registerDropTargetClass();
        // Created hidden and with no size; showAt gives it both. As an owned popup it stays above
        // the frame.
        m_hwnd = ::CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_TRANSPARENT, kDropTargetClass, "",
                                  WS_POPUP, 0, 0, 0, 0, owner, nullptr, nullptr, nullptr);
        win::setWindowOpacity(m_hwnd, kDropTargetOpacity);
    }
    ~DropTarget()
    {
        // Windows destroys an owned window along with its owner, so the handle may already be dead
        // here.
        if (::IsWindow(m_hwnd))
            ::DestroyWindow(m_hwnd);
    }
    DropTarget(const DropTarget&) = delete;
    DropTarget& operator=(const DropTarget&) = delete;

    HWND hwnd() const { return m_hwnd; }

    // SWP_NOACTIVATE leaves the activation where it is, so showing the target does not disturb the
    // drag. The target is repainted in full because its outline depends on its size.
    void showAt(const RECT& screen)
    {
        ::SetWindowPos(m_hwnd, HWND_TOPMOST, screen.left, screen.top, screen.right - screen.left,
                       screen.bottom - screen.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
        ::InvalidateRect(m_hwnd, nullptr, TRUE);
    }
    void hide() { ::ShowWindow(m_hwnd, SW_HIDE); }

private:
    HWND m_hwnd = nullptr;
};

struct CTarnExplorerBar::HoverWatch {
    HoverWatch(HWND hwnd, std::function<void()> onLeave) : watcher(hwnd, std::move(onLeave)) {}
    win::LeaveWatcher watcher;
};

CTarnExplorerBar::CTarnExplorerBar() = default;

// Defined here because the header only forward-declares DropTarget and HoverWatch, and unique_ptr
// needs the complete types to destroy them.
CTarnExplorerBar::~CTarnExplorerBar() = default;

// --- Creation ---

BOOL CTarnExplorerBar::Create(CWnd* parent, UINT id, LPCTSTR title, CSize defaultSize, DWORD style)
{
    if (!parent || !parent->m_hWnd)
        return FALSE;
    // A null title becomes an empty one.
    m_strTitle = title ? title : "";
    m_sizeDefault = defaultSize;
    // The bar style keeps the alignment the frame docks by; the window is always a visible child.
    const DWORD windowStyle = takeBarStyle(style) | WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    // The splitter is the bar's border: the classic etched edges are not drawn.
    m_dwStyle &= ~CBRS_BORDER_ANY;
    // The window starts with an empty rectangle; the frame gives it a real one when it docks the
    // bar.
    return CreateEx(0, AFX_WND, m_strTitle, windowStyle, CRect(0, 0, 0, 0), parent, id);
}

// Builds the caption font and measures it once, since all the caption geometry depends on
// m_cyCaption. Returning -1 makes the window creation fail.
int CTarnExplorerBar::OnCreate(LPCREATESTRUCT cs)
{
    if (CTarnControlBar::OnCreate(cs) == -1)
        return -1;
    NONCLIENTMETRICS metrics{};
    metrics.cbSize = sizeof(metrics);
    ::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    LOGFONT font = metrics.lfMessageFont;
    font.lfWeight = FW_BOLD;
    // A font left from an earlier creation of the same object is kept.
    if (!m_fontCaption.m_hObject && !m_fontCaption.CreateFontIndirect(&font))
        return -1;
    // Stays 0 when no device context can be had, which leaves the caption at its minimum height.
    int textHeight = 0;
    if (HDC dc = ::GetDC(m_hWnd)) {
        HGDIOBJ old = ::SelectObject(dc, m_fontCaption.m_hObject);
        TEXTMETRIC tm{};
        ::GetTextMetrics(dc, &tm);
        textHeight = tm.tmHeight;
        ::SelectObject(dc, old);
        ::ReleaseDC(m_hWnd, dc);
    }
    m_cyCaption = std::max(kMinCaptionHeight, textHeight + kCaptionPadding);
    return 0;
}

// --- Geometry ---

int CTarnExplorerBar::captionHeight() const { return m_cyCaption > 0 ? m_cyCaption : kMinCaptionHeight; }

// The base class's GetChildRect is called by its qualified name on purpose: the override here
// calls GetCaptionRect, so a virtual call would recurse without end. In a bar shorter than the
// caption, the strip is cut off at the inside's bottom.
CRect CTarnExplorerBar::GetCaptionRect() const
{
    CRect inside = CTarnControlBar::GetChildRect();
    inside.bottom = std::min(inside.bottom, LONG(inside.top + captionHeight()));
    return inside;
}

// A square set in from the caption's right end. For a caption 200 wide and 19 high the side is 19
// - 2 * 2 = 15, so the button spans 183 to 198 across and 2 to 17 down, relative to the caption's
// corner.
CRect CTarnExplorerBar::GetCloseButtonRect() const
{
    const CRect caption = GetCaptionRect();
    const int size = std::max(0, caption.Height() - 2 * kCloseButtonInset);
    CRect button(caption.right - kCloseButtonInset - size, caption.top + kCloseButtonInset,
                 caption.right - kCloseButtonInset, caption.top + kCloseButtonInset + size);
    // In a very narrow bar the button is cut at the caption's left edge and may end up empty;
    // paintCloseButton then draws nothing.
    if (button.left < caption.left)
        button.left = caption.left;
    return button;
}

// The child gets what lies below the caption. The minimum keeps top from passing bottom, so a bar
// too short for more than its caption leaves the child a height of zero, not a negative one.
CRect CTarnExplorerBar::GetChildRect() const
{
    CRect inside = CTarnControlBar::GetChildRect();
    inside.top = std::min(inside.bottom, GetCaptionRect().bottom);
    return inside;
}

HWND CTarnExplorerBar::GetDropTargetWindow() const { return m_dropTarget ? m_dropTarget->hwnd() : nullptr; }

// --- Painting ---

void CTarnExplorerBar::OnPaint()
{
    CPaintDC dc(this);
    paintCaption(dc.GetSafeHdc());
    paintCloseButton(dc.GetSafeHdc());
    paintSplitter(dc.GetSafeHdc());
}

void CTarnExplorerBar::paintCaption(HDC dc)
{
    CRect caption = GetCaptionRect();
    ::FillRect(dc, &caption, ::GetSysColorBrush(COLOR_BTNFACE));
    // An etched edge is two pixels thick, so it gets the caption's last two rows.
    CRect line(caption.left, caption.bottom - 2, caption.right, caption.bottom);
    ::DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    CRect text = caption;
    text.left += kCaptionTextIndent;
    // The title ends short of the close button; a longer one is cut with an ellipsis.
    text.right = GetCloseButtonRect().left - kCaptionTextIndent;
    HGDIOBJ old = ::SelectObject(dc, m_fontCaption.m_hObject);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    ::DrawText(dc, m_strTitle, -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    ::SelectObject(dc, old);
}

void CTarnExplorerBar::paintCloseButton(HDC dc)
{
    CRect button = GetCloseButtonRect();
    if (button.IsRectEmpty())
        return;
    // Sunken only while the pointer is over the button: dragging off it with the button held shows
    // it raised, a sign that a release there will not close the bar.
    const bool pressed = m_closePressed && m_closePressedInside;
    // Flat at rest, raised when hot, sunken while pressed.
    if (pressed)
        ::DrawEdge(dc, &button, BDR_SUNKENOUTER, BF_RECT);
    else if (m_closeHot || m_closePressed)
        ::DrawEdge(dc, &button, BDR_RAISEDINNER, BF_RECT);
    CRect glyph = button;
    // A button of side 15 leaves a cross of side 7.
    glyph.DeflateRect(kCloseGlyphInset, kCloseGlyphInset);
    if (pressed)
        glyph.OffsetRect(1, 1);
    HPEN pen = ::CreatePen(PS_SOLID, 2, ::GetSysColor(COLOR_BTNTEXT));
    // The old pen is kept so it can be selected back before DeleteObject, as a pen must not be
    // deleted while a device context still holds it.
    HGDIOBJ old = ::SelectObject(dc, pen);
    ::MoveToEx(dc, glyph.left, glyph.top, nullptr);
    ::LineTo(dc, glyph.right, glyph.bottom);
    ::MoveToEx(dc, glyph.right, glyph.top, nullptr);
    ::LineTo(dc, glyph.left, glyph.bottom);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

void CTarnExplorerBar::paintSplitter(HDC dc)
{
    CRect splitter = GetSplitterRect();
    if (splitter.IsRectEmpty())
        return;
    ::FillRect(dc, &splitter, ::GetSysColorBrush(COLOR_BTNFACE));
    // A raised edge marks the strip as something to grab.
    ::DrawEdge(dc, &splitter, BDR_RAISEDINNER, BF_RECT);
}

// Called on every plain mouse move, so it returns early unless the state changes; otherwise the
// button would be repainted for each move.
void CTarnExplorerBar::setCloseHot(bool hot)
{
    if (m_closeHot == hot)
        return;
    m_closeHot = hot;
    if (hot && !m_hoverWatch)
        m_hoverWatch = std::make_unique<HoverWatch>(m_hWnd, [this] {
            m_closeHot = false;
            m_hoverWatch.reset();
            InvalidateRect(GetCloseButtonRect());
        });
    const CRect button = GetCloseButtonRect();
    InvalidateRect(&button);
}

// --- Mouse and keys ---

void CTarnExplorerBar::OnLButtonDown(UINT flags, CPoint point)
{
    // The button lies inside the caption, so it must be tested first, or a press on it would start
    // a caption drag.
    if (GetCloseButtonRect().PtInRect(point)) {
        m_closePressed = true;
        m_closePressedInside = true;
        SetCapture();
        const CRect button = GetCloseButtonRect();
        InvalidateRect(&button);
        return;
    }
    // Without a frame to dock in there is nothing to drag to, and the press goes on to the base
    // class.
    if (GetCaptionRect().PtInRect(point) && GetSizeSite()) {
        // Only a candidate for a drag so far: a click that never passes the threshold docks
        // nothing and moves no focus.
        m_drag = Drag::pressed;
        m_ptDragStart = point;
        // Kept in screen coordinates, which stay comparable even if the bar itself moves.
        ClientToScreen(&m_ptDragStart);
        SetCapture();
        return;
    }
    CTarnControlBar::OnLButtonDown(flags, point);
}

void CTarnExplorerBar::OnMouseMove(UINT flags, CPoint point)
{
    // While the button is held, moves only switch its look between sunken and raised; hover and
    // splitter handling wait for the release.
    if (m_closePressed) {
        const bool inside = GetCloseButtonRect().PtInRect(point) != FALSE;
        if (inside != m_closePressedInside) {
            m_closePressedInside = inside;
            const CRect button = GetCloseButtonRect();
            InvalidateRect(&button);
        }
        return;
    }
    if (m_drag != Drag::none) {
        CPoint screen = point;
        ClientToScreen(&screen);
        const SIZE threshold{::GetSystemMetrics(SM_CXDRAG), ::GetSystemMetrics(SM_CYDRAG)};
        if (m_drag == Drag::pressed && tarn::DockDragTracker::pastThreshold(m_ptDragStart, screen, threshold))
            beginCaptionDrag();
        // Not an else branch: the move that crosses the threshold also places the drop target,
        // without waiting for another one.
        if (m_drag == Drag::moving)
            trackCaptionDrag(screen);
        return;
    }
    // The button does not light up when a splitter drag carries the pointer across it.
    if (!IsTrackingSplitter())
        setCloseHot(GetCloseButtonRect().PtInRect(point) != FALSE);
    CTarnControlBar::OnMouseMove(flags, point);
}

void CTarnExplorerBar::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_closePressed) {
        // Judged by the release point itself, not by the last move.
        const bool inside = GetCloseButtonRect().PtInRect(point) != FALSE;
        // The state is cleared before the capture goes, because ReleaseCapture sends
        // WM_CAPTURECHANGED at once and OnCaptureChanged would take a press still marked as
        // cancelled.
        m_closePressed = false;
        m_closePressedInside = false;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        Invalidate();
        // The same path as the frame's bar toggle, so its menu check follows.
        if (inside) {
            if (CFrameWnd* frame = GetDockingFrame())
                frame->ShowControlBar(this, FALSE, FALSE);
            else
                ShowWindow(SW_HIDE);
        }
        return;
    }
    if (m_drag != Drag::none) {
        // The release point may differ from the last move, so the target edge is worked out once
        // more before docking.
        if (m_drag == Drag::moving) {
            CPoint screen = point;
            ClientToScreen(&screen);
            trackCaptionDrag(screen);
        }
        endCaptionDrag(m_drag == Drag::moving);
        return;
    }
    CTarnControlBar::OnLButtonUp(flags, point);
}

void CTarnExplorerBar::OnKeyDown(UINT ch, UINT repeat, UINT flags)
{
    // The key reaches the bar because beginCaptionDrag gave it the focus.
    if (ch == VK_ESCAPE && m_drag != Drag::none) {
        endCaptionDrag(false);
        return;
    }
    CTarnControlBar::OnKeyDown(ch, repeat, flags);
}

// Also reached through the bar's own ReleaseCapture calls. Those come after the state is cleared,
// so neither branch runs then.
void CTarnExplorerBar::OnCaptureChanged(CWnd* wnd)
{
    // Someone else took the capture: whatever was under way is cancelled.
    if (m_drag != Drag::none)
        endCaptionDrag(false);
    if (m_closePressed) {
        m_closePressed = false;
        Invalidate();
    }
    CTarnControlBar::OnCaptureChanged(wnd);
}

// --- Drag to dock ---

void CTarnExplorerBar::beginCaptionDrag()
{
    m_drag = Drag::moving;
    // No edge is chosen until trackCaptionDrag finds one, so a drag that finds none docks nowhere.
    m_dropAlignment = 0;
    CTarnFrameWnd* frame = GetSizeSite();
    m_dropTarget = std::make_unique<DropTarget>(frame ? frame->m_hWnd : nullptr);
    // Keys come to the bar while it drags, so Esc can cancel.
    m_hWndFocusBeforeDrag = ::GetFocus();
    ::SetFocus(m_hWnd);
}

// Finds the edge under the pointer, keeps it in m_dropAlignment for the release and shows the
// rectangle the bar would take there. The frame supplies the allowed edges and extents, the same
// ones DockSizeBarAt uses.
void CTarnExplorerBar::trackCaptionDrag(CPoint screenPoint)
{
    CTarnFrameWnd* frame = GetSizeSite();
    if (!frame || !m_dropTarget)
        return;
    const int key = frame->GetDockKey(this);
    const DWORD allowed = frame->GetAllowedEdges(this);
    // Indexed by the DockEdge value; the bar may have a different extent on each edge.
    std::array<int, tarn::kDockEdgeCount> extents{};
    for (tarn::DockEdge edge : {tarn::DockEdge::left, tarn::DockEdge::top, tarn::DockEdge::right, tarn::DockEdge::bottom})
        extents[int(edge)] = frame->GetExtentForEdge(this, edge);
    const tarn::DockDragTracker tracker(frame->GetDockLayout(), frame->GetDockSpace(), key, allowed, extents);
    // The dock space is in the frame's client coordinates, so the pointer is converted to them,
    // and the resulting rectangle back to screen coordinates for the top-level drop target.
    CPoint client = screenPoint;
    frame->ScreenToClient(&client);
    const std::optional<tarn::DockEdge> edge = tracker.edgeAt(client);
    // Forgetting the previous edge matters here: otherwise a release away from any edge would dock
    // to the last one shown.
    if (!edge) {
        m_dropAlignment = 0;
        m_dropTarget->hide();
        return;
    }
    m_dropAlignment = tarn::alignmentOfEdge(*edge);
    CRect target = tracker.dropRect(*edge);
    frame->ClientToScreen(&target);
    m_dropTarget->showAt(target);
}

// The single exit for a caption drag, whether released, cancelled by Esc or cut off by loss of the
// capture.
void CTarnExplorerBar::endCaptionDrag(bool dock)
{
    // Copied first, because the members are reset before the docking that needs the value.
    const DWORD alignment = m_dropAlignment;
    const bool wasMoving = m_drag == Drag::moving;
    // Must precede ReleaseCapture, whose WM_CAPTURECHANGED would otherwise bring OnCaptureChanged
    // back into this method.
    m_drag = Drag::none;
    m_dropAlignment = 0;
    m_dropTarget.reset();
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    // Only a moving drag took the focus, so only then is it given back, and only if that window
    // still exists.
    if (wasMoving) {
        HWND focus = m_hWndFocusBeforeDrag;
        m_hWndFocusBeforeDrag = nullptr;
        if (::IsWindow(focus))
            ::SetFocus(focus);
    }
    // Docking comes last, with the drag state reset and the drop target gone, since it lays out
    // the whole frame.
    if (dock && alignment)
        if (CTarnFrameWnd* frame = GetSizeSite())
            frame->DockSizeBarAt(this, alignment);
}

LRESULT CTarnExplorerBar::OnGetAccessibleInfo(WPARAM, LPARAM lParam)
{
    // The message carries a pointer to the sender's structure, which is filled in place; the part
    // rectangles are in client coordinates.
    auto& info = *reinterpret_cast<win::AccessibleInfo*>(lParam);
    info.self.role = win::AccessibleRole::Pane;
    info.self.name = m_strTitle.GetString();
    win::AccessibleElement caption;
    caption.role = win::AccessibleRole::TitleBar;
    caption.name = m_strTitle.GetString();
    caption.rect = GetCaptionRect();
    info.parts.push_back(caption);
    win::AccessibleElement close;
    close.role = win::AccessibleRole::PushButton;
    close.name = "Close";
    close.rect = GetCloseButtonRect();
    if (m_closeHot)
        close.state |= win::AccessibleState::HotTracked;
    // The same test paintCloseButton uses for the sunken look, so the reported state matches the
    // picture.
    if (m_closePressed && m_closePressedInside)
        close.state |= win::AccessibleState::Pressed;
    info.parts.push_back(close);
    return 0;
}
