// Shapes: rectangles, lines, edges, focus rectangles, frame controls and
// single pixels, drawn with the DC's pen and brush. Geometry follows the
// classic rules: right and bottom edges are exclusive, a line leaves out
// its last pixel.
#include "win/DeviceContext.h"
#include "win/GdiObjects.h"
#include "win/Paint.h"
#include "win/Win32.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>

namespace win {
namespace {

// QRect built from two points includes its bottom-right pixel, so the exclusive right and bottom
// each lose one: {10, 20, 30, 25} becomes (10,20) to (29,24), 20 wide and 5 high.
QRect toQRect(const RECT& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

QColor sysColor(int index) { return qColor(GetSysColor(index)); }

// Qt's raster engine leaves out the last pixel of a one-pixel line, as the
// classic API does; wider lines are drawn whole.
void drawSegment(QPainter& p, QPoint from, QPoint to)
{
    // A segment whose ends coincide draws nothing, in keeping with a line that leaves out its last
    // pixel.
    if (from != to)
        p.drawLine(from, to);
}

// Shared by LineTo and Polyline. False means only that dc has no DeviceContext; when there is
// nothing to paint on, the call still counts as a success.
bool strokeLines(HDC dc, const QPoint* points, int count)
{
    DeviceContext* d = deviceContext(dc);
    if (!d)
        return false;
    DcPainter p(*d);
    if (!p)
        return true;
    p->setPen(qPen(d->state().pen));
    // Each segment is drawn by itself. With a one-pixel pen the end pixel that one segment leaves
    // out is the first pixel of the next, so only the end of the whole run stays unpainted.
    for (int i = 1; i < count; ++i)
        drawSegment(*p, points[i - 1], points[i]);
    return true;
}

// The colours of one edge layer: top-left and bottom-right.
struct EdgeLayer {
    QColor topLeft;
    QColor bottomRight;
};

// BF_MONO is tested before BF_FLAT, and both hide raised or sunken. DrawEdge calls this only when
// edge has an outer bit, so falling through to the last return means sunken.
EdgeLayer outerLayer(UINT edge, UINT flags)
{
    if (flags & BF_MONO)
        return {sysColor(COLOR_WINDOWFRAME), sysColor(COLOR_WINDOWFRAME)};
    if (flags & BF_FLAT)
        return {sysColor(COLOR_BTNSHADOW), sysColor(COLOR_BTNSHADOW)};
    bool soft = flags & BF_SOFT;
    if (edge & BDR_RAISEDOUTER)
        return {sysColor(soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT), sysColor(COLOR_3DDKSHADOW)};
    return {sysColor(soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW), sysColor(COLOR_BTNHIGHLIGHT)};
}

// Same order of tests as outerLayer. BF_SOFT swaps the two shades between the layers: a raised
// edge normally has 3DLIGHT outside and BTNHIGHLIGHT inside at its top left, and a soft one has
// them the other way round.
EdgeLayer innerLayer(UINT edge, UINT flags)
{
    if (flags & BF_MONO)
        return {sysColor(COLOR_WINDOW), sysColor(COLOR_WINDOW)};
    if (flags & BF_FLAT)
        return {sysColor(COLOR_BTNFACE), sysColor(COLOR_BTNFACE)};
    bool soft = flags & BF_SOFT;
    if (edge & BDR_RAISEDINNER)
        return {sysColor(soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT), sysColor(COLOR_BTNSHADOW)};
    return {sysColor(soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW), sysColor(COLOR_3DLIGHT)};
}

// Draws one 1-pixel layer on the sides in flags and shrinks r past it.
// Top and left go first; bottom and right take the corners they share.
void drawLayer(QPainter* p, RECT& r, const EdgeLayer& layer, UINT flags)
{
    // An empty r is neither painted nor shrunk. A rectangle one pixel wide gets there after its
    // first layer, since left and right then cross, and the second layer stops here.
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    // p may be null when there is no surface to paint on; the shrinking below still runs, so that
    // DrawEdge can report the adjusted rectangle.
    if (p) {
        if (flags & BF_LEFT)
            p->fillRect(QRect(r.left, r.top, 1, r.bottom - r.top), layer.topLeft);
        if (flags & BF_TOP)
            p->fillRect(QRect(r.left, r.top, r.right - r.left, 1), layer.topLeft);
        if (flags & BF_RIGHT)
            p->fillRect(QRect(r.right - 1, r.top, 1, r.bottom - r.top), layer.bottomRight);
        if (flags & BF_BOTTOM)
            p->fillRect(QRect(r.left, r.bottom - 1, r.right - r.left, 1), layer.bottomRight);
    }
    // Only the sides named in flags move. Two layers with BF_RECT turn {0, 0, 20, 10} into {2, 2,
    // 18, 8}.
    if (flags & BF_LEFT)
        ++r.left;
    if (flags & BF_TOP)
        ++r.top;
    if (flags & BF_RIGHT)
        --r.right;
    if (flags & BF_BOTTOM)
        --r.bottom;
}

// The triangle is sized by the shorter side of box and centred in it. A 13 by 13 box gives size 4,
// so the base runs 4 pixels to either side of the centre and base and tip lie 2 pixels before and
// behind it. The minimum size of 2 keeps it visible in tiny boxes.
void drawGlyphTriangle(QPainter& p, const QRect& box, int direction, const QColor& color)
{
    // direction: 0 up, 1 down, 2 left, 3 right
    int size = std::max(2, std::min(box.width(), box.height()) / 3);
    QPoint c = box.center();
    QPolygon tri;
    switch (direction) {
    case 0: tri << QPoint(c.x() - size, c.y() + size / 2) << QPoint(c.x() + size, c.y() + size / 2) << QPoint(c.x(), c.y() - size / 2); break;
    case 1: tri << QPoint(c.x() - size, c.y() - size / 2) << QPoint(c.x() + size, c.y() - size / 2) << QPoint(c.x(), c.y() + size / 2); break;
    case 2: tri << QPoint(c.x() + size / 2, c.y() - size) << QPoint(c.x() + size / 2, c.y() + size) << QPoint(c.x() - size / 2, c.y()); break;
    default: tri << QPoint(c.x() - size / 2, c.y() - size) << QPoint(c.x() - size / 2, c.y() + size) << QPoint(c.x() + size / 2, c.y()); break;
    }
    // Without an outline the filled shape stays at the size computed above.
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(tri);
}

// The three points are fractions of box, so the mark scales with it: in a 20 by 20 box at the
// origin it runs from (4,10) through (8.4,14.4) to (16,5.6). Antialiasing, pen and brush stay
// changed on p, so callers draw the mark last.
void drawCheckMark(QPainter& p, const QRect& box, const QColor& color)
{
    QPainterPath path;
    path.moveTo(box.left() + box.width() * 0.2, box.top() + box.height() * 0.5);
    path.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.72);
    path.lineTo(box.left() + box.width() * 0.8, box.top() + box.height() * 0.28);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The stroke is a seventh of the width, 3 for a box of 21, but not below 1.5, which applies to
    // boxes narrower than 10.5 pixels.
    p.setPen(QPen(color, std::max(1.5, box.width() / 7.0)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void drawCaptionGlyph(QPainter& p, const QRect& box, UINT kind, const QColor& color)
{
    // Insets the glyph by a quarter on each side: 16 by 16 leaves 8 by 8. Integer division rounds
    // toward zero for the negative offsets too, so the inset stays symmetric.
    QRect g = box.adjusted(box.width() / 4, box.height() / 4, -box.width() / 4, -box.height() / 4);
    p.setPen(QPen(color, 1));
    p.setBrush(Qt::NoBrush);
    // The low byte holds the glyph kind; the higher bits of the state, such as pushed or inactive,
    // must be masked off before the comparison.
    switch (kind & 0xFF) {
    case DFCS_CAPTIONCLOSE:
        p.setPen(QPen(color, 1.5));
        p.setRenderHint(QPainter::Antialiasing, true);
        p.drawLine(g.topLeft(), g.bottomRight());
        p.drawLine(g.topRight(), g.bottomLeft());
        break;
    case DFCS_CAPTIONMIN: p.fillRect(QRect(g.left(), g.bottom() - 1, g.width(), 2), color); break;
    case DFCS_CAPTIONMAX:
        // An outline drawn with a one-pixel pen covers one pixel more than the rectangle's width
        // and height, hence the -1 to stay inside g.
        p.drawRect(g.adjusted(0, 0, -1, -1));
        p.fillRect(QRect(g.left(), g.top(), g.width(), 2), color);
        break;
    default:
        // Two overlapping frames, one toward the top right and one toward the bottom left, each a
        // third of g short of the opposite sides.
        p.drawRect(g.adjusted(g.width() / 3, 0, -1, -g.height() / 3));
        p.drawRect(g.adjusted(0, g.height() / 3, -g.width() / 3, -1));
        break;
    }
}

}  // namespace
}  // namespace win

using win::DcPainter;
using win::DeviceContext;

int FillRect(HDC dc, LPCRECT rect, HBRUSH brush)
{
    DeviceContext* d = win::deviceContext(dc);
    QBrush b = win::qBrush(brush);
    // A brush that paints nothing counts as a failure here, whereas a DC without a surface to
    // paint on still yields TRUE below.
    if (!d || !rect || b.style() == Qt::NoBrush)
        return FALSE;
    DcPainter p(*d);
    if (p)
        p->fillRect(win::toQRect(*rect), b);
    return TRUE;
}

// The frame is made with the brush, not the DC's pen, as four strips one pixel thick that lie
// inside the rectangle.
int FrameRect(HDC dc, LPCRECT rect, HBRUSH brush)
{
    DeviceContext* d = win::deviceContext(dc);
    QBrush b = win::qBrush(brush);
    if (!d || !rect || b.style() == Qt::NoBrush)
        return FALSE;
    if (rect->right <= rect->left || rect->bottom <= rect->top)
        return TRUE;
    DcPainter p(*d);
    if (!p)
        return TRUE;
    int w = rect->right - rect->left;
    int h = rect->bottom - rect->top;
    p->fillRect(QRect(rect->left, rect->top, w, 1), b);
    // The last row inside the rectangle is bottom - 1, since bottom itself is exclusive; the same
    // holds for right - 1 below.
    p->fillRect(QRect(rect->left, rect->bottom - 1, w, 1), b);
    p->fillRect(QRect(rect->left, rect->top, 1, h), b);
    p->fillRect(QRect(rect->right - 1, rect->top, 1, h), b);
    return TRUE;
}

BOOL InvertRect(HDC dc, LPCRECT rect)
{
    DeviceContext* d = win::deviceContext(dc);
    if (!d || !rect)
        return FALSE;
    DcPainter p(*d);
    if (p) {
        // This mode inverts the pixels already there and ignores the source colour, so the black
        // below only marks the area. Inverting the same rectangle twice restores it.
        p->setCompositionMode(QPainter::RasterOp_NotDestination);
        p->fillRect(win::toQRect(*rect), Qt::black);
    }
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    DeviceContext* d = win::deviceContext(dc);
    if (!d)
        return FALSE;
    // Corners may come in either order; the size arithmetic below needs left < right and top <
    // bottom.
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    DcPainter p(*d);
    if (!p || right == left || bottom == top)
        return TRUE;
    QRect r(QPoint(left, top), QPoint(right - 1, bottom - 1));
    p->fillRect(r, win::qBrush(d->state().brush));
    QPen pen = win::qPen(d->state().pen);
    // A solid border is filled as four strips inside r, because a stroke by Qt is centred on its
    // path and a wide one would spill over the edges.
    if (pen.style() == Qt::SolidLine) {
        // The border is never thicker than the rectangle: a pen of width 5 in a rectangle 3 pixels
        // high is drawn 3 thick.
        int pw = std::min({pen.width(), r.width(), r.height()});
        QColor c = pen.color();
        p->fillRect(QRect(r.left(), r.top(), r.width(), pw), c);
        // bottom() is the last row inside r, so with rows 0 to 9 and pw 3 the strip starts at row
        // 7 and ends at row 9.
        p->fillRect(QRect(r.left(), r.bottom() - pw + 1, r.width(), pw), c);
        p->fillRect(QRect(r.left(), r.top(), pw, r.height()), c);
        p->fillRect(QRect(r.right() - pw + 1, r.top(), pw, r.height()), c);
    } else if (pen.style() != Qt::NoPen) {
        // Dashed and other patterned pens need a real stroke. The fill is already done, so the
        // brush is switched off, and the -1 makes up for the extra pixel of the outline.
        p->setPen(pen);
        p->setBrush(Qt::NoBrush);
        p->drawRect(r.adjusted(0, 0, -1, -1));
    }
    return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom)
{
    DeviceContext* d = win::deviceContext(dc);
    if (!d)
        return FALSE;
    DcPainter p(*d);
    if (!p)
        return TRUE;
    p->setPen(win::qPen(d->state().pen));
    p->setBrush(win::qBrush(d->state().brush));
    // One pixel comes off for the exclusive edge and one for the outline's extra pixel: from 0 to
    // 10 the corner is 8, and a one-pixel pen then covers 0 to 9. The min and max accept corners
    // in either order.
    p->drawEllipse(QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                         QPoint(std::max(left, right) - 2, std::max(top, bottom) - 2)));
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y)
{
    DeviceContext* d = win::deviceContext(dc);
    if (!d)
        return FALSE;
    POINT& pos = d->state().position;
    // The start point is copied before the current position is overwritten below.
    QPoint points[2] = {QPoint(pos.x, pos.y), QPoint(x, y)};
    win::strokeLines(dc, points, 2);
    // The position advances even when nothing could be painted, so a chain of LineTo calls keeps
    // its geometry.
    d->state().position = POINT{x, y};
    return TRUE;
}

// Neither reads nor moves the current position, unlike LineTo. Fewer than two points is a failure.
BOOL Polyline(HDC dc, const POINT* points, int count)
{
    if (!win::deviceContext(dc) || !points || count < 2)
        return FALSE;
    std::vector<QPoint> qpoints;
    qpoints.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        qpoints.emplace_back(points[i].x, points[i].y);
    return win::strokeLines(dc, qpoints.data(), count) ? TRUE : FALSE;
}

BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags)
{
    DeviceContext* d = win::deviceContext(dc);
    if (!d || !rect)
        return FALSE;
    // The layers shrink a copy; the caller's rectangle is written only with BF_ADJUST.
    RECT r = *rect;
    {
        DcPainter p(*d);
        // With no surface the painter is null, and drawLayer then only does the shrinking.
        QPainter* painter = p ? &*p : nullptr;
        // The outer layer must go first, because it shrinks r to the area where the inner layer
        // and then the middle belong.
        if (edge & BDR_OUTER)
            win::drawLayer(painter, r, win::outerLayer(edge, flags), flags);
        if (edge & BDR_INNER)
            win::drawLayer(painter, r, win::innerLayer(edge, flags), flags);
        if ((flags & BF_MIDDLE) && painter && r.right > r.left && r.bottom > r.top)
            painter->fillRect(win::toQRect(r), win::sysColor((flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE));
    }
    if (flags & BF_ADJUST)
        *rect = r;
    return TRUE;
}

BOOL DrawFocusRect(HDC dc, LPCRECT rect)
{
    DeviceContext* d = win::deviceContext(dc);
    if (!d || !rect)
        return FALSE;
    if (rect->right <= rect->left || rect->bottom <= rect->top)
        return TRUE;
    // Every other pixel of the border, inverted, so a second call erases it.
    QPolygon dots;
    // Parity of x + y picks the dots, so the pattern runs on evenly round the corners. {0, 0, 4,
    // 3} gives (0,0), (0,2), (2,0), (2,2) and (3,1).
    auto add = [&](int x, int y) {
        if (((x + y) & 1) == 0)
            dots << QPoint(x, y);
    };
    for (int x = rect->left; x < rect->right; ++x) {
        add(x, rect->top);
        // A rectangle one row high has the same top and bottom row. Adding its dots twice could
        // invert them back, so they are added once; the column check below does the same for a
        // width of one.
        if (rect->bottom - 1 > rect->top)
            add(x, rect->bottom - 1);
    }
    // Starts below the top row and stops above the bottom one, whose corners were added by the
    // first loop.
    for (int y = rect->top + 1; y < rect->bottom - 1; ++y) {
        add(rect->left, y);
        if (rect->right - 1 > rect->left)
            add(rect->right - 1, y);
    }
    DcPainter p(*d);
    if (p) {
        p->setCompositionMode(QPainter::RasterOp_NotDestination);
        p->setPen(QPen(Qt::black, 1));
        p->drawPoints(dots);
    }
    return TRUE;
}

BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state)
{
    DeviceContext* d = win::deviceContext(dc);
    if (!d || !rect)
        return FALSE;
    // BF_ADJUST makes DrawEdge shrink inner to the face inside the edges, which is where the glyph
    // goes afterwards.
    UINT edgeFlags = BF_RECT | BF_SOFT | BF_MIDDLE | BF_ADJUST | ((state & DFCS_FLAT) ? BF_FLAT : 0)
        | ((state & DFCS_MONO) ? BF_MONO : 0);
    // A checked control is drawn sunken like a pushed one.
    bool pushed = state & (DFCS_PUSHED | DFCS_CHECKED);
    QColor glyph = win::sysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    // Work happens on a copy; the caller's rectangle changes only for a push button with
    // DFCS_ADJUSTRECT.
    RECT inner = *rect;
    switch (type) {
    case DFC_BUTTON: {
        if ((state & 0xFF) == DFCS_BUTTONPUSH) {
            DrawEdge(dc, &inner, pushed ? EDGE_SUNKEN : EDGE_RAISED, edgeFlags);
            if (state & DFCS_ADJUSTRECT)
                *rect = inner;
            return TRUE;
        }
        bool radio = (state & 0xFF & DFCS_BUTTONRADIO) != 0;
        DcPainter p(*d);
        if (!p)
            return TRUE;
        QRect box = win::toQRect(inner);
        int side = std::min(box.width(), box.height());
        // The box is a square at the left edge, centred vertically: 12 wide and 20 high gives side
        // 12, moved down by 4.
        box = QRect(box.left(), box.top() + (box.height() - side) / 2, side, side);
        p->setRenderHint(QPainter::Antialiasing, radio);
        p->setPen(win::sysColor(COLOR_BTNSHADOW));
        p->setBrush(win::sysColor((state & (DFCS_INACTIVE | DFCS_PUSHED)) ? COLOR_BTNFACE : COLOR_WINDOW));
        if (radio)
            p->drawEllipse(box.adjusted(0, 0, -1, -1));
        else
            p->drawRect(box.adjusted(0, 0, -1, -1));
        if (state & DFCS_CHECKED) {
            if (radio) {
                p->setPen(Qt::NoPen);
                p->setBrush(glyph);
                // The dot is inset by a third on each side; a side of 13 leaves 5 in the middle.
                p->drawEllipse(box.adjusted(side / 3, side / 3, -side / 3, -side / 3));
            } else {
                win::drawCheckMark(*p, box, glyph);
            }
        }
        return TRUE;
    }
    case DFC_MENU: {
        DcPainter p(*d);
        if (!p)
            return TRUE;
        QRect box = win::toQRect(inner);
        switch (state & 0xFF) {
        case DFCS_MENUCHECK: win::drawCheckMark(*p, box, Qt::black); break;
        case DFCS_MENUBULLET:
            p->setRenderHint(QPainter::Antialiasing, true);
            p->setPen(Qt::NoPen);
            p->setBrush(Qt::black);
            p->drawEllipse(QRectF(box).adjusted(box.width() * 0.33, box.height() * 0.33, -box.width() * 0.33, -box.height() * 0.33));
            break;
        default: win::drawGlyphTriangle(*p, box, 3, Qt::black); break;
        }
        return TRUE;
    }
    case DFC_SCROLL: {
        DrawEdge(dc, &inner, pushed ? EDGE_SUNKEN : EDGE_RAISED, edgeFlags);
        // DrawEdge has closed its own painter by now, so two painters are not open on the DC at
        // once.
        DcPainter p(*d);
        if (p) {
            int direction = int(state & 0xFF);
            static constexpr int kDirections[] = {0, 1, 2, 3};
            win::drawGlyphTriangle(*p, win::toQRect(inner), kDirections[std::min(direction, 3)], glyph);
        }
        return TRUE;
    }
    case DFC_CAPTION: {
        DrawEdge(dc, &inner, pushed ? EDGE_SUNKEN : EDGE_RAISED, edgeFlags);
        DcPainter p(*d);
        if (p)
            win::drawCaptionGlyph(*p, win::toQRect(inner), state, glyph);
        return TRUE;
    }
    default: return FALSE;
    }
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color)
{
    DeviceContext* d = win::deviceContext(dc);
    if (!d)
        return CLR_INVALID;
    DcPainter p(*d);
    if (p)
        p->fillRect(QRect(x, y, 1, 1), win::qColor(color));
    // Returns the requested colour without its top byte, whether or not the pixel was painted; it
    // is not read back from the surface.
    return color & 0xFFFFFF;
}

COLORREF GetPixel(HDC dc, int x, int y)
{
    DeviceContext* d = win::deviceContext(dc);
    if (!d)
        return CLR_INVALID;
    // A measuring DC tied to a window is read from that window, with the point converted to device
    // units and offset by the source origin.
    if (d->kind() == DeviceContext::Kind::Measuring && d->sourceWindow())
        return win::windowPixel(d->sourceWindow(), d->sourceOrigin() + d->toDevice(QPoint(x, y)));
    QImage* image = d->targetImage();
    if (!image)
        return CLR_INVALID;
    // The painter is opened just to map the logical point to a device pixel, and its scope ends
    // before the image is read.
    QPoint at;
    {
        DcPainter p(*d);
        if (!p)
            return CLR_INVALID;
        at = p->deviceTransform().map(QPoint(x, y));
    }
    // A point that maps outside the image has no colour to report.
    if (!image->rect().contains(at))
        return CLR_INVALID;
    return win::colorRef(image->pixelColor(at));
}
