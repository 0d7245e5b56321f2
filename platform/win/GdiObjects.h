// The GDI object table: fonts, brushes, pens and bitmaps behind HGDIOBJ
// handles, the stock objects, and the mapping of classic font requests to
// the fonts this desktop has. Platform code only.
#pragma once

#include "win/WinGdi.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QBrush>
#include <QPen>

namespace win {

enum class GdiKind { Font, Brush, Pen, Bitmap };

// One GDI object. Only the fields of its kind are meaningful.
struct GdiObject {
    GdiKind kind = GdiKind::Brush;
    bool stock = false;        // stock objects survive DeleteObject

    // Font: the request as given, and the font it maps to.
    LOGFONT logFont{};
    QFont font;
    bool followsDesktopFont = false;  // stock UI fonts track QApplication::font()

    // Brush: solid colour, null, system colour or pattern.
    UINT brushStyle = BS_SOLID;
    COLORREF color = 0;               // brush and pen colour
    int sysColorIndex = -1;           // GetSysColorBrush: the colour is read at each use
    QImage pattern;                   // BS_PATTERN

    // Pen.
    int penStyle = PS_SOLID;
    int penWidth = 1;

    // Bitmap: pixels as RGB32 (ARGB32 when the source carried alpha), the
    // depth it was created with, and the memory DC it is selected into.
    QImage image;
    int bitsPerPixel = 32;
    HDC selectedInto = nullptr;
};

// The object behind a live handle, or null; with a kind, null also when
// the object is of another kind.
GdiObject* gdiObject(HGDIOBJ handle);
GdiObject* gdiObject(HGDIOBJ handle, GdiKind kind);
HGDIOBJ addGdiObject(GdiObject object);

// A brush's current colour, resolving system colour brushes and the
// (HBRUSH)(COLOR_x + 1) convention; false for null and stale brushes.
bool brushColor(HBRUSH brush, COLORREF& color);
// A Qt brush for painting with an HBRUSH (Qt::NoBrush for a null brush).
QBrush qBrush(HBRUSH brush);

// A Qt pen for an HPEN (Qt::NoPen for a null pen); width 0 draws as 1.
QPen qPen(HPEN pen);
// The 1 x 1 monochrome bitmap a new memory DC holds.
HBITMAP stockBitmap();

QColor qColor(COLORREF color);
COLORREF colorRef(const QColor& color);

// The font a handle stands for; null or stale gives the desktop UI font.
QFont qFont(HFONT font);
// A shared handle for a Qt font, created on first use and reused after.
HFONT fontHandleFor(const QFont& font);
// The classic request mapped to this machine: a face the machine lacks
// takes the desktop UI font's family; heights follow the classic rules.
QFont mapLogFont(const LOGFONT& logFont);
// The classic description of a Qt font (negative pixel height).
LOGFONT logFontFor(const QFont& font);

// The vertical resolution fonts are sized with (GetDeviceCaps LOGPIXELSY).
int logicalDpi();

// Average character width (of the 52 letters, rounded as the classic
// system rounds it) and character cell height of a font, the base of
// dialog units.
SIZE dialogBaseUnits(HFONT font);

}  // namespace win
