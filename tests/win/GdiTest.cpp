// Drawing through device contexts: each test paints into a QImage through a
// DC and checks the pixels a user would see.
#include "support/MessageRecorder.h"
#include "win/DeviceContext.h"
#include "win/GdiObjects.h"
#include "win/Win32.h"
#include "win/WinGdi.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <cstring>

#include <gtest/gtest.h>

namespace {

// Checks the Windows-style drawing calls by what they leave in a QImage. Canvas joins an image, a
// QPainter on it and a device context over that painter; a test draws through the context, calls
// finish() to release it and end the painter, then reads pixels with at() or the bounds of all
// drawn pixels with ink(). Queries on the context, such as GetPixel or GetDeviceCaps, have to come
// before finish(), which clears the handle. Tests of fonts and mappings that need no pixels use a
// measuring or memory context instead, and the last test draws in real windows through WM_PAINT.
constexpr QRgb kWhite = 0xFFFFFFFF;

// A white image with a painter DC over it; (0, 0) of the DC lies at origin.
struct Canvas {
    // The order matters: the image is filled before painting starts, and the painter is active
    // before the context is made over it. A non-zero origin moves the context's (0, 0) into the
    // image, as a client area lies inside its window.
    explicit Canvas(int w = 60, int h = 40, QPoint origin = QPoint(0, 0)) : image(w, h, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        painter.begin(&image);
        dc = win::createPainterDC(&painter, origin);
    }
    // A test that has already called finish() passes through here harmlessly, because the handle
    // is null and the painter inactive by then.
    ~Canvas() { finish(); }
    // Releases the context before ending the painter it draws through. Both steps are guarded, so
    // a second call does nothing. Afterwards dc is null and can't be used for drawing or queries.
    void finish()
    {
        if (dc)
            win::destroyDC(dc);
        dc = nullptr;
        if (painter.isActive())
            painter.end();
    }
    // Forces the alpha byte to opaque, so that a pixel compares equal to kWhite or to a qRgb()
    // value, both of which carry alpha 0xFF.
    QRgb at(int x, int y) const { return image.pixel(x, y) | 0xFF000000u; }
    // Bounds of every pixel that differs from white.
    QRect ink() const
    {
        // Starts as a null rectangle, and uniting with it yields the other operand, so the first
        // differing pixel sets the bounds. An untouched image returns the null rectangle, which
        // tests check with isNull().
        QRect r;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (at(x, y) != kWhite)
                    r |= QRect(x, y, 1, 1);
        return r;
    }

    // Declared before the painter, so it is destroyed after it: a QPainter must not outlive the
    // device it paints on.
    QImage image;
    QPainter painter;
    HDC dc = nullptr;
};

// System colour in Qt's pixel layout. A COLORREF keeps red in its low byte while a QRgb keeps blue
// there, so comparing the two directly would swap red and blue.
QRgb sys(int index)
{
    COLORREF c = GetSysColor(index);
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

}  // namespace

// The offsets add up: x is 5 + 2 = 7 and y is 3 + 1 = 4. Right and bottom are exclusive, so the
// rectangle {0, 0, 4, 3} covers 4 by 3 pixels, from (7, 4) to (10, 6).
TEST(Gdi, FillRectHonoursClientOriginViewportAndExclusiveEdges)
{
    Canvas c(30, 20, QPoint(5, 3));
    SetViewportOrgEx(c.dc, 2, 1, nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT r{0, 0, 4, 3};
    EXPECT_TRUE(FillRect(c.dc, &r, red));
    c.finish();
    EXPECT_EQ(c.ink(), QRect(7, 4, 4, 3));
    EXPECT_EQ(c.at(7, 4), qRgb(255, 0, 0));
    DeleteObject(red);
}

TEST(Gdi, FillRectTakesSystemColourIndexPlusOne)
{
    Canvas c(10, 10);
    RECT r{0, 0, 10, 10};
    // A small integer in place of a brush handle names a system colour. The added one keeps colour
    // index 0 from looking like a null handle.
    EXPECT_TRUE(FillRect(c.dc, &r, reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1)));
    EXPECT_TRUE(FillRect(c.dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT)) != 0);
    c.finish();
    EXPECT_EQ(c.at(5, 5), sys(COLOR_HIGHLIGHT));
}

// An EDGE_ style draws an outer and an inner layer of one pixel each, so it takes 2 from a side;
// BDR_SUNKENOUTER has just the outer one and takes 1. Sides missing from the flags stay put: the
// etched bottom edge moves 20 to 18 and nothing else. Without BF_ADJUST the rectangle is left as
// it was.
TEST(Gdi, DrawEdgeAdjustShrinksByTheBordersDrawn)
{
    struct Case {
        UINT edge;
        UINT flags;
        RECT expected;
    } cases[] = {
        {EDGE_SUNKEN, BF_RECT | BF_ADJUST, {12, 12, 28, 18}},
        {BDR_SUNKENOUTER, BF_RECT | BF_ADJUST, {11, 11, 29, 19}},
        {EDGE_RAISED, BF_LEFT | BF_TOP | BF_ADJUST, {12, 12, 30, 20}},
        {EDGE_ETCHED, BF_BOTTOM | BF_ADJUST, {10, 10, 30, 18}},
        {EDGE_SUNKEN, BF_RECT, {10, 10, 30, 20}},
    };
    for (const Case& k : cases) {
        Canvas c;
        RECT r{10, 10, 30, 20};
        EXPECT_TRUE(DrawEdge(c.dc, &r, k.edge, k.flags));
        EXPECT_EQ(r.left, k.expected.left) << k.edge << " " << k.flags;
        EXPECT_EQ(r.top, k.expected.top) << k.edge << " " << k.flags;
        EXPECT_EQ(r.right, k.expected.right) << k.edge << " " << k.flags;
        EXPECT_EQ(r.bottom, k.expected.bottom) << k.edge << " " << k.flags;
    }
}

