// The GDI object table, the stock objects and font mapping. Fonts, brushes,
// pens and bitmaps share one table so that SelectObject and DeleteObject can
// take any of them through an HGDIOBJ.
#include "win/GdiObjects.h"

#include "win/DeviceContext.h"
#include "win/HandleTable.h"
#include "win/Win32.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace win {
namespace {

// Built at the first call, so the table is ready whatever the order of static initialisation.
HandleTable<GdiObject, HGDIOBJ>& objects()
{
    static HandleTable<GdiObject, HGDIOBJ> table;
    return table;
}

// Faces of the classic desktop that stand for "the UI font" wherever they
// appear; they map to the desktop font even on a machine that has them.
bool isClassicUiFace(const QString& face)
{
    static const char* const faces[] = {"", "MS Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2",
                                        "Microsoft Sans Serif", "Tahoma", "System", "Segoe UI",
                                        "Helv", "MS Serif"};
    for (const char* f : faces)
        if (face.compare(QLatin1String(f), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The faces dialog templates name for the classic dialog font, a bitmap
// face narrower for its height than today's desktop fonts: texts laid out
// for it overrun their rectangles in those. They map to a face of similar
// metrics, which the set-up installs, at the size whose cell matches the
// classic one (13 pixels for 8 points at 96 dpi); without that face, to the
// desktop font as the other UI faces.
constexpr const char* kDialogStandInFace = "Liberation Sans";
constexpr int kClassicCell = 13;       // the classic face's cell height ...
constexpr int kClassicCharacter = 11;  // ... for this character height

bool isDialogTemplateFace(const QString& face)
{
    static const char* const faces[] = {"MS Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2"};
    for (const char* f : faces)
        if (face.compare(QLatin1String(f), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool hasDialogStandIn()
{
    // Asked once and kept, so a font installed while the program runs is not noticed.
    static const bool installed = QFontDatabase::hasFamily(QLatin1String(kDialogStandInFace));
    return installed;
}

// The stand-in at the smallest pixel size whose cell is at least the
// classic face's for that character height.
void applyClassicCharacterHeight(QFont& font, int pixels)
{
    // Scales the character height to the classic cell, rounded to nearest: 11 gives (143 + 5) / 11
    // = 13, and 16 gives (208 + 5) / 11 = 19.
    const int classicCell = (pixels * kClassicCell + kClassicCharacter / 2) / kClassicCharacter;
    // The search starts at the character height, so the result is never smaller than that. The
    // upper bound ends it for a font whose metrics do not reach the cell; the plain character
    // height is then used.
    for (int size = std::max(1, pixels); size < 2 * classicCell; ++size) {
        font.setPixelSize(size);
        QFontMetrics fm(font);
        if (fm.ascent() + fm.descent() >= classicCell)
            return;
    }
    font.setPixelSize(std::max(1, pixels));
}

bool isClassicFixedFace(const QString& face)
{
    static const char* const faces[] = {"Courier", "Courier New", "Fixedsys", "Terminal", "Lucida Console"};
    for (const char* f : faces)
        if (face.compare(QLatin1String(f), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The order of the tests decides the result. A UI face becomes the desktop font even if installed,
// unless a fixed pitch is wanted; next an installed face is taken as named; then fixed requests
// and classic fixed faces get the system's fixed font. "Tahoma" with FIXED_PITCH fails the first
// two tests and ends with the fixed font, as does "Courier New" on a machine without it.
QString familyFor(const LOGFONT& lf)
{
    // A name may fill the whole array with no terminating zero, so the length is bounded by the
    // array.
    QString face = QString::fromLatin1(lf.lfFaceName, int(strnlen(lf.lfFaceName, LF_FACESIZE)));
    bool wantsFixed = (lf.lfPitchAndFamily & 0x03) == FIXED_PITCH || (lf.lfPitchAndFamily & 0xF0) == FF_MODERN;
    if (isClassicUiFace(face) && !wantsFixed)
        return QApplication::font().family();
    if (!isClassicUiFace(face) && QFontDatabase::hasFamily(face))
        return face;
    if (wantsFixed || isClassicFixedFace(face))
        return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    return QApplication::font().family();
}

// A negative height is the em height in pixels. When a whole point size
// gives exactly that height at the current resolution (as a dialog font
// made from a point size does), the font keeps that point size.
void applyCharacterHeight(QFont& font, int pixels)
{
    const int dpi = logicalDpi();
    for (int points = 1; points <= 144; ++points) {
        // At 96 dpi, 8 points give 10.67, rounded to 11, so a height of 11 becomes 8 points. A
        // height of 10 has no match, since 7 points give 9 and 8 give 11; the loop stops there and
        // the font is sized in pixels.
        int h = MulDiv(points, dpi, 72);
        if (h == pixels) {
            font.setPointSize(points);
            return;
        }
        if (h > pixels)
            break;
    }
    font.setPixelSize(std::max(1, pixels));
}

// A positive height is the cell height (ascent plus descent).
void applyCellHeight(QFont& font, int cell)
{
    QFont probe = font;
    // Measures the font at a trial size and scales by the outcome, taking the cell to grow in
    // proportion to the pixel size. For a cell of 20 that measures 25 at the trial size, the
    // result is 20 * 20 / 25 = 16. Rounding can leave the final cell slightly off.
    probe.setPixelSize(cell);
    QFontMetrics fm(probe);
    int probeCell = std::max(1, fm.ascent() + fm.descent());
    font.setPixelSize(std::max(1, int(std::lround(double(cell) * cell / probeCell))));
}

// The LOGFONT is worked out from the Qt font here, while CreateFontIndirect keeps the one its
// caller passed. With followsDesktop set, qFont() disregards the stored font and asks the
// application for its present one.
GdiObject makeFontObject(const QFont& font, bool followsDesktop)
{
    GdiObject o;
    o.kind = GdiKind::Font;
    o.font = font;
    o.logFont = logFontFor(font);
    o.followsDesktopFont = followsDesktop;
    return o;
}

GdiObject makeBrush(COLORREF color, UINT style = BS_SOLID)
{
    GdiObject o;
    o.kind = GdiKind::Brush;
    o.brushStyle = style;
    o.color = color;
    return o;
}

GdiObject makePen(int style, int width, COLORREF color)
{
    GdiObject o;
    o.kind = GdiKind::Pen;
    o.penStyle = style;
    o.penWidth = width;
    o.color = color;
    return o;
}

HGDIOBJ addStock(GdiObject o)
{
    o.stock = true;
    return addGdiObject(std::move(o));
}

// Makes a new object at each call, so it must be reached through GetStockObject, which keeps the
// handle. Indexes that share a case, such as the three fixed fonts, still get a handle each.
HGDIOBJ createStockObject(int index)
{
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    switch (index) {
    case WHITE_BRUSH: return addStock(makeBrush(RGB(255, 255, 255)));
    case LTGRAY_BRUSH: return addStock(makeBrush(RGB(192, 192, 192)));
    case GRAY_BRUSH: return addStock(makeBrush(RGB(128, 128, 128)));
    case DKGRAY_BRUSH: return addStock(makeBrush(RGB(64, 64, 64)));
    case BLACK_BRUSH: return addStock(makeBrush(RGB(0, 0, 0)));
    case NULL_BRUSH: return addStock(makeBrush(0, BS_NULL));
    case DC_BRUSH: return addStock(makeBrush(RGB(255, 255, 255)));
    case WHITE_PEN: return addStock(makePen(PS_SOLID, 1, RGB(255, 255, 255)));
    case BLACK_PEN: return addStock(makePen(PS_SOLID, 1, RGB(0, 0, 0)));
    case NULL_PEN: return addStock(makePen(PS_NULL, 1, 0));
    case DC_PEN: return addStock(makePen(PS_SOLID, 1, RGB(0, 0, 0)));
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: return addStock(makeFontObject(fixed, false));
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case DEFAULT_GUI_FONT: return addStock(makeFontObject(QApplication::font(), true));
    default: return nullptr;
    }
}

// Sizes the cache in GetStockObject. An index handled above has to be below this number, or the
// range check there turns it away.
constexpr int kStockCount = 20;

// Win32 lets a system colour index plus one stand in for a brush handle, so 1 to 31 mean indexes 0
// to 30. Handles from the object table must stay out of that range, as brushColor tests for it
// first.
bool isSysColorBrushValue(HBRUSH brush)
{
    auto v = reinterpret_cast<std::uintptr_t>(brush);
    return v >= 1 && v <= 31;
}

}  // namespace

GdiObject* gdiObject(HGDIOBJ handle) { return objects().get(handle); }

// A live handle of the wrong kind is treated like an unknown one, so callers need a single null
// test.
GdiObject* gdiObject(HGDIOBJ handle, GdiKind kind)
{
    GdiObject* o = objects().get(handle);
    return o && o->kind == kind ? o : nullptr;
}

HGDIOBJ addGdiObject(GdiObject object) { return objects().add(std::make_unique<GdiObject>(std::move(object))); }

// One shared bitmap, marked as stock so that DeleteObject leaves it in place. Its image has 32-bit
// pixels, but bitsPerPixel makes GetObject describe it as monochrome, with rows of ((1 * 1 + 15) /
// 16) * 2 = 2 bytes.
HBITMAP stockBitmap()
{
    static HGDIOBJ handle = [] {
        GdiObject o;
        o.kind = GdiKind::Bitmap;
        o.stock = true;
        o.image = QImage(1, 1, QImage::Format_RGB32);
        o.image.fill(Qt::black);
        o.bitsPerPixel = 1;
        return addGdiObject(std::move(o));
    }();
    return static_cast<HBITMAP>(handle);
}

QColor qColor(COLORREF color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }

COLORREF colorRef(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }

// Writes the colour only when it returns true; a null brush or an unknown handle leaves it
// untouched.
bool brushColor(HBRUSH brush, COLORREF& color)
{
    if (isSysColorBrushValue(brush)) {
        color = GetSysColor(int(reinterpret_cast<std::uintptr_t>(brush)) - 1);
        return true;
    }
    GdiObject* o = gdiObject(brush, GdiKind::Brush);
    if (!o || o->brushStyle == BS_NULL)
        return false;
    // A brush tied to a system colour looks it up at each call, so it follows a change of the
    // desktop's colours.
    color = o->sysColorIndex >= 0 ? GetSysColor(o->sysColorIndex) : o->color;
    return true;
}

QBrush qBrush(HBRUSH brush)
{
    // Patterns come first because brushColor would accept such a brush and answer with its unused
    // colour, 0, which is black.
    if (GdiObject* o = gdiObject(brush, GdiKind::Brush); o && o->brushStyle == BS_PATTERN)
        return QBrush(o->pattern);
    COLORREF color;
    if (!brushColor(brush, color))
        return QBrush(Qt::NoBrush);
    return QBrush(qColor(color));
}

QPen qPen(HPEN pen)
{
    GdiObject* o = gdiObject(pen, GdiKind::Pen);
    if (!o || o->penStyle == PS_NULL)
        return QPen(Qt::NoPen);
    QPen p(qColor(o->color));
    // Width 0 means a one-pixel line in GDI. The cap and join are set because Qt's defaults
    // differ: a square cap would extend a line beyond its end points.
    p.setWidth(std::max(1, o->penWidth));
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    switch (o->penStyle) {
    case PS_DASH: p.setStyle(Qt::DashLine); break;
    case PS_DOT: p.setStyle(Qt::DotLine); break;
    case PS_DASHDOT: p.setStyle(Qt::DashDotLine); break;
    case PS_DASHDOTDOT: p.setStyle(Qt::DashDotDotLine); break;
    default: p.setStyle(Qt::SolidLine); break;
    }
    return p;
}

// Falls back to 96 without a screen or with a useless value, so callers can divide by it. Both
// directions of the font conversion use it and therefore agree: at 96 dpi, logFontFor turns 8
// points into -11 and mapLogFont turns -11 back into 8 points.
int logicalDpi()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    int dpi = screen ? int(std::lround(screen->logicalDotsPerInchY())) : 96;
    return dpi > 0 ? dpi : 96;
}

QFont mapLogFont(const LOGFONT& lf)
{
    // Starting from the desktop font fills in what the LOGFONT leaves open; a height of 0 keeps
    // the desktop font's size.
    QFont font = QApplication::font();
    const QString face = QString::fromLatin1(lf.lfFaceName, int(strnlen(lf.lfFaceName, LF_FACESIZE)));
    const bool wantsFixed = (lf.lfPitchAndFamily & 0x03) == FIXED_PITCH || (lf.lfPitchAndFamily & 0xF0) == FF_MODERN;
    const bool standIn = isDialogTemplateFace(face) && !wantsFixed && hasDialogStandIn();
    font.setFamily(standIn ? QLatin1String(kDialogStandInFace) : familyFor(lf));
    if (lf.lfHeight < 0 && standIn)
        applyClassicCharacterHeight(font, -lf.lfHeight);
    else if (lf.lfHeight < 0)
        applyCharacterHeight(font, -lf.lfHeight);
    else if (lf.lfHeight > 0)
        applyCellHeight(font, lf.lfHeight);
    // Both sides use the same weight scale of 1 to 1000, so clamping is enough; FW_DONTCARE lies
    // below it and is taken as normal.
    LONG weight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp<LONG>(lf.lfWeight, 1, 1000);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    if ((lf.lfPitchAndFamily & 0x03) == FIXED_PITCH)
        font.setFixedPitch(true);
    return font;
}

LOGFONT logFontFor(const QFont& font)
{
    LOGFONT lf{};
    // Qt reports a pixel size of -1 for a font sized in points, which then needs converting. The
    // height is negative in both cases because it is an em height, not a cell height.
    if (font.pixelSize() > 0)
        lf.lfHeight = -font.pixelSize();
    else
        lf.lfHeight = -LONG(std::lround(font.pointSizeF() * logicalDpi() / 72.0));
    lf.lfWeight = LONG(font.weight());
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = font.fixedPitch() ? FIXED_PITCH : VARIABLE_PITCH;
    // Cut to leave the last byte of the zeroed array as the terminator.
    QByteArray face = font.family().toUtf8().left(LF_FACESIZE - 1);
    std::memcpy(lf.lfFaceName, face.constData(), std::size_t(face.size()));
    return lf;
}

// A null handle, or one that is not a font, yields the desktop font, so callers get a usable font
// without a check.
QFont qFont(HFONT font)
{
    GdiObject* o = gdiObject(font, GdiKind::Font);
    if (!o || o->followsDesktopFont)
        return QApplication::font();
    return o->font;
}

// Equal fonts share one handle through Qt's font key, so repeated calls do not fill the table.
// Because it is shared, a caller that deletes the handle takes it from the others too.
HFONT fontHandleFor(const QFont& font)
{
    static std::unordered_map<std::string, HGDIOBJ> cache;
    std::string key = font.key().toStdString();
    auto it = cache.find(key);
    // The cached handle may have been deleted since; the table lookup notices that, and a fresh
    // object then replaces the entry.
    if (it != cache.end() && gdiObject(it->second, GdiKind::Font))
        return static_cast<HFONT>(it->second);
    HGDIOBJ handle = addGdiObject(makeFontObject(font, false));
    cache[key] = handle;
    return static_cast<HFONT>(handle);
}

SIZE dialogBaseUnits(HFONT font)
{
    QFontMetrics fm(qFont(font));
    // A width of 350 for the 52 letters gives 350 / 26 = 13, then (13 + 1) / 2 = 7 as the average
    // character width.
    int width = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The classic average: the width of 26 letters, halved with rounding.
    LONG cx = LONG((width / 26 + 1) / 2);
    return SIZE{std::max<LONG>(1, cx), LONG(fm.ascent() + fm.descent())};
}

}  // namespace win

using win::GdiKind;
using win::GdiObject;

// Objects are made at the first request, not at start-up, since the fonts need the application
// object. Later requests for an index return the same handle.
HGDIOBJ GetStockObject(int index)
{
    static std::array<HGDIOBJ, win::kStockCount> stock{};
    if (index < 0 || index >= win::kStockCount)
        return nullptr;
    if (!stock[std::size_t(index)])
        stock[std::size_t(index)] = win::createStockObject(index);
    return stock[std::size_t(index)];
}

BOOL DeleteObject(HGDIOBJ object)
{
    GdiObject* o = win::gdiObject(object);
    if (!o) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Success without removal: callers may delete a stock object like any other, and the shared
    // handle stays valid for everyone else.
    if (o->stock)
        return TRUE;
    // A bitmap stays while the context it is selected into exists. The lookup matters because
    // selectedInto may name a context that is already gone, which must not block the deletion.
    if (o->kind == GdiKind::Bitmap && o->selectedInto && win::deviceContext(o->selectedInto))
        return FALSE;
    win::objects().remove(object);
    return TRUE;
}

int GetObject(HGDIOBJ object, int size, LPVOID buffer)
{
    GdiObject* o = win::gdiObject(object);
    if (!o)
        return 0;
    // A null buffer asks for the size needed. A short buffer receives the first bytes of the
    // structure and the count copied; a size of zero or less copies nothing and returns 0.
    auto copyOut = [&](const void* data, int needed) {
        if (!buffer)
            return needed;
        int n = std::min(size, needed);
        if (n <= 0)
            return 0;
        std::memcpy(buffer, data, std::size_t(n));
        return n;
    };
    switch (o->kind) {
    case GdiKind::Font: return copyOut(&o->logFont, int(sizeof(LOGFONT)));
    case GdiKind::Bitmap: {
        BITMAP bm{};
        bm.bmWidth = o->image.width();
        bm.bmHeight = o->image.height();
        // Rows are counted in whole 16-bit words: 17 pixels at 1 bit give (17 + 15) / 16 = 2
        // words, so 4 bytes.
        bm.bmWidthBytes = ((bm.bmWidth * o->bitsPerPixel + 15) / 16) * 2;
        bm.bmPlanes = 1;
        bm.bmBitsPixel = WORD(o->bitsPerPixel);
        return copyOut(&bm, int(sizeof(BITMAP)));
    }
    case GdiKind::Pen: {
        // A LOGPEN carries its width in the x of a point; y is unused.
        LOGPEN lp{UINT(o->penStyle), POINT{o->penWidth, 0}, o->color};
        return copyOut(&lp, int(sizeof(LOGPEN)));
    }
    case GdiKind::Brush: {
        COLORREF color = o->sysColorIndex >= 0 ? GetSysColor(o->sysColorIndex) : o->color;
        LOGBRUSH lb{o->brushStyle, color, 0};
        return copyOut(&lb, int(sizeof(LOGBRUSH)));
    }
    }
    return 0;
}

DWORD GetObjectType(HGDIOBJ object)
{
    // Contexts live outside the object table, so they are looked up separately and first. This
    // relies on a context and an object never having the same handle value.
    if (win::DeviceContext* dc = win::deviceContext(static_cast<HDC>(object)))
        return dc->kind() == win::DeviceContext::Kind::Memory ? OBJ_MEMDC : OBJ_DC;
    GdiObject* o = win::gdiObject(object);
    if (!o)
        return 0;
    switch (o->kind) {
    case GdiKind::Font: return OBJ_FONT;
    case GdiKind::Brush: return OBJ_BRUSH;
    case GdiKind::Pen: return OBJ_PEN;
    case GdiKind::Bitmap: return OBJ_BITMAP;
    }
    return 0;
}

HFONT CreateFontIndirect(const LOGFONT* logFont)
{
    if (!logFont) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    GdiObject o;
    o.kind = GdiKind::Font;
    // The request is kept as given, so GetObject returns the face and height asked for even when
    // mapLogFont chose another font.
    o.logFont = *logFont;
    // Terminated before mapping, as the caller's name may fill the array.
    o.logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    o.font = win::mapLogFont(o.logFont);
    return static_cast<HFONT>(win::addGdiObject(std::move(o)));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                 DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = BYTE(italic);
    lf.lfUnderline = BYTE(underline);
    lf.lfStrikeOut = BYTE(strikeOut);
    lf.lfCharSet = BYTE(charSet);
    lf.lfOutPrecision = BYTE(outPrecision);
    lf.lfClipPrecision = BYTE(clipPrecision);
    lf.lfQuality = BYTE(quality);
    lf.lfPitchAndFamily = BYTE(pitchAndFamily);
    if (faceName)
        std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    // Keeps the three colour bytes and drops the top one, which is not part of the colour.
    return static_cast<HBRUSH>(win::addGdiObject(win::makeBrush(color & 0xFFFFFF)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* logBrush)
{
    if (!logBrush)
        return nullptr;
    if (logBrush->lbStyle == BS_NULL)
        return static_cast<HBRUSH>(win::addGdiObject(win::makeBrush(0, BS_NULL)));
    // For a pattern, lbHatch holds a bitmap handle. Styles not tested here, hatches among them,
    // become a solid brush in lbColor.
    if (logBrush->lbStyle == BS_PATTERN)
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(logBrush->lbHatch));
    return CreateSolidBrush(logBrush->lbColor);
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    GdiObject* source = win::gdiObject(bitmap, GdiKind::Bitmap);
    if (!source)
        return nullptr;
    GdiObject o = win::makeBrush(0, BS_PATTERN);
    // A deep copy, so the brush is unaffected when the bitmap is drawn on or deleted later.
    o.pattern = source->image.copy();
    return static_cast<HBRUSH>(win::addGdiObject(std::move(o)));
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        style = PS_SOLID;
    // A negative width is stored as 0, which GetObject reports as it is and qPen draws one pixel
    // wide.
    return static_cast<HPEN>(win::addGdiObject(win::makePen(style, std::max(0, width), color & 0xFFFFFF)));
}
