// Window geometry: the window rectangle is the truth; the client area comes
// from WM_NCCALCSIZE; the host widget, menu strip, native widget and child
// widgets are placed to match.
#include "win/HostWidget.h"
#include "win/MenuStrip.h"
#include "win/Win32.h"
#include "win/Window.h"
#include "win/WindowHost.h"

#include <QApplication>

#include <algorithm>
#include <memory>
#include <vector>

namespace win {
namespace {

// These two bits are added only to the flags sent with WM_WINDOWPOSCHANGED, where they tell the
// handler that the client area kept its size or its position.
constexpr UINT SWP_NOCLIENTSIZE = 0x0800;
constexpr UINT SWP_NOCLIENTMOVE = 0x1000;

// WS_POPUP wins: a window with both bits set counts as top-level, so its rectangle is read as
// screen coordinates.
bool isChild(const Window& w) { return (w.style & (WS_CHILD | WS_POPUP)) == WS_CHILD; }
int width(const RECT& r) { return r.right - r.left; }
int height(const RECT& r) { return r.bottom - r.top; }

// Where a child's host widget sits inside its parent's host widget.
QPoint offsetInParentHost(const Window& w)
{
    // A top-level rectangle is in screen coordinates, a child's in its parent's client
    // coordinates. The parent's host covers its whole window rectangle, so the client offset has
    // to be added: a child at (10, 5) in a parent whose client area starts at (2, 22) goes to (12,
    // 27).
    if (!isChild(w))
        return QPoint(w.rect.left, w.rect.top);
    const Window* parent = windowObject(w.parent);
    QPoint origin = parent ? QPoint(parent->client.left, parent->client.top) : QPoint();
    return origin + QPoint(w.rect.left, w.rect.top);
}

void placeHost(Window& w)
{
    if (!w.host)
        return;
    // Qt may deliver the move and resize events during these calls. The flag stops a top-level
    // host from taking them for the window manager's doing and calling SetWindowPos again, so it
    // must stay set until setGeometry has returned.
    w.host->setApplyingGeometry(true);
    QPoint pos = offsetInParentHost(w);
    // A top-level window without a sizing border keeps the size the
    // program gives it: the window manager offers the user no resizing.
    if (!isChild(w) && !(w.style & WS_THICKFRAME) && w.host->isWindow())
        w.host->setFixedSize(std::max(0, width(w.rect)), std::max(0, height(w.rect)));
    w.host->setGeometry(pos.x(), pos.y(), std::max(0, width(w.rect)), std::max(0, height(w.rect)));
    w.host->setApplyingGeometry(false);
}

// Moves a child within its parent's list, whose front is the topmost window, and restacks the host
// widget to match. Top-level windows have no such list and are left as they are.
void reorder(Window& w, HWND insertAfter)
{
    std::vector<HWND>* siblings = nullptr;
    if (isChild(w)) {
        if (Window* parent = windowObject(w.parent))
            siblings = &parent->children;
    }
    if (!siblings)
        return;
    auto& list = *siblings;
    // The handle is taken out before the new place is looked up, so it never appears twice and the
    // iterator stays valid. With A, B, C and C going after A, the list becomes A, B and then A, C,
    // B.
    list.erase(std::remove(list.begin(), list.end(), w.handle), list.end());
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        list.insert(list.begin(), w.handle);
        if (w.host)
            w.host->raise();
    } else if (insertAfter == HWND_BOTTOM) {
        list.push_back(w.handle);
        if (w.host)
            w.host->lower();
    } else {
        // An insertAfter that is not among the siblings puts the window at the bottom of the list.
        auto it = std::find(list.begin(), list.end(), insertAfter);
        list.insert(it == list.end() ? list.end() : it + 1, w.handle);
        if (Window* after = windowObject(insertAfter); after && after->host && w.host)
            w.host->stackUnder(after->host);
    }
}

}  // namespace

// The window manager may place a top-level window without telling the
// widget through a move event (Qt's offscreen platform adds a frame offset
// when it first shows one); its position is read back from the widget.
void syncTopLevelPosition(const Window& w)
{
    if (isChild(w) || !w.host || !w.host->isVisible())
        return;
    // For a top-level widget geometry() leaves out the window manager's frame, just as the window
    // rectangle does, so the two can be compared directly.
    QPoint pos = w.host->geometry().topLeft();
    if (pos.x() == w.rect.left && pos.y() == w.rect.top)
        return;
    Window& mutableWindow = const_cast<Window&>(w);
    // Both corners move by the same amount, so the size is kept. The client area is stored
    // relative to the window rectangle and needs no change.
    OffsetRect(&mutableWindow.rect, pos.x() - w.rect.left, pos.y() - w.rect.top);
}