TEST(Gdi, DrawEdgeColoursTheSunkenLayersAndMiddle)
{
    // A palette whose 3-D colours all differ, so each layer is identifiable.
    QPalette saved = QApplication::palette();
    // The palette belongs to the whole application, so the saved copy has to be put back at the
    // end, or later tests would run with these colours.
    QPalette pal = saved;
    pal.setColor(QPalette::Window, QColor(200, 200, 200));
    pal.setColor(QPalette::Light, QColor(255, 255, 255));
    pal.setColor(QPalette::Midlight, QColor(230, 230, 230));
    pal.setColor(QPalette::Dark, QColor(120, 120, 120));
    pal.setColor(QPalette::Shadow, QColor(10, 10, 10));
    QApplication::setPalette(pal);

    Canvas c(20, 20);
    RECT r{0, 0, 10, 8};
    DrawEdge(c.dc, &r, EDGE_SUNKEN, BF_RECT | BF_MIDDLE);
    c.finish();
    // The rectangle spans x 0 to 9 and y 0 to 7. The outer layer is therefore read at (0, 0) and
    // (9, 7), and the inner one a pixel further in, at (1, 1) and (8, 6).
    EXPECT_EQ(c.at(0, 0), sys(COLOR_3DSHADOW));
    EXPECT_EQ(c.at(1, 1), sys(COLOR_3DDKSHADOW));
    EXPECT_EQ(c.at(9, 7), sys(COLOR_3DHILIGHT));
    EXPECT_EQ(c.at(8, 6), sys(COLOR_3DLIGHT));
    // The bottom-right layer owns the corners it shares with the top-left.
    EXPECT_EQ(c.at(9, 0), sys(COLOR_3DHILIGHT));
    EXPECT_EQ(c.at(0, 7), sys(COLOR_3DHILIGHT));
    EXPECT_EQ(c.at(5, 4), sys(COLOR_3DFACE));
    // The exclusive corner of the rectangle: the first pixel diagonally outside it must stay
    // untouched.
    EXPECT_EQ(c.at(10, 8), kWhite);
    QApplication::setPalette(saved);
}

