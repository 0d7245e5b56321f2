/*
 * Runs a window's paint messages against a QPainter supplied by the caller. paintWindow pushes a
 * context for the window, and the handlers it calls find that context through contextFor, so
 * BeginPaint, GetDC, GetWindowDC and paintStandardFrame all draw on the same painter. With no
 * context, the DC functions hand out measuring DCs instead. BeginPaint saves the painter's state
 * and EndPaint restores it, so the two must pair up within one paint. Invalidation is left to the
 * Qt widgets, which get client rectangles shifted into host coordinates.
 */
#include "win/Paint.h"

#include "win/DeviceContext.h"
#include "win/GdiObjects.h"
#include "win/HostWidget.h"
#include "win/Win32.h"
#include "win/WinGdi.h"
#include "win/Window.h"

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <vector>

namespace win {
namespace {

// The painter is borrowed from paintWindow's caller, so an entry is good only while that
// paintWindow call runs.
struct PaintContext {
    HWND hwnd;
    QPainter* painter;
    QRect update;  // in window coordinates
};

// A handler can repaint another window in the middle of a paint, so the contexts nest.
std::vector<PaintContext>& paintStack()
{
    static std::vector<PaintContext> stack;
    return stack;
}

// Searches from the innermost paint outwards. The result points into the vector, and a nested
// paintWindow may move its elements, so look it up again after sending messages instead of keeping
// it.
const PaintContext* contextFor(HWND hwnd)
{
    auto& stack = paintStack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (it->hwnd == hwnd)
            return &*it;
    return nullptr;
}

// The client rectangle is relative to the window's corner, so it is compared with the window's
// width and height, not with rect's own right and bottom.
bool hasNonClientArea(const Window& w)
{
    return w.client.left > 0 || w.client.top > 0 || w.client.right < w.rect.right - w.rect.left
        || w.client.bottom < w.rect.bottom - w.rect.top;
}

// A sunken or raised edge, one pixel wide, as the classic 3-D look draws it.
void drawEdgeLine(QPainter& p, QRect r, const QColor& topLeft, const QColor& bottomRight)
{
    p.setPen(topLeft);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    // Drawn second, so the top-right and bottom-left corner pixels take this colour.
    p.setPen(bottomRight);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

}  // namespace

// Growing an empty rectangle by the frame moves its left edge to minus the border width, so a left
// of -2 gives 2.
int standardFrameWidth(DWORD style, DWORD exStyle, bool child)
{
    RECT r{0, 0, 0, 0};
    AdjustWindowRectEx(&r, style | (child ? WS_CHILD : 0), FALSE, exStyle);
    return -r.left;
}

void paintWindow(Window& w, QPainter& painter, const QRect& updateRect)
{
    // The handle is copied because a handler may destroy the window, after which w must not be
    // touched; the lookup after WM_NCPAINT checks for that.
    HWND hwnd = w.handle;
    paintStack().push_back(PaintContext{hwnd, &painter, updateRect});
    if (hasNonClientArea(w))
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
    Window* again = windowObject(hwnd);
    if (again && !again->native)
        SendMessage(hwnd, WM_PAINT, 0, 0);
    paintStack().pop_back();
}

COLORREF windowPixel(HWND hwnd, QPoint at)
{
    Window* w = windowObject(hwnd);
    if (!w || !w->host || !paintStack().empty())
        return CLR_INVALID;
    if (!QRect(0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top).contains(at))
        return CLR_INVALID;
    // The widget is rendered afresh for this one pixel, which runs paint handlers, so don't count
    // on w afterwards.
    QImage pixel = w->host->grab(QRect(at, QSize(1, 1))).toImage();
    if (pixel.isNull())
        return CLR_INVALID;
    return colorRef(pixel.pixelColor(0, 0));
}

// Works from the outside in: each border is drawn and then taken off r, so the next one lands
// inside it. A child with WS_BORDER and WS_EX_CLIENTEDGE uses 1 + 2 = 3 pixels on each side.
void paintStandardFrame(HWND hwnd)
{
    Window* w = windowObject(hwnd);
    const PaintContext* ctx = contextFor(hwnd);
    if (!w || !ctx)
        return;
    QPainter& p = *ctx->painter;
    p.save();
    const QPalette& pal = w->host->palette();
    QRect r(0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top);
    bool child = (w->style & (WS_CHILD | WS_POPUP)) == WS_CHILD;
    auto shrink = [&r] { r.adjust(1, 1, -1, -1); };
    if (child && (w->style & (WS_THICKFRAME | WS_DLGFRAME))) {
        int n = (w->style & WS_THICKFRAME) ? 4 : 3;
        drawEdgeLine(p, r.adjusted(0, 0, -1, -1), pal.color(QPalette::Midlight), pal.color(QPalette::Shadow));
        shrink();
        drawEdgeLine(p, r.adjusted(0, 0, -1, -1), pal.color(QPalette::Light), pal.color(QPalette::Dark));
        shrink();
        for (int i = 2; i < n; ++i) {
            drawEdgeLine(p, r.adjusted(0, 0, -1, -1), pal.color(QPalette::Button), pal.color(QPalette::Button));
            shrink();
        }
    } else if (child && (w->style & WS_BORDER)) {
        drawEdgeLine(p, r.adjusted(0, 0, -1, -1), pal.color(QPalette::Shadow), pal.color(QPalette::Shadow));
        // WS_CAPTION is made of two bits, one of them WS_BORDER, so only the comparison with the
        // full value recognises a caption.
        shrink();
    } else if (!child && (w->style & WS_POPUP) && (w->style & WS_CAPTION) != WS_CAPTION && (w->style & WS_BORDER)) {
        drawEdgeLine(p, r.adjusted(0, 0, -1, -1), pal.color(QPalette::Shadow), pal.color(QPalette::Shadow));
        shrink();
    }
    if ((w->exStyle & WS_EX_DLGMODALFRAME) && child) {
        drawEdgeLine(p, r.adjusted(0, 0, -1, -1), pal.color(QPalette::Midlight), pal.color(QPalette::Shadow));
        shrink();
        drawEdgeLine(p, r.adjusted(0, 0, -1, -1), pal.color(QPalette::Light), pal.color(QPalette::Dark));
        shrink();
    }
    if (w->exStyle & WS_EX_CLIENTEDGE) {
        drawEdgeLine(p, r.adjusted(0, 0, -1, -1), pal.color(QPalette::Dark), pal.color(QPalette::Light));
        shrink();
        drawEdgeLine(p, r.adjusted(0, 0, -1, -1), pal.color(QPalette::Shadow), pal.color(QPalette::Midlight));
        shrink();
    }
    if (w->exStyle & WS_EX_STATICEDGE) {
        drawEdgeLine(p, r.adjusted(0, 0, -1, -1), pal.color(QPalette::Dark), pal.color(QPalette::Light));
        shrink();
    }
    // Whatever lies between the borders and the client area (a control
    // bar's own margins) takes the button face colour.
    QRegion rest(r);
    rest -= QRect(w->client.left, w->client.top, w->client.right - w->client.left, w->client.bottom - w->client.top);
    // With a menu strip the fill is dropped, so it cannot cover the strip.
    if (w->menuStrip)
        rest = QRegion();
    for (const QRect& part : rest)
        p.fillRect(part, pal.color(QPalette::Button));
    p.restore();
}

}  // namespace win

using win::Window;
using win::windowObject;

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint)
{
    Window* w = windowObject(hwnd);
    if (!w || !paint)
        return nullptr;
    *paint = PAINTSTRUCT{};
    const win::PaintContext* ctx = win::contextFor(hwnd);
    if (!ctx) {
        // Outside a paint there is nothing to draw on; rcPaint stays empty and no WM_ERASEBKGND is
        // sent.
        paint->hdc = win::createMeasuringDC();
        return paint->hdc;
    }
    QRect client(w->client.left, w->client.top, w->client.right - w->client.left, w->client.bottom - w->client.top);
    // The update area is cut to the client area and moved to client coordinates: a client at (2,
    // 2) and an update of 20 by 20 at (0, 0) give 18 by 18 at (0, 0).
    QRect update = ctx->update.intersected(client).translated(-client.topLeft());
    ctx->painter->save();
    ctx->painter->setClipRect(client);
    paint->hdc = win::createPainterDC(ctx->painter, client.topLeft());
    paint->rcPaint = RECT{update.left(), update.top(), update.left() + update.width(), update.top() + update.height()};
    // A handler that erased the background returns non-zero, which leaves fErase FALSE; zero tells
    // the caller to erase it.
    paint->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) == 0;
    return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint)
{
    if (!paint)
        return FALSE;
    // Undoes the save and clip from BeginPaint, which happened only if there was a context then
    // too.
    const win::PaintContext* ctx = win::contextFor(hwnd);
    win::destroyDC(paint->hdc);
    if (ctx)
        ctx->painter->restore();
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, LPCRECT rect, BOOL)
{
    Window* w = windowObject(hwnd);
    if (!w || !w->host)
        return FALSE;
    if (!rect) {
        w->host->update();
        if (w->native)
            w->native->update();
        return TRUE;
    }
    // Callers pass client coordinates, while the host widget covers the whole window, hence the
    // added client origin. The update is only queued; painting follows later.
    w->host->update(QRect(rect->left + w->client.left, rect->top + w->client.top, rect->right - rect->left,
                          rect->bottom - rect->top));
    if (w->native)
        w->native->update();
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, LPCRECT) { return IsWindow(hwnd); }