// Adds up client offsets from the window to its top-level ancestor. A child at (10, 5) with a
// client offset of (1, 1), in a parent whose client area starts at (100, 200) on screen, gives
// (111, 206).
POINT clientOriginOnScreen(const Window& w)
{
    // Does nothing for a child; the recursion reaches the top-level window and refreshes its
    // position there.
    syncTopLevelPosition(w);
    POINT origin{w.rect.left + w.client.left, w.rect.top + w.client.top};
    if (isChild(w)) {
        if (const Window* parent = windowObject(w.parent)) {
            POINT p = clientOriginOnScreen(*parent);
            origin.x += p.x;
            origin.y += p.y;
        }
    }
    return origin;
}

void placeWidgets(Window& w)
{
    placeHost(w);
    if (w.menuStrip) {
        // The strip sits directly above the client area, in the space WM_NCCALCSIZE left there.
        // With a client top of 20 and a strip 20 high it starts at 0.
        int stripHeight = w.menuStrip->heightForWidth(width(w.client));
        w.menuStrip->widget()->setGeometry(w.client.left, w.client.top - stripHeight, width(w.client), stripHeight);
    }
    if (w.native)
        w.native->setGeometry(w.client.left, w.client.top, std::max(0, width(w.client)), std::max(0, height(w.client)));
    // The children's hosts depend on this window's client offset, so they are placed again.
    // Grandchildren are positioned inside the child's own host and move along with it.
    for (HWND child : w.children)
        if (Window* c = windowObject(child))
            placeHost(*c);
}

// Asks the window for its client area, stores the answer and places the widgets. The handler can
// destroy the window, so callers must look the handle up again afterwards.
void applyGeometry(Window& w)
{
    HWND hwnd = w.handle;
    NCCALCSIZE_PARAMS params{};
    params.rgrc[0] = w.rect;
    // With FALSE the message's lParam points to a single RECT. The first rectangle lies at the
    // start of the structure, so the same address serves; it goes in as the window rectangle and
    // comes back as the client area.
    SendMessage(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&params));
    Window* again = windowObject(hwnd);
    if (!again)
        return;
    RECT c = params.rgrc[0];
    // A window smaller than its borders would give an inverted rectangle; it becomes an empty one
    // instead.
    c.right = std::max(c.left, c.right);
    c.bottom = std::max(c.top, c.bottom);
    // The client area is kept relative to the window's corner: a window at (100, 50) whose client
    // area starts at (102, 72) stores (2, 22).
    again->client = RECT{c.left - again->rect.left, c.top - again->rect.top, c.right - again->rect.left,
                         c.bottom - again->rect.top};
    placeWidgets(*again);
}

}  // namespace win

using win::Window;
using win::windowObject;

