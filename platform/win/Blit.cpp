// Block transfers between DCs: BitBlt and StretchBlt with the common raster
// operations, and PatBlt with the DC's brush. Monochrome bitmaps convert as
// the classic API converts them: to colour through the destination's text
// and background colours, from colour by the source's background colour.
#include "win/Bitmap.h"
#include "win/DeviceContext.h"
#include "win/GdiObjects.h"
#include "win/Win32.h"

#include <QPainter>

namespace win {
namespace {

// Lists the operations that work without a source; every other code, known or not, counts as
// needing one.
bool needsSource(DWORD rop)
{
    return rop != PATCOPY && rop != PATINVERT && rop != DSTINVERT && rop != BLACKNESS && rop != WHITENESS;
}

QPainter::CompositionMode compositionFor(DWORD rop)
{
    switch (rop) {
    case SRCAND: return QPainter::RasterOp_SourceAndDestination;
    case SRCPAINT: return QPainter::RasterOp_SourceOrDestination;
    case SRCINVERT: return QPainter::RasterOp_SourceXorDestination;
    case NOTSRCCOPY: return QPainter::RasterOp_NotSource;
    case SRCERASE: return QPainter::RasterOp_SourceAndNotDestination;
    case MERGEPAINT: return QPainter::RasterOp_NotSourceOrDestination;
    // SRCCOPY lands here, and so does any code without a case of its own: both copy plainly.
    default: return QPainter::CompositionMode_Source;
    }
}

// The depth has to come from the DC, since a monochrome bitmap's pixels are stored in 32 bits like
// the rest.
bool isMonochrome(DeviceContext& dc) { return dc.kind() == DeviceContext::Kind::Memory && dc.bitsPerPixel() == 1; }

// The source pixels of a logical rectangle of a DC; outside the surface
// they read as black.
bool sourcePixels(DeviceContext& source, const QRect& logical, QImage& out)
{
    QImage* image = source.targetImage();
    if (!image)
        return false;
    // Only the corner goes through the mapping; the size is taken over as it is, one logical unit
    // to one pixel.
    QRect deviceRect(source.toDevice(logical.topLeft()) + source.imageOrigin(), logical.size());
    // The pixels are copied before anything is drawn, so source and destination may be the same
    // surface and overlap.
    out = image->copy(deviceRect).convertToFormat(QImage::Format_RGB32);
    return true;
}

// White becomes the background colour and anything else the text colour; the top byte is masked
// off because it carries no colour.
void monoToColour(QImage& image, QRgb foreground, QRgb background)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = (line[x] & 0xFFFFFF) == 0xFFFFFF ? background : foreground;
    }
}

// The reverse rule: pixels equal to the source's background colour turn white, all others black.
void colourToMono(QImage& image, QRgb background)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = (line[x] & 0xFFFFFF) == (background & 0xFFFFFF) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
}

bool patternBlit(DeviceContext& dc, const QRect& r, DWORD rop)
{
    DcPainter p(dc);
    // With nothing to paint on, the call still counts as a success.
    if (!p)
        return true;
    switch (rop) {
    case BLACKNESS: p->fillRect(r, Qt::black); return true;
    case WHITENESS: p->fillRect(r, Qt::white); return true;
    case DSTINVERT:
        p->setCompositionMode(QPainter::RasterOp_NotDestination);
        // The fill colour has no effect here, as this mode inverts what is already there.
        p->fillRect(r, Qt::black);
        return true;
    case PATINVERT:
        p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p->fillRect(r, qBrush(dc.state().brush));
        return true;
    case PATCOPY: p->fillRect(r, qBrush(dc.state().brush)); return true;
    default: return false;
    }
}

// Moves the origin so that the same area gets a positive size: x = 10 with width -4 becomes x = 6
// with width 4. The mirroring a negative size asks for is worked out by StretchBlt.
QRect normalized(int x, int y, int width, int height)
{
    if (width < 0) {
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
    return QRect(x, y, width, height);
}

BOOL transfer(HDC dest, const QRect& target, HDC source, const QRect& from, bool mirrorX, bool mirrorY, DWORD rop)
{
    DeviceContext* d = deviceContext(dest);
    if (!d)
        return FALSE;
    // Decided before the source is looked up, so these operations accept a null source DC.
    if (!needsSource(rop))
        return patternBlit(*d, target, rop) ? TRUE : FALSE;
    DeviceContext* s = deviceContext(source);
    if (!s)
        return FALSE;
    QImage pixels;
    if (!sourcePixels(*s, from, pixels))
        return FALSE;
    bool monoSource = isMonochrome(*s);
    bool monoDest = isMonochrome(*d);
    // Colours are converted only when exactly one side is monochrome; between two of the same kind
    // the pixels pass unchanged.
    if (monoSource && !monoDest)
        monoToColour(pixels, qColor(d->state().textColor).rgb(), qColor(d->state().bkColor).rgb());
    else if (!monoSource && monoDest)
        colourToMono(pixels, qColor(s->state().bkColor).rgb());
    if (mirrorX || mirrorY)
        pixels = pixels.mirrored(mirrorX, mirrorY);
    if (pixels.size() != target.size())
        pixels = pixels.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return drawImageOn(dest, target.topLeft(), pixels, pixels.rect(), int(compositionFor(rop))) ? TRUE : FALSE;
}

}  // namespace
}  // namespace win

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop)
{
    // A negative size draws nothing here, while StretchBlt takes it as mirroring. An empty
    // transfer succeeds as long as the destination is valid.
    if (width <= 0 || height <= 0)
        return win::deviceContext(dest) ? TRUE : FALSE;
    return win::transfer(dest, QRect(x, y, width, height), source, QRect(sx, sy, width, height), false, false, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sourceWidth,
                int sourceHeight, DWORD rop)
{
    if (width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0)
        return win::deviceContext(dest) ? TRUE : FALSE;
    // Only differing signs mirror: a width of -10 from a source width of -20 comes out unmirrored,
    // as the two flips cancel.
    bool mirrorX = (width < 0) != (sourceWidth < 0);
    bool mirrorY = (height < 0) != (sourceHeight < 0);
    return win::transfer(dest, win::normalized(x, y, width, height), source,
                         win::normalized(sx, sy, sourceWidth, sourceHeight), mirrorX, mirrorY, rop);
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop)
{
    win::DeviceContext* d = win::deviceContext(dc);
    if (!d)
        return FALSE;
    // An operation that needs a source has no case in patternBlit, so it returns FALSE.
    return win::patternBlit(*d, win::normalized(x, y, width, height), rop) ? TRUE : FALSE;
}