BOOL RedrawWindow(HWND hwnd, LPCRECT rect, HRGN, UINT flags)
{
    Window* w = windowObject(hwnd);
    if (!w || !w->host)
        return FALSE;
    // The frame lies outside what a client rectangle can name, so RDW_FRAME invalidates the whole
    // window.
    if (flags & (RDW_INVALIDATE | RDW_FRAME))
        InvalidateRect(hwnd, (flags & RDW_FRAME) ? nullptr : rect, flags & RDW_ERASE);
    // repaint() paints before it returns, so the window's handlers run inside this call.
    if (flags & RDW_UPDATENOW)
        w->host->repaint();
    return TRUE;
}

// Qt keeps the pending update region to itself; callers see none and
// repaint what they need when the paint event comes.
BOOL GetUpdateRect(HWND, LPRECT rect, BOOL)
{
    if (rect)
        SetRectEmpty(rect);
    return FALSE;
}

BOOL UpdateWindow(HWND hwnd)
{
    Window* w = windowObject(hwnd);
    if (!w || !w->host)
        return FALSE;
    if (w->host->isVisible())
        w->host->repaint();
    return TRUE;
}

// Outside painting, drawing on a window's DC goes nowhere, but reading
// its pixels reads what the window shows.
HDC GetDC(HWND hwnd)
{
    Window* w = windowObject(hwnd);
    const win::PaintContext* ctx = w ? win::contextFor(hwnd) : nullptr;
    if (ctx)
        return win::createPainterDC(ctx->painter, QPoint(w->client.left, w->client.top));
    HDC dc = win::createMeasuringDC();
    if (w)
        win::deviceContext(dc)->setSourceWindow(hwnd, QPoint(w->client.left, w->client.top));
    return dc;
}

// The origin is the window's corner, not the client's, so the frame can be drawn or read as well.
HDC GetWindowDC(HWND hwnd)
{
    const win::PaintContext* ctx = IsWindow(hwnd) ? win::contextFor(hwnd) : nullptr;
    if (ctx)
        return win::createPainterDC(ctx->painter, QPoint(0, 0));
    HDC dc = win::createMeasuringDC();
    if (IsWindow(hwnd))
        win::deviceContext(dc)->setSourceWindow(hwnd, QPoint(0, 0));
    return dc;
}

// GetDC and GetWindowDC create a new DC on each call, so each one needs its own release here.
int ReleaseDC(HWND, HDC dc)
{
    win::destroyDC(dc);
    return 1;
}