BOOL GetWindowRect(HWND hwnd, LPRECT rect)
{
    Window* w = windowObject(hwnd);
    if (!w || !rect)
        return FALSE;
    win::syncTopLevelPosition(*w);
    // A child's position is relative to its parent's client area, so the parent's client origin on
    // screen is added.
    POINT origin{w->rect.left, w->rect.top};
    if (win::isChild(*w))
        if (Window* parent = windowObject(w->parent))
            origin = POINT{origin.x + win::clientOriginOnScreen(*parent).x, origin.y + win::clientOriginOnScreen(*parent).y};
    *rect = RECT{origin.x, origin.y, origin.x + win::width(w->rect), origin.y + win::height(w->rect)};
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect)
{
    Window* w = windowObject(hwnd);
    if (!w || !rect)
        return FALSE;
    *rect = RECT{0, 0, win::width(w->client), win::height(w->client)};
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    Window* w = windowObject(hwnd);
    if (!w)
        return FALSE;
    WINDOWPOS pos{hwnd, insertAfter, x, y, std::max(0, cx), std::max(0, cy), flags};
    // With SWP_NOMOVE or SWP_NOSIZE the caller's numbers are replaced by the current ones, so the
    // handler below sees the geometry that would really result.
    if (flags & SWP_NOMOVE) {
        pos.x = w->rect.left;
        pos.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        pos.cx = win::width(w->rect);
        pos.cy = win::height(w->rect);
    }
    // The handler may change the position and size in pos, and the new rectangle is built from
    // them. It may also destroy the window, hence the new lookup here and after each later step
    // that can run window code.
    SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (!(w = windowObject(hwnd)))
        return FALSE;
    RECT oldRect = w->rect;
    RECT oldClient = w->client;
    // The size is clamped a second time because the handler may have written a negative one.
    w->rect = RECT{pos.x, pos.y, pos.x + std::max(0, pos.cx), pos.y + std::max(0, pos.cy)};
    // A plain move leaves the client offset as it was, so WM_NCCALCSIZE is sent only for a new
    // size or on SWP_FRAMECHANGED.
    bool sized = win::width(oldRect) != win::width(w->rect) || win::height(oldRect) != win::height(w->rect);
    if (sized || (flags & SWP_FRAMECHANGED))
        win::applyGeometry(*w);
    else
        win::placeWidgets(*w);
    if (!(w = windowObject(hwnd)))
        return FALSE;
    if (!(flags & SWP_NOZORDER))
        win::reorder(*w, insertAfter);
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    else if (flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    if (!(w = windowObject(hwnd)))
        return FALSE;
    pos.flags = flags;
    if (win::width(oldClient) == win::width(w->client) && win::height(oldClient) == win::height(w->client))
        pos.flags |= win::SWP_NOCLIENTSIZE;
    // Compares the client corner, not the window corner: a left edge going from 100 to 101 while
    // the client offset goes from 2 to 1 leaves the client area at 102.
    if (oldRect.left + oldClient.left == w->rect.left + w->client.left
        && oldRect.top + oldClient.top == w->rect.top + w->client.top)
        pos.flags |= win::SWP_NOCLIENTMOVE;
    // The message reports the rectangle as it stands now, since the handlers run above may have
    // moved or sized the window again.
    pos.x = w->rect.left;
    pos.y = w->rect.top;
    pos.cx = win::width(w->rect);
    pos.cy = win::height(w->rect);
    SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    // The null insertAfter passed below equals HWND_TOP; SWP_NOZORDER keeps it from raising the
    // window.
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW);
    return SetWindowPos(hwnd, nullptr, x, y, width, height, flags);
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point)
{
    Window* w = windowObject(hwnd);
    if (!w || !point)
        return FALSE;
    POINT origin = win::clientOriginOnScreen(*w);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point)
{
    Window* w = windowObject(hwnd);
    if (!w || !point)
        return FALSE;
    POINT origin = win::clientOriginOnScreen(*w);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    // A null handle stands for the screen, whose origin is (0, 0). A stale handle returns 0 before
    // any point is touched.
    POINT fromOrigin{0, 0}, toOrigin{0, 0};
    if (from) {
        Window* w = windowObject(from);
        if (!w)
            return 0;
        fromOrigin = win::clientOriginOnScreen(*w);
    }
    if (to) {
        Window* w = windowObject(to);
        if (!w)
            return 0;
        toOrigin = win::clientOriginOnScreen(*w);
    }
    // One shift serves all points. From a client origin of (100, 50) to one of (30, 20) it is (70,
    // 30), so (5, 5) becomes (75, 35).
    int dx = fromOrigin.x - toOrigin.x;
    int dy = fromOrigin.y - toOrigin.y;
    for (UINT i = 0; i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // The shift is returned as two signed 16-bit halves, x in the low word. Two windows with the
    // same origin also give 0, so 0 alone does not mean failure.
    return MAKELONG(WORD(SHORT(dx)), WORD(SHORT(dy)));
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD exStyle)
{
    if (!rect)
        return FALSE;
    // Only borders we draw ourselves count; a top-level window's caption and
    // frame belong to the window manager and lie outside the window rectangle.
    int inset = 0;
    // Only the widest of a child's border styles counts, while the extended edges below are added
    // on top. A child with WS_BORDER and WS_EX_CLIENTEDGE gets 1 + 2 = 3 on each side, so a 100 x
    // 20 client area needs 106 x 26.
    if (style & WS_CHILD) {
        if (style & WS_THICKFRAME)
            inset += 4;
        else if (style & WS_DLGFRAME)
            inset += 3;
        else if (style & WS_BORDER)
            inset += 1;
    } else if ((style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION && (style & WS_BORDER)) {
        inset += 1;
    }
    if (exStyle & WS_EX_CLIENTEDGE)
        inset += 2;
    if (exStyle & WS_EX_STATICEDGE)
        inset += 1;
    if ((exStyle & WS_EX_DLGMODALFRAME) && (style & WS_CHILD))
        inset += 2;
    InflateRect(rect, inset, inset);
    return TRUE;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement)
{
    Window* w = windowObject(hwnd);
    if (!w || !placement)
        return FALSE;
    placement->flags = 0;
    placement->showCmd = IsIconic(hwnd) ? SW_SHOWMINIMIZED : IsZoomed(hwnd) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    placement->ptMinPosition = POINT{-1, -1};
    placement->ptMaxPosition = POINT{-1, -1};
    placement->rcNormalPosition = w->rect;
    if (w->host && w->host->isWindow()) {
        // For a maximised or minimised top-level window this is the geometry it returns to. The
        // right and bottom edges are computed from the size because QRect::right() is one less
        // than a RECT's right edge.
        QRect normal = w->host->normalGeometry();
        if (normal.isValid())
            placement->rcNormalPosition = RECT{normal.left(), normal.top(), normal.left() + normal.width(), normal.top() + normal.height()};
    }
    return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement)
{
    if (!IsWindow(hwnd) || !placement)
        return FALSE;
    const RECT& r = placement->rcNormalPosition;
    // The normal rectangle is set before the show command, so that a window shown maximised has it
    // to return to.
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(hwnd, int(placement->showCmd));
    return TRUE;
}

HWND ChildWindowFromPoint(HWND parent, POINT point)
{
    Window* w = windowObject(parent);
    if (!w)
        return nullptr;
    RECT client;
    GetClientRect(parent, &client);
    if (!PtInRect(&client, point))
        return nullptr;
    // The list runs from the topmost child down, so the first hit wins where children overlap.
    // Hidden children count here too, unlike in WindowFromPoint.
    for (HWND child : w->children)
        if (Window* c = windowObject(child); c && PtInRect(&c->rect, point))
            return child;
    return parent;
}

HWND WindowFromPoint(POINT point)
{
    HWND hwnd = win::windowFromWidget(QApplication::widgetAt(point.x, point.y));
    // Descend to the deepest visible child under the point.
    while (hwnd) {
        Window* w = windowObject(hwnd);
        POINT local = point;
        // The point is converted afresh from screen coordinates at each level, because child
        // rectangles are relative to that level's client area.
        ScreenToClient(hwnd, &local);
        HWND deeper = nullptr;
        for (HWND child : w->children)
            if (Window* c = windowObject(child); c && (c->style & WS_VISIBLE) && PtInRect(&c->rect, local)) {
                deeper = child;
                break;
            }
        if (!deeper)
            break;
        hwnd = deeper;
    }
    return hwnd;
}

namespace {

struct DeferredPositions {
    std::vector<WINDOWPOS> entries;
};

}  // namespace

HDWP BeginDeferWindowPos(int count)
{
    // The handle is this heap object; EndDeferWindowPos takes it back and frees it.
    auto* info = new DeferredPositions;
    // The count only reserves room and more entries may follow. A negative one is clamped, as it
    // would turn into a huge size.
    info->entries.reserve(std::size_t(std::max(0, count)));
    return info;
}

HDWP DeferWindowPos(HDWP info, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    if (!info)
        return nullptr;
    // The request is only recorded; the window handle is first looked up when the batch is
    // applied.
    static_cast<DeferredPositions*>(info)->entries.push_back(WINDOWPOS{hwnd, insertAfter, x, y, cx, cy, flags});
    return info;
}

BOOL EndDeferWindowPos(HDWP info)
{
    // Owns the batch from here on, so the handle is dead once this function returns.
    std::unique_ptr<DeferredPositions> positions(static_cast<DeferredPositions*>(info));
    if (!positions)
        return FALSE;
    // Entries are applied one by one in the order they were added, which matters when one names
    // another as its insertAfter. An entry whose window is gone fails alone, and the rest still go
    // ahead.
    for (const WINDOWPOS& p : positions->entries)
        SetWindowPos(p.hwnd, p.hwndInsertAfter, p.x, p.y, p.cx, p.cy, p.flags);
    return TRUE;
}