// A single ampersand marks the next character and takes no width, so "&File" measures like "File".
// A doubled one stands for one visible ampersand, so "a&&b" measures like "a&b". With DT_NOPREFIX
// the ampersand is ordinary text and widens the result.
TEST(Gdi, DrawTextCalcRectMeasuresWithoutPrefixes)
{
    Canvas c;
    SIZE file{}, amp{};
    GetTextExtentPoint32(c.dc, "File", 4, &file);
    GetTextExtentPoint32(c.dc, "a&b", 3, &amp);
    RECT r{3, 4, 300, 300};
    // Length -1 means the text runs to its terminating zero. Measuring keeps the left and top
    // corner at (3, 4) and moves right and bottom to fit the text.
    int h = DrawText(c.dc, "&File", -1, &r, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(r.right - r.left, file.cx);
    EXPECT_EQ(r.bottom - r.top, file.cy);
    EXPECT_EQ(h, file.cy);
    EXPECT_EQ(r.left, 3);
    r = RECT{0, 0, 300, 300};
    DrawText(c.dc, "a&&b", -1, &r, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(r.right, amp.cx);
    r = RECT{0, 0, 300, 300};
    DrawText(c.dc, "&File", -1, &r, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    EXPECT_GT(r.right, file.cx);
    c.finish();
    EXPECT_TRUE(c.ink().isNull()) << "DT_CALCRECT draws nothing";
}

// The width is exactly that of "alpha beta", so the text breaks into "alpha beta", "alpha beta"
// and "gamma": three lines. The space at each break must not count towards the width, or the first
// pair would no longer fit.
TEST(Gdi, DrawTextWordBreakWrapsToTheWidth)
{
    Canvas c;
    SIZE word{};
    GetTextExtentPoint32(c.dc, "alpha beta", 10, &word);
    RECT r{0, 0, word.cx, 0};
    int h = DrawText(c.dc, "alpha beta alpha beta gamma", -1, &r, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(h, 3 * word.cy);
    EXPECT_LE(r.right, word.cx);
    r = RECT{0, 0, 300, 0};
    // Explicit line breaks count even without DT_WORDBREAK, and "\r\n" is one break, not two.
    // DT_SINGLELINE turns them off, which leaves the height of one line below.
    EXPECT_EQ(DrawText(c.dc, "one\ntwo\r\nthree", -1, &r, DT_CALCRECT), 3 * word.cy);
    r = RECT{0, 0, 300, 0};
    EXPECT_EQ(DrawText(c.dc, "one\ntwo", -1, &r, DT_CALCRECT | DT_SINGLELINE), word.cy);
}

TEST(Gdi, DrawTextAlignsInTheRectangle)
{
    struct Case {
        UINT format;
        bool right;
        bool centred;
    } cases[] = {
        {DT_SINGLELINE | DT_VCENTER | DT_RIGHT, true, false},
        {DT_SINGLELINE | DT_VCENTER | DT_CENTER, false, true},
        {DT_SINGLELINE | DT_VCENTER, false, false},
    };
    for (const Case& k : cases) {
        Canvas c(200, 60);
        SetBkMode(c.dc, TRANSPARENT);
        // The centre of this rectangle is (100, 30), which the checks below aim at. Their
        // tolerances leave room for the blank space around glyphs, which differs between fonts.
        RECT r{10, 5, 190, 55};
        DrawText(c.dc, "Mx", -1, &r, k.format);
        c.finish();
        QRect ink = c.ink();
        ASSERT_FALSE(ink.isNull()) << k.format;
        if (k.right)
            EXPECT_GT(ink.right(), 180) << k.format;
        else if (k.centred)
            EXPECT_NEAR(ink.center().x(), 100, 4) << k.format;
        else
            EXPECT_LT(ink.left(), 14) << k.format;
        EXPECT_NEAR(ink.center().y(), 30, 5) << k.format;
    }
}

// The two canvases get the same text and differ only in DT_HIDEPREFIX, so whatever pixels differ
// are the underline. It must lie between the widths of "Wa" and "Wab", which bracket the marked
// "b", and no higher than the baseline, which is one ascent below the top.
TEST(Gdi, MnemonicUnderlineSitsUnderTheMarkedCharacter)
{
    Canvas shown(100, 30), hidden(100, 30);
    RECT r{0, 0, 100, 30};
    SetBkMode(shown.dc, TRANSPARENT);
    SetBkMode(hidden.dc, TRANSPARENT);
    DrawText(shown.dc, "Wa&bcd", -1, &r, DT_SINGLELINE);
    DrawText(hidden.dc, "Wa&bcd", -1, &r, DT_SINGLELINE | DT_HIDEPREFIX);
    SIZE before{}, through{};
    GetTextExtentPoint32(shown.dc, "Wa", 2, &before);
    GetTextExtentPoint32(shown.dc, "Wab", 3, &through);
    QFontMetrics fm(win::qFont(nullptr));
    shown.finish();
    hidden.finish();
    QRect diff;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x)
            if (shown.at(x, y) != hidden.at(x, y))
                diff |= QRect(x, y, 1, 1);
    ASSERT_FALSE(diff.isNull()) << "the underline is drawn";
    EXPECT_GE(diff.left(), before.cx);
    EXPECT_LE(diff.right(), through.cx);
    EXPECT_GE(diff.top(), fm.ascent());
}

// Unlike a bitmap, a font can be deleted while it is selected. Its handle then fails for deleting,
// reading and selecting, but the context can still measure and draw text.
TEST(Gdi, DrawTextReturnsHeightOnAStaleFontAndFailsOnABadDc)
{
    Canvas c;
    LOGFONT lf{};
    lf.lfHeight = -20;
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(c.dc, font);
    EXPECT_EQ(old, GetStockObject(SYSTEM_FONT));
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_FALSE(DeleteObject(font));
    EXPECT_EQ(GetObject(font, sizeof(LOGFONT), &lf), 0);
    EXPECT_EQ(SelectObject(c.dc, font), nullptr);
    RECT r{0, 0, 50, 20};
    EXPECT_GT(DrawText(c.dc, "x", 1, &r, DT_SINGLELINE), 0);

    // Each call on a deleted context reports failure in its own way: FALSE, CLR_INVALID or a
    // height of 0.
    HDC gone = CreateCompatibleDC(nullptr);
    EXPECT_TRUE(DeleteDC(gone));
    EXPECT_FALSE(DeleteDC(gone));
    EXPECT_FALSE(FillRect(gone, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    EXPECT_EQ(SetTextColor(gone, 0), CLR_INVALID);
    EXPECT_EQ(DrawText(gone, "x", 1, &r, 0), 0);
    EXPECT_EQ(GetPixel(gone, 0, 0), CLR_INVALID);
}

// The text's background covers its measured extent and not the whole rectangle passed in: the
// pixel at extent minus one is green, and one just beyond the right end is still white.
TEST(Gdi, OpaqueBackgroundFillsOnlyTheTextExtent)
{
    Canvas c(100, 30);
    SetBkColor(c.dc, RGB(0, 255, 0));
    EXPECT_EQ(GetBkMode(c.dc), OPAQUE);
    RECT r{0, 0, 100, 30};
    DrawText(c.dc, "ab", 2, &r, DT_SINGLELINE);
    SIZE ext{};
    GetTextExtentPoint32(c.dc, "ab", 2, &ext);
    RECT box{0, 20, 100, 30};
    // No string is passed, so this call only fills the box, in the background colour.
    ExtTextOut(c.dc, 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr);
    c.finish();
    EXPECT_EQ(c.at(ext.cx - 1, ext.cy - 1), qRgb(0, 255, 0));
    EXPECT_EQ(c.at(ext.cx + 1, 1), kWhite);
    EXPECT_EQ(c.at(99, 29), qRgb(0, 255, 0)) << "ETO_OPAQUE fills its rectangle";
}

TEST(Gdi, SaveAndRestoreBringBackColoursOriginAndClip)
{
    Canvas c(20, 20);
    SetTextColor(c.dc, RGB(1, 2, 3));
    int level = SaveDC(c.dc);
    EXPECT_EQ(level, 1);
    SetTextColor(c.dc, RGB(9, 9, 9));
    SetViewportOrgEx(c.dc, 5, 5, nullptr);
    IntersectClipRect(c.dc, 0, 0, 1, 1);
    EXPECT_EQ(SaveDC(c.dc), 2);
    // A negative level counts back from the newest saved state. With two saved, -2 restores the
    // first and discards both, so the restore to level 1 that follows has nothing to find.
    EXPECT_TRUE(RestoreDC(c.dc, -2));
    EXPECT_FALSE(RestoreDC(c.dc, 1)) << "no saved state is left";
    EXPECT_EQ(GetTextColor(c.dc), RGB(1, 2, 3));
    POINT org{};
    GetViewportOrgEx(c.dc, &org);
    EXPECT_EQ(org.x, 0);
    // Fills the whole canvas to test the clip: had the one-pixel clip survived the restore, the
    // far corner would stay white.
    RECT all{0, 0, 20, 20};
    FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    c.finish();
    EXPECT_EQ(c.at(19, 19), qRgb(0, 0, 0)) << "the clip went with the restored state";
}

// The window origin (2, 2) maps to device (0, 0), so clip coordinates are logical: 2 to 12 becomes
// pixels 0 to 9, and the excluded 4 to 6 becomes pixels 2 and 3. GetClipBox answers in logical
// units too, hence 2 and 12. One rectangle is a simple region; the hole makes it complex.
TEST(Gdi, ClipRectanglesLimitDrawing)
{
    Canvas c(20, 20);
    SetWindowOrgEx(c.dc, 2, 2, nullptr);
    EXPECT_EQ(IntersectClipRect(c.dc, 2, 2, 12, 12), SIMPLEREGION);
    EXPECT_EQ(ExcludeClipRect(c.dc, 4, 4, 6, 6), COMPLEXREGION);
    RECT box{};
    GetClipBox(c.dc, &box);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.right, 12);
    RECT all{0, 0, 40, 40};
    FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    c.finish();
    EXPECT_EQ(c.ink(), QRect(0, 0, 10, 10));
    EXPECT_EQ(c.at(3, 3), kWhite) << "the excluded square stays clear";
    EXPECT_EQ(c.at(1, 1), qRgb(0, 0, 0));
}

// A line from x 2 to 8 paints pixels 2 to 7, yet the current position still becomes 8, as the next
// MoveToEx reports. In the polyline the corner (2, 15) is painted because the second segment
// starts there; only the very last point, (6, 15), is left out.
TEST(Gdi, LinesLeaveOutTheirLastPixel)
{
    Canvas c(20, 20);
    POINT previous{};
    MoveToEx(c.dc, 2, 3, nullptr);
    LineTo(c.dc, 8, 3);
    MoveToEx(c.dc, 10, 10, &previous);
    EXPECT_EQ(previous.x, 8);
    POINT zigzag[] = {{2, 12}, {2, 15}, {6, 15}};
    Polyline(c.dc, zigzag, 3);
    c.finish();
    EXPECT_EQ(c.at(2, 3), qRgb(0, 0, 0));
    EXPECT_EQ(c.at(7, 3), qRgb(0, 0, 0));
    EXPECT_EQ(c.at(8, 3), kWhite);
    EXPECT_EQ(c.at(2, 15), qRgb(0, 0, 0));
    EXPECT_EQ(c.at(5, 15), qRgb(0, 0, 0));
    EXPECT_EQ(c.at(6, 15), kWhite);
}

// Right and bottom are exclusive here as well: the corners (2, 2) and (8, 6) give 6 by 4 pixels,
// the last at (7, 5). The pen takes the outermost ring and the brush what lies inside.
TEST(Gdi, RectangleFramesWithThePenAndFillsWithTheBrush)
{
    Canvas c(20, 20);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ oldPen = SelectObject(c.dc, pen);
    HGDIOBJ oldBrush = SelectObject(c.dc, brush);
    Rectangle(c.dc, 2, 2, 8, 6);
    // Putting the old objects back returns the ones selected until now, and frees the pen and
    // brush for deletion.
    EXPECT_EQ(SelectObject(c.dc, oldPen), pen);
    EXPECT_EQ(SelectObject(c.dc, oldBrush), brush);
    c.finish();
    EXPECT_EQ(c.ink(), QRect(2, 2, 6, 4));
    EXPECT_EQ(c.at(7, 5), qRgb(255, 0, 0));
    EXPECT_EQ(c.at(4, 3), qRgb(0, 0, 255));
    DeleteObject(pen);
    DeleteObject(brush);
}

// The frame is drawn by inverting, so the same call a second time restores what was there. On
// white, (2, 2) turns black, its neighbour (3, 2) is skipped, and the inside is not touched.
TEST(Gdi, FocusRectInvertsAlternatePixelsAndUndoesItself)
{
    Canvas c(20, 20);
    RECT r{2, 2, 10, 8};
    DrawFocusRect(c.dc, &r);
    EXPECT_EQ(GetPixel(c.dc, 2, 2), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(c.dc, 3, 2), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(c.dc, 5, 5), RGB(255, 255, 255));
    DrawFocusRect(c.dc, &r);
    c.finish();
    EXPECT_TRUE(c.ink().isNull());
}

// The raster operations work bitwise on each colour channel. For red, 0x0F and 0x33 give 0x03 with
// SRCAND, 0x3F with SRCPAINT and 0x3C with SRCINVERT. PATCOPY takes the brush selected in the
// destination and ignores the source.
TEST(Gdi, BitBltRasterOperationsCombineSourceAndDestination)
{
    struct Case {
        DWORD rop;
        COLORREF expected;
    } cases[] = {
        {SRCCOPY, RGB(0x0F, 0xF0, 0x55)},
        {SRCAND, RGB(0x0F & 0x33, 0xF0 & 0x33, 0x55 & 0x33)},
        {SRCPAINT, RGB(0x0F | 0x33, 0xF0 | 0x33, 0x55 | 0x33)},
        {SRCINVERT, RGB(0x0F ^ 0x33, 0xF0 ^ 0x33, 0x55 ^ 0x33)},
        {PATCOPY, RGB(0x80, 0x40, 0x20)},
    };
    for (const Case& k : cases) {
        Canvas c(10, 10);
        HDC mem = CreateCompatibleDC(c.dc);
        HBITMAP bitmap = CreateCompatibleBitmap(c.dc, 4, 4);
        HGDIOBJ old = SelectObject(mem, bitmap);
        ASSERT_NE(old, nullptr);
        RECT all{0, 0, 10, 10};
        HBRUSH source = CreateSolidBrush(RGB(0x0F, 0xF0, 0x55));
        HBRUSH dest = CreateSolidBrush(RGB(0x33, 0x33, 0x33));
        HBRUSH pattern = CreateSolidBrush(RGB(0x80, 0x40, 0x20));
        FillRect(mem, &all, source);
        FillRect(c.dc, &all, dest);
        SelectObject(c.dc, pattern);
        // The block covers pixels 2 to 5 on both axes, so (3, 3) lies inside it and (6, 6) shows
        // that the surroundings keep their colour.
        EXPECT_TRUE(BitBlt(c.dc, 2, 2, 4, 4, mem, 0, 0, k.rop));
        EXPECT_EQ(GetPixel(c.dc, 3, 3), k.expected) << std::hex << k.rop;
        EXPECT_EQ(GetPixel(c.dc, 6, 6), RGB(0x33, 0x33, 0x33)) << std::hex << k.rop;
        EXPECT_EQ(qAlpha(c.image.pixel(3, 3)), 255) << std::hex << k.rop;
        // The stock brush and the old bitmap go back in first: the bitmap can't be deleted while a
        // context holds it, and the pattern must not be deleted while in use.
        SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
        SelectObject(mem, old);
        DeleteDC(mem);
        EXPECT_TRUE(DeleteObject(bitmap));
        DeleteObject(source);
        DeleteObject(dest);
        DeleteObject(pattern);
    }
}

TEST(Gdi, MonochromeBitmapsBlitThroughTextAndBackgroundColours)
{
    Canvas c(10, 10);
    // Rows of such a bitmap are padded to 16 bits, so each takes two bytes, and the highest bit is
    // the leftmost pixel: 0x80 sets the first pixel of its row, 0x40 the second.
    const BYTE bits[] = {0x80, 0x00, 0x40, 0x00};  // 2 rows of 2 pixels: set, clear / clear, set
    HBITMAP mono = CreateBitmap(2, 2, 1, 1, bits);
    HDC mem = CreateCompatibleDC(nullptr);
    SelectObject(mem, mono);
    SetTextColor(c.dc, RGB(200, 0, 0));
    SetBkColor(c.dc, RGB(0, 0, 200));
    BitBlt(c.dc, 0, 0, 2, 2, mem, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(0, 0, 200)) << "set bits are white: the background colour";
    EXPECT_EQ(GetPixel(c.dc, 1, 0), RGB(200, 0, 0)) << "clear bits are black: the text colour";
    EXPECT_EQ(GetPixel(c.dc, 1, 1), RGB(0, 0, 200));

    // Colour to monochrome: the source's background colour becomes white.
    HDC colourMem = CreateCompatibleDC(nullptr);
    // Made to match the canvas and not colourMem: a fresh memory context holds a one-bit bitmap,
    // so a bitmap compatible with it would be monochrome.
    HBITMAP colour = CreateCompatibleBitmap(c.dc, 2, 1);
    SelectObject(colourMem, colour);
    SetPixel(colourMem, 0, 0, RGB(255, 0, 255));
    SetPixel(colourMem, 1, 0, RGB(10, 20, 30));
    SetBkColor(colourMem, RGB(255, 0, 255));
    // The first source pixel equals colourMem's background colour and becomes white; the second
    // differs and becomes black. The colours set on the receiving context play no part in this
    // direction.
    BitBlt(mem, 0, 0, 2, 1, colourMem, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(mem, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(mem, 1, 0), RGB(0, 0, 0));
    DeleteDC(mem);
    DeleteDC(colourMem);
    DeleteObject(mono);
    DeleteObject(colour);
}

// The second context refuses the bitmap with a null result while the first holds it, and deletion
// fails for the same reason. Selecting the stock bitmap back releases it, and the context's depth
// drops from 32 bits to 1, since the depth follows the selected bitmap.
TEST(Gdi, ABitmapLivesInOneMemoryDcAtATime)
{
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(3, 3, 1, 32, nullptr);
    BITMAP info{};
    EXPECT_EQ(GetObject(bitmap, sizeof(info), &info), int(sizeof(info)));
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmBitsPixel, 32);
    HGDIOBJ stock = SelectObject(first, bitmap);
    EXPECT_NE(stock, nullptr);
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    EXPECT_FALSE(DeleteObject(bitmap)) << "still selected";
    EXPECT_EQ(GetDeviceCaps(first, BITSPIXEL), 32);
    SelectObject(first, stock);
    EXPECT_EQ(GetDeviceCaps(first, BITSPIXEL), 1);
    EXPECT_TRUE(DeleteObject(bitmap));
    DeleteDC(first);
    DeleteDC(second);
}

// UI faces take the desktop family at the point size; the dialog
// templates' classic faces take their stand-in at the classic cell height.
TEST(Gdi, FontMappingTakesTheDesktopFamilyAtThePointSize)
{
    HDC dc = win::createMeasuringDC();
    LOGFONT lf{};
    // Turns 8 points into pixels: at 96 dots per inch, 8 * 96 / 72 rounds to 11. The negative sign
    // asks for a character height, not a cell height.
    lf.lfHeight = -MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72);
    lf.lfWeight = FW_BOLD;
    lf.lfItalic = 1;
    lf.lfUnderline = 1;
    std::strcpy(lf.lfFaceName, "Tahoma");
    QFont desktop = win::qFont(CreateFontIndirect(&lf));
    EXPECT_EQ(desktop.family(), QApplication::font().family());
    EXPECT_EQ(desktop.pointSize(), 8);

    // Scales the 13-pixel cell that goes with a character height of 11, rounded to the nearest
    // pixel: for 11 it is (143 + 5) / 11 = 13.
    const int classicCell = (-lf.lfHeight * 13 + 5) / 11;
    for (const char* face : {"MS Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2"}) {
        std::strcpy(lf.lfFaceName, face);
        QFont standIn = win::qFont(CreateFontIndirect(&lf));
        EXPECT_EQ(standIn.family(), "Liberation Sans") << face;
        QFontMetrics metrics(standIn);
        EXPECT_GE(metrics.ascent() + metrics.descent(), classicCell) << face;
        // One pixel smaller must miss the cell height. Together with the check above, this pins
        // the mapped font to the smallest size that reaches it.
        QFont smaller = standIn;
        smaller.setPixelSize(standIn.pixelSize() - 1);
        EXPECT_LT(QFontMetrics(smaller).ascent() + QFontMetrics(smaller).descent(), classicCell) << face;
    }

    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    HFONT font = CreateFontIndirect(&lf);
    QFont mapped = win::qFont(font);
    EXPECT_EQ(mapped.weight(), QFont::Bold);
    EXPECT_TRUE(mapped.italic());
    EXPECT_TRUE(mapped.underline());
    LOGFONT back{};
    // The font object gives back the face name it was created with, though it draws with another
    // family; GetTextFace below reports the family really used.
    EXPECT_EQ(GetObject(font, sizeof(back), &back), int(sizeof(LOGFONT)));
    EXPECT_STREQ(back.lfFaceName, "MS Sans Serif");

    std::strcpy(lf.lfFaceName, "No Such Face Anywhere");
    // Height 0 asks for the default size, and a face that can't be found falls back to the
    // application's family.
    lf.lfHeight = 0;
    HFONT unknown = CreateFontIndirect(&lf);
    EXPECT_EQ(win::qFont(unknown).family(), QApplication::font().family());
    EXPECT_EQ(win::qFont(unknown).pointSizeF(), QApplication::font().pointSizeF());

    SelectObject(dc, font);
    char face[LF_FACESIZE];
    EXPECT_GT(GetTextFace(dc, LF_FACESIZE, face), 0);
    EXPECT_EQ(QString(face), "Liberation Sans") << "the face the font maps to";
    EXPECT_EQ(win::qFont(nullptr), QApplication::font());
    win::destroyDC(dc);
    DeleteObject(font);
    DeleteObject(unknown);
}

// Equal fonts share one cached handle, so deleting it affects whoever asks next. The cache has to
// notice that its handle is dead and hand out a live one.
TEST(Gdi, FontHandlesForQtFontsAreShared)
{
    QFont f = QApplication::font();
    f.setPointSize(17);
    HFONT a = win::fontHandleFor(f);
    EXPECT_EQ(win::fontHandleFor(f), a);
    EXPECT_EQ(win::qFont(a).pointSize(), 17);
    DeleteObject(a);
    HFONT b = win::fontHandleFor(f);
    EXPECT_NE(win::gdiObject(b, win::GdiKind::Font), nullptr) << "a deleted cached handle is replaced";
}

TEST(Gdi, DialogBaseUnitsGrowWithTheFont)
{
    LOGFONT lf{};
    lf.lfHeight = -11;
    HFONT small = CreateFontIndirect(&lf);
    lf.lfHeight = -22;
    HFONT large = CreateFontIndirect(&lf);
    // The base units must agree with the text metrics of the same font: the average character
    // width, and ascent plus descent without the gap between lines. The checks below compare them
    // for the small font.
    SIZE s = win::dialogBaseUnits(small);
    SIZE l = win::dialogBaseUnits(large);
    EXPECT_GT(l.cx, s.cx);
    EXPECT_GT(l.cy, s.cy);
    HDC dc = win::createMeasuringDC();
    SelectObject(dc, small);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    EXPECT_EQ(tm.tmAveCharWidth, s.cx);
    EXPECT_EQ(tm.tmHeight, s.cy);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    win::destroyDC(dc);
    DeleteObject(small);
    DeleteObject(large);
}

// 8 * 96 / 72 is 10.67 and gives 11; 5 / 2 is 2.5 and gives 3, or -3 when one operand is negative.
// A zero divisor yields -1, and so does a result too large for an int: 0x40000000 * 4 / 2 is
// 0x80000000.
TEST(Gdi, MulDivRoundsHalfAwayFromZero)
{
    struct Case {
        int a, b, c, expected;
    } cases[] = {
        {8, 96, 72, 11}, {-8, 96, 72, -11}, {5, 1, 2, 3}, {-5, 1, 2, -3}, {5, -1, 2, -3}, {7, 3, 0, -1},
        {0x40000000, 4, 2, -1},
    };
    for (const Case& k : cases)
        EXPECT_EQ(MulDiv(k.a, k.b, k.c), k.expected) << k.a << "*" << k.b << "/" << k.c;
}

// Deleting a stock object reports success but leaves it usable, so code may delete whatever brush
// it was handed. An index without a stock object gives null.
TEST(Gdi, StockObjectsSurviveDeletion)
{
    HGDIOBJ brush = GetStockObject(BLACK_BRUSH);
    EXPECT_EQ(GetStockObject(BLACK_BRUSH), brush);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_EQ(GetObjectType(brush), OBJ_BRUSH);
    LOGBRUSH lb{};
    GetObject(brush, sizeof(lb), &lb);
    EXPECT_EQ(lb.lbColor, RGB(0, 0, 0));
    EXPECT_EQ(GetStockObject(9), nullptr);
    EXPECT_EQ(GetObjectType(GetStockObject(DEFAULT_GUI_FONT)), OBJ_FONT);
}

// The painter handed out already carries both offsets, 4 + 1 = 5, so the red square covers pixels
// 5 and 6 on each axis. The FillRect that follows lands on its first pixel, which shows that
// painter and context share one coordinate system.
TEST(Gdi, PainterOfDrawsInLogicalCoordinates)
{
    Canvas c(20, 20, QPoint(4, 4));
    SetViewportOrgEx(c.dc, 1, 1, nullptr);
    QPainter* p = win::painterOf(c.dc);
    ASSERT_NE(p, nullptr);
    p->fillRect(QRect(0, 0, 2, 2), Qt::red);
    RECT r{0, 0, 1, 1};
    FillRect(c.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    c.finish();
    EXPECT_EQ(c.at(6, 6), qRgb(255, 0, 0));
    EXPECT_EQ(c.at(5, 5), qRgb(0, 0, 0));
    EXPECT_EQ(c.ink(), QRect(5, 5, 2, 2));
}

TEST(Gdi, StretchBltScalesAndMirrors)
{
    Canvas c(10, 10);
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(c.dc, 2, 1);
    HGDIOBJ old = SelectObject(mem, bitmap);
    SetPixel(mem, 0, 0, RGB(255, 0, 0));
    SetPixel(mem, 1, 0, RGB(0, 0, 255));
    // Each source pixel becomes 2 by 2: red at x 0 and 1, blue at 2 and 3.
    EXPECT_TRUE(StretchBlt(c.dc, 0, 0, 4, 2, mem, 0, 0, 2, 1, SRCCOPY));
    // A width of -2 from x 4 runs leftwards over pixels 3 and 2, so red, the first source pixel,
    // lands at 3 and blue at 2. Row 4 also stretches the drawn area to a height of 5.
    EXPECT_TRUE(StretchBlt(c.dc, 4, 4, -2, 1, mem, 0, 0, 2, 1, SRCCOPY));
    c.finish();
    EXPECT_EQ(c.at(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(c.at(2, 0), qRgb(0, 0, 255));
    EXPECT_EQ(c.ink(), QRect(0, 0, 4, 5));
    EXPECT_EQ(c.at(2, 4), qRgb(0, 0, 255)) << "a negative width mirrors";
    EXPECT_EQ(c.at(3, 4), qRgb(255, 0, 0));
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bitmap);
}

// The raised button has its light edge at the top left and the pushed one its dark edge. The
// rectangle shrinks by the two border layers only with DFCS_ADJUSTRECT. An unknown control type
// returns FALSE.
TEST(Gdi, FrameControlPushButtonShowsItsState)
{
    Canvas up(20, 20), down(20, 20);
    RECT r{0, 0, 16, 12};
    RECT inner = r;
    EXPECT_TRUE(DrawFrameControl(up.dc, &inner, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT));
    EXPECT_EQ(inner.left, 2) << "the rectangle shrinks to the face";
    inner = r;
    EXPECT_TRUE(DrawFrameControl(down.dc, &inner, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED));
    EXPECT_EQ(inner.left, 0);
    EXPECT_FALSE(DrawFrameControl(up.dc, &inner, 77, 0));
    up.finish();
    down.finish();
    EXPECT_EQ(up.at(0, 0), sys(COLOR_3DHILIGHT));
    EXPECT_EQ(down.at(0, 0), sys(COLOR_3DDKSHADOW));
    EXPECT_EQ(up.at(8, 6), sys(COLOR_3DFACE));
}

// Device is logical minus window origin plus viewport origin. The viewport ends at (2, 3) after
// the offset, so (10, 20) maps to (2, 3) and (0, 0) to (-8, -17); converting back gives 0 again.
TEST(Gdi, LogicalAndDevicePointsDifferByTheOrigins)
{
    HDC dc = win::createMeasuringDC();
    SetWindowOrgEx(dc, 10, 20, nullptr);
    SetViewportOrgEx(dc, 1, 2, nullptr);
    OffsetViewportOrgEx(dc, 1, 1, nullptr);
    POINT p[2] = {{10, 20}, {0, 0}};
    EXPECT_TRUE(LPtoDP(dc, p, 2));
    EXPECT_EQ(p[0].x, 2);
    EXPECT_EQ(p[0].y, 3);
    EXPECT_EQ(p[1].x, -8);
    EXPECT_TRUE(DPtoLP(dc, p, 2));
    EXPECT_EQ(p[1].y, 0);
    win::destroyDC(dc);
}

// The fixed mapping modes turn physical units into the device's pixels,
// with y pointing up; the free ones follow the extents, the isotropic one
// with equal scales on both axes.
TEST(Gdi, MappingModesMapLogicalUnitsByTheDeviceResolution)
{
    Canvas c;
    const int dpi = GetDeviceCaps(c.dc, LOGPIXELSX);
    struct Case {
        int mode;
        POINT oneInch;
    };
    // One inch in each mode's unit: 254 tenths or 2540 hundredths of a millimetre, 100 hundredths
    // or 1000 thousandths of an inch, 1440 twips. The negative y lies down the page and so maps to
    // a positive device y.
    const Case cases[] = {{MM_LOMETRIC, {254, -254}}, {MM_HIMETRIC, {2540, -2540}}, {MM_LOENGLISH, {100, -100}},
                          {MM_HIENGLISH, {1000, -1000}}, {MM_TWIPS, {1440, -1440}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        SetMapMode(c.dc, k.mode);
        POINT p = k.oneInch;
        LPtoDP(c.dc, &p, 1);
        EXPECT_EQ(p.x, dpi);
        EXPECT_EQ(p.y, dpi);
        DPtoLP(c.dc, &p, 1);
        // The device point was rounded to a whole pixel, so the way back may miss by up to the
        // units one pixel spans: in twips at 96 dots per inch, 1440 / 96 = 15, plus one for
        // rounding.
        EXPECT_NEAR(p.x, k.oneInch.x, k.oneInch.x / dpi + 1);
    }

    SetMapMode(c.dc, MM_ANISOTROPIC);
    SetWindowExtEx(c.dc, 100, 100, nullptr);
    // The scales are 200 / 100 = 2 and -50 / 100 = -0.5, so (10, 10) maps to (20, -5).
    SetViewportExtEx(c.dc, 200, -50, nullptr);
    POINT p{10, 10};
    LPtoDP(c.dc, &p, 1);
    EXPECT_EQ(p.x, 20);
    EXPECT_EQ(p.y, -5);
    SetMapMode(c.dc, MM_ISOTROPIC);
    // The window extents go first, since the viewport is fitted against them. The scales would be
    // 2 and 0.5; the smaller one wins, so the width 200 shrinks to 50 while the height keeps its
    // size and sign.
    SetWindowExtEx(c.dc, 100, 100, nullptr);
    SetViewportExtEx(c.dc, 200, -50, nullptr);
    SIZE viewport;
    GetViewportExtEx(c.dc, &viewport);
    EXPECT_EQ(viewport.cx, 50) << "the larger scale gives way";
    EXPECT_EQ(viewport.cy, -50);

    // Drawing goes through the mapping: a tenth of an inch square.
    SetMapMode(c.dc, MM_LOENGLISH);
    RECT r{0, 0, 10, -10};
    FillRect(c.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    c.finish();
    // Ten hundredths of an inch are a tenth of the resolution, rounded: at 96 dots per inch, (96 +
    // 5) / 10 = 10 pixels a side.
    EXPECT_EQ(c.ink(), QRect(0, 0, (dpi + 5) / 10, (dpi + 5) / 10));
}

// With y pointing up, text still hangs down from its reference point and
// stands upright: a "T"'s bar is at the top of its ink.
TEST(Gdi, TextStandsUprightWhenTheYAxisPointsUp)
{
    for (bool drawText : {false, true}) {
        SCOPED_TRACE(drawText ? "DrawText" : "TextOut");
        Canvas c(200, 160);
        SetMapMode(c.dc, MM_LOENGLISH);
        LOGFONT lf{};
        lf.lfHeight = -80;  // 0.8 inch
        std::strcpy(lf.lfFaceName, "Sans");
        HFONT font = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(c.dc, font);
        SetBkMode(c.dc, TRANSPARENT);
        if (drawText) {
            // With y pointing up, the bottom of the rectangle is the smaller number: -150 lies
            // further down the page than -20.
            RECT r{20, -20, 180, -150};
            DrawText(c.dc, "T", 1, &r, DT_LEFT | DT_TOP | DT_SINGLELINE);
        } else {
            TextOut(c.dc, 20, -20, "T", 1);
        }
        SelectObject(c.dc, old);
        DeleteObject(font);
        // Read before finish(), which destroys the context.
        const int dpi = GetDeviceCaps(c.dc, LOGPIXELSY);
        c.finish();
        const QRect ink = c.ink();
        ASSERT_FALSE(ink.isEmpty());
        // 20 hundredths of an inch are a fifth of the resolution; the one pixel less allows for
        // rounding.
        EXPECT_GE(ink.top(), dpi / 5 - 1) << "below the reference point on the page";
        int widest = 0, widestRow = 0;
        for (int y = ink.top(); y <= ink.bottom(); ++y) {
            int n = 0;
            for (int x = ink.left(); x <= ink.right(); ++x)
                n += c.at(x, y) != kWhite;
            // A strict comparison keeps the topmost of equally wide rows. The bar is wider than
            // the stem, so upright text has this row in the top quarter of its ink, and flipped
            // text would have it near the bottom.
            if (n > widest) {
                widest = n;
                widestRow = y;
            }
        }
        EXPECT_LT(widestRow, ink.top() + ink.height() / 4);
    }
}

namespace {

// Code that checks its own drawing reads it back from the window's DC once
// the window has painted.
TEST(Gdi, GetPixelOnAWindowDcReadsWhatThePaintDrew)
{
    testing_support::MessageRecorder recorder;
    // Both windows share this handler, so the top window shows the same red and blue halves as the
    // child. BeginPaint and EndPaint must be paired: they mark the area as painted, and without
    // them WM_PAINT would keep coming.
    recorder.setHandler([](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != WM_PAINT)
            return false;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT left{0, 0, 20, 40};
        RECT right{20, 0, 40, 40};
        HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 200));
        FillRect(dc, &left, red);
        FillRect(dc, &right, blue);
        DeleteObject(red);
        DeleteObject(blue);
        EndPaint(hwnd, &ps);
        result = 0;
        return true;
    });
    HWND top = recorder.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
    HWND child = recorder.create(WS_CHILD | WS_VISIBLE | WS_BORDER, 60, 30, 60, 50, top);
    // Has the painting done at once, so that there are pixels to read below.
    UpdateWindow(top);

    HDC dc = GetDC(child);
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(200, 0, 0));
    EXPECT_EQ(GetPixel(dc, 25, 5), RGB(0, 0, 200));
    EXPECT_EQ(GetPixel(dc, 500, 5), CLR_INVALID);
    ReleaseDC(child, dc);
    // The window DC starts at the border.
    HDC window = GetWindowDC(child);
    // The border is one pixel wide, so (6, 6) here is (5, 5) in the client area, while (0, 0)
    // falls on the border.
    EXPECT_EQ(GetPixel(window, 6, 6), RGB(200, 0, 0));
    EXPECT_NE(GetPixel(window, 0, 0), RGB(200, 0, 0));
    ReleaseDC(child, window);
    HDC topDc = GetDC(top);
    // The child starts at (60, 30), so this point belongs to the top window's own painting.
    EXPECT_EQ(GetPixel(topDc, 25, 5), RGB(0, 0, 200));
    ReleaseDC(top, topDc);
    // Destroys the child along with its parent.
    DestroyWindow(top);
}

}  // namespace
