// Bitmaps: decoding of device-independent bitmaps (packed, as resources
// hold them, or as .bmp files), bitmap creation and the loading calls.
#include "win/Bitmap.h"

#include "win/DeviceContext.h"
#include "win/GdiObjects.h"
#include "win/Icon.h"
#include "win/Win32.h"

#include <QFile>
#include <QImage>

#include <cstring>
#include <map>
#include <tuple>

namespace win {
namespace {

constexpr DWORD kCoreHeaderSize = 12;
constexpr DWORD kInfoHeaderSize = 40;

DWORD readDword(const BYTE* p) { return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24; }
WORD readWord(const BYTE* p) { return WORD(p[0] | p[1] << 8); }

// What the header of a packed DIB says.
struct DibLayout {
    int width = 0;
    int height = 0;          // rows in the header, always positive
    bool topDown = false;
    int bitCount = 0;
    DWORD compression = BI_RGB;
    std::vector<QRgb> palette;
    // Red, green and blue masks in that order; they stay zero unless the compression is
    // BI_BITFIELDS.
    DWORD masks[3] = {0, 0, 0};
    // Counted from the start of the DIB header, not of a .bmp file.
    std::size_t bitsOffset = 0;
};

// Walks the header, the masks and the colour table in storage order, checking each against size
// before reading it. That the pixel bits fit is not checked here: decodeDibPixels does so once it
// knows how many rows it wants. On false, out may be partly filled.
bool parseLayout(const BYTE* data, std::size_t size, DibLayout& out)
{
    if (size < 4)
        return false;
    DWORD headerSize = readDword(data);
    // The size field also tells the kinds apart: 12 is a core header, 40 or more an info header or
    // one of its larger successors.
    if (headerSize > size || (headerSize != kCoreHeaderSize && headerSize < kInfoHeaderSize))
        return false;
    std::size_t entrySize = 4;
    DWORD colorsUsed = 0;
    if (headerSize == kCoreHeaderSize) {
        out.width = readWord(data + 4);
        out.height = SHORT(readWord(data + 6));
        out.bitCount = readWord(data + 10);
        // Core colour tables hold three bytes per entry, without the padding byte of the info
        // header's four.
        entrySize = 3;
    } else {
        out.width = LONG(readDword(data + 4));
        out.height = LONG(readDword(data + 8));
        out.bitCount = readWord(data + 14);
        out.compression = readDword(data + 16);
        colorsUsed = readDword(data + 32);
    }
    // The range is checked before the sign goes: INT_MIN has no magnitude
    // as an int.
    if (out.width <= 0 || out.width > 32768 || out.height == 0 || out.height < -32768 || out.height > 32768)
        return false;
    // The sign of the height only gives the row order: -16 means 16 rows stored from the top down.
    out.topDown = out.height < 0;
    out.height = out.height < 0 ? -out.height : out.height;
    std::size_t offset = headerSize;
    if (out.compression == BI_BITFIELDS) {
        if (out.bitCount != 16 && out.bitCount != 32)
            return false;
        // The masks follow a plain info header; larger headers carry them.
        std::size_t at = headerSize == kInfoHeaderSize ? headerSize : kInfoHeaderSize;
        // The masks start at byte 40 for either kind of header. Only behind a 40-byte header do
        // they lie outside it, so only then does the offset of what follows grow by 12.
        if (at + 12 > size)
            return false;
        for (int i = 0; i < 3; ++i)
            out.masks[i] = readDword(data + at + 4 * std::size_t(i));
        if (headerSize == kInfoHeaderSize)
            offset += 12;
    } else if (out.compression != BI_RGB) {
        return false;
    }
    switch (out.bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
    }
    std::size_t entries = 0;
    // A count of 0 means a full table, 16 entries at 4 bits. A larger count than the depth can
    // index is cut down: 300 at 8 bits becomes 256.
    if (out.bitCount <= 8)
        entries = colorsUsed ? std::min<std::size_t>(colorsUsed, std::size_t(1) << out.bitCount) : std::size_t(1) << out.bitCount;
    if (offset + entries * entrySize > size)
        return false;
    for (std::size_t i = 0; i < entries; ++i) {
        const BYTE* e = data + offset + i * entrySize;
        out.palette.push_back(qRgb(e[2], e[1], e[0]));
    }
    offset += entries * entrySize;
    // Images above 8 bits index no table but may still carry one; it is stepped over to reach the
    // bits, and the offset is held within the data.
    if (out.bitCount > 8 && colorsUsed && headerSize != kCoreHeaderSize)
        offset = std::min(size, offset + std::size_t(colorsUsed) * 4);
    // Filled up with black to every index the depth can express, since pixelAt looks entries up
    // without a range check. With 16 colours stored at 8 bits, a pixel of 200 reads black.
    out.palette.resize(std::size_t(1) << std::min(out.bitCount, 8), qRgb(0, 0, 0));
    out.bitsOffset = offset;
    return true;
}

// One channel value from a bit-field mask, scaled to 8 bits.
int maskedChannel(DWORD value, DWORD mask)
{
    // Without this return the loop below would search for a set bit for ever.
    if (!mask)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    // The mask moved down to bit 0 is also the channel's largest value. For mask 0x7C00 the shift
    // is 10 and max is 31, so a stored 16 becomes 16 * 255 / 31 = 131, and 31 becomes 255.
    DWORD max = mask >> shift;
    return int(((value & mask) >> shift) * 255 / max);
}

// Trusts that row holds the whole scan line and that the palette is filled up. anyAlpha is only
// ever set, never cleared, so one flag can gather the answer for a whole image.
QRgb pixelAt(const DibLayout& l, const BYTE* row, int x, bool& anyAlpha)
{
    switch (l.bitCount) {
    // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5. At 4 bits
    // the even x takes the high half of the byte.
    case 1: return l.palette[(row[x / 8] >> (7 - x % 8)) & 1];
    case 4: return l.palette[(row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F];
    case 8: return l.palette[row[x]];
    case 16: {
        DWORD v = readWord(row + 2 * x);
        if (l.compression == BI_BITFIELDS)
            return qRgb(maskedChannel(v, l.masks[0]), maskedChannel(v, l.masks[1]), maskedChannel(v, l.masks[2]));
        return qRgb(maskedChannel(v, 0x7C00), maskedChannel(v, 0x03E0), maskedChannel(v, 0x001F));
    }
    case 24: return qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    default: {
        const BYTE* p = row + 4 * x;
        if (l.compression == BI_BITFIELDS) {
            DWORD v = readDword(p);
            return qRgb(maskedChannel(v, l.masks[0]), maskedChannel(v, l.masks[1]), maskedChannel(v, l.masks[2]));
        }
        // The fourth byte counts as alpha only if some pixel uses it; many 32-bit images leave it
        // zero throughout, and decodeDibPixels then makes them opaque.
        if (p[3])
            anyAlpha = true;
        return qRgba(p[2], p[1], p[0], p[3]);
    }
    }
}

// bitsPerPixel is the depth the bitmap claims to have, kept apart from the pixels, which the
// callers here hand over in 32-bit form even for a monochrome bitmap.
HGDIOBJ addBitmap(QImage image, int bitsPerPixel)
{
    GdiObject o;
    o.kind = GdiKind::Bitmap;
    o.image = std::move(image);
    o.bitsPerPixel = bitsPerPixel;
    return addGdiObject(std::move(o));
}

// The resource name as a key for shared loads.
std::string nameKey(LPCSTR name)
{
    // An integer id is no pointer and must not be read as a string, so this test comes first. Id
    // 101 gives the key "#101".
    if (IS_INTRESOURCE(name))
        return "#" + std::to_string(reinterpret_cast<UINT_PTR>(name));
    return name ? std::string(name) : std::string();
}

// The steps run in a fixed order: decode, replace the corner colour, map the greys, reduce to
// monochrome, scale. A corner of grey 192 thus gets the window colour before the greys are looked
// at.
HBITMAP loadBitmapImage(HINSTANCE instance, LPCSTR name, int cx, int cy, UINT flags)
{
    QImage image;
    int bpp = 0;
    if (flags & LR_LOADFROMFILE) {
        if (IS_INTRESOURCE(name))
            return nullptr;
        QFile file(QString::fromUtf8(name));
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        QByteArray bytes = file.readAll();
        if (!decodeBmpFile(bytes.constData(), std::size_t(bytes.size()), image, &bpp))
            return nullptr;
    } else {
        const BYTE* data = nullptr;
        std::size_t size = 0;
        if (!resourceBytes(instance, name, RT_BITMAP, data, size) || !decodeDib(data, size, image, &bpp))
            return nullptr;
    }
    // Only sources of up to 8 bits are treated. Their decoded pixels are opaque 32-bit values, so
    // comparing whole values with the top-left pixel is enough.
    if ((flags & LR_LOADTRANSPARENT) && bpp <= 8) {
        QRgb first = image.pixel(0, 0);
        QRgb window = qColor(GetSysColor(COLOR_WINDOW)).rgb();
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (line[x] == first)
                    line[x] = window;
        }
    }
    if (flags & LR_LOADMAP3DCOLORS)
        mapClassicGreys(image);
    // The trip through Format_Mono leaves two colours; going back to 32 bits keeps the pixels in
    // the layout the other code reads, while bpp = 1 records the monochrome depth.
    if (flags & LR_MONOCHROME) {
        image = image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither).convertToFormat(QImage::Format_RGB32);
        bpp = 1;
    }
    // A size of 0 or less keeps that side: a 32x16 image loaded with cx = 16 and cy = 0 becomes
    // 16x16. Fast scaling repeats or drops pixels and so brings in no new colours.
    if ((cx > 0 || cy > 0) && QSize(cx > 0 ? cx : image.width(), cy > 0 ? cy : image.height()) != image.size())
        image = image.scaled(cx > 0 ? cx : image.width(), cy > 0 ? cy : image.height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return static_cast<HBITMAP>(addBitmap(std::move(image), bpp));
}

}  // namespace

// data points at the resource itself, not at a copy, so the caller has nothing to free. Both
// outputs stay untouched when the resource is not found.
bool resourceBytes(HINSTANCE instance, LPCSTR name, LPCSTR type, const BYTE*& data, std::size_t& size)
{
    HRSRC resource = FindResource(instance, name, type);
    if (!resource)
        return false;
    HGLOBAL global = LoadResource(instance, resource);
    data = static_cast<const BYTE*>(LockResource(global));
    size = SizeofResource(instance, resource);
    return data != nullptr;
}

bool decodeDibPixels(const void* bytes, std::size_t size, int rows, QImage& image, int* bitsPerPixel, std::size_t* bitsEnd)
{
    const auto* data = static_cast<const BYTE*>(bytes);
    DibLayout l;
    if (!data || !parseLayout(data, size, l))
        return false;
    // Must come before the row positions are worked out. For an icon header of 64 rows with rows =
    // 32, bottom-up decoding starts at stored row 31, and bitsEnd lands where the mask begins.
    if (rows > 0)
        l.height = std::min(l.height, rows);
    // Rows are padded to whole 32-bit words: 5 pixels at 24 bits are 120 bits, which round up to 4
    // words or 16 bytes.
    std::size_t stride = ((std::size_t(l.width) * std::size_t(l.bitCount) + 31) / 32) * 4;
    // This one check covers every row, so the loops below read without further tests.
    if (l.bitsOffset + stride * std::size_t(l.height) > size)
        return false;
    QImage out(l.width, l.height, QImage::Format_ARGB32);
    bool anyAlpha = false;
    for (int y = 0; y < l.height; ++y) {
        const BYTE* row = data + l.bitsOffset + stride * std::size_t(l.topDown ? y : l.height - 1 - y);
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < l.width; ++x)
            line[x] = pixelAt(l, row, x, anyAlpha);
    }
    if (!anyAlpha) {
        // No alpha in the source: every pixel is opaque.
        out = out.convertToFormat(QImage::Format_RGB32);
        // The top byte is set in the raw pixels too, because later code compares whole values, as
        // the corner colour replacement does.
        for (int y = 0; y < out.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < out.width(); ++x)
                line[x] |= 0xFF000000u;
        }
    }
    // The outputs are written only here, so a failed decode leaves the caller's values as they
    // were.
    image = std::move(out);
    if (bitsPerPixel)
        *bitsPerPixel = l.bitCount;
    if (bitsEnd)
        *bitsEnd = l.bitsOffset + stride * std::size_t(l.height);
    return true;
}

bool decodeDib(const void* data, std::size_t size, QImage& image, int* bitsPerPixel)
{
    return decodeDibPixels(data, size, 0, image, bitsPerPixel, nullptr);
}

bool decodeBmpFile(const void* data, std::size_t size, QImage& image, int* bitsPerPixel)
{
    const auto* bytes = static_cast<const BYTE*>(data);
    // The four bytes beyond the file header are the least parseLayout needs, the DIB header's own
    // size field.
    if (!bytes || size < sizeof(BITMAPFILEHEADER) + 4 || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    std::size_t dibSize = size - sizeof(BITMAPFILEHEADER);
    const BYTE* dib = bytes + sizeof(BITMAPFILEHEADER);
    // The file header's offset may place the bits after a gap; rebuild the
    // packed form when it does.
    DWORD offBits = readDword(bytes + 10);
    DibLayout l;
    if (!parseLayout(dib, dibSize, l))
        return false;
    std::size_t packedOffset = sizeof(BITMAPFILEHEADER) + l.bitsOffset;
    // With a 14-byte file header and a 40-byte info header the packed bits start at 54; an offset
    // of 70 means a 16-byte gap, which is left out of the copy. An offset that is zero, smaller
    // than the packed position or past the end is ignored.
    if (offBits && offBits != packedOffset && offBits < size && offBits > packedOffset) {
        std::vector<BYTE> packed(dib, dib + l.bitsOffset);
        packed.insert(packed.end(), bytes + offBits, bytes + size);
        return decodeDib(packed.data(), packed.size(), image, bitsPerPixel);
    }
    return decodeDib(dib, dibSize, image, bitsPerPixel);
}

// Each pixel is tested against the three greys once, in a single chain, so a system colour that is
// itself a classic grey is not mapped a second time.
void mapClassicGreys(QImage& image)
{
    const QRgb shadow = qColor(GetSysColor(COLOR_3DSHADOW)).rgb();
    const QRgb face = qColor(GetSysColor(COLOR_3DFACE)).rgb();
    const QRgb light = qColor(GetSysColor(COLOR_3DLIGHT)).rgb();
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            QRgb rgb = line[x] | 0xFF000000u;
            // Fully transparent pixels stay as they are; a hidden 0x00808080 would otherwise turn
            // into an opaque shadow colour.
            if (qAlpha(line[x]) == 0 && image.format() == QImage::Format_ARGB32)
                continue;
            if (rgb == qRgb(128, 128, 128))
                line[x] = shadow;
            else if (rgb == qRgb(192, 192, 192))
                line[x] = face;
            else if (rgb == qRgb(223, 223, 223))
                line[x] = light;
        }
    }
}

// The pointer leads into the GDI object, so it must not be used after the bitmap is deleted.
const QImage* bitmapImage(HBITMAP bitmap)
{
    GdiObject* o = gdiObject(bitmap, GdiKind::Bitmap);
    return o ? &o->image : nullptr;
}

QImage* mutableBitmapImage(HBITMAP bitmap)
{
    GdiObject* o = gdiObject(bitmap, GdiKind::Bitmap);
    return o ? &o->image : nullptr;
}

HBITMAP createBitmapFromImage(const QImage& image)
{
    if (image.isNull())
        return nullptr;
    // The alpha channel survives where the source format has one; cutBitmapStrip depends on this
    // for its transparent pixels.
    QImage copy = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return static_cast<HBITMAP>(addBitmap(std::move(copy), 32));
}

}  // namespace win

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    win::DeviceContext* d = win::deviceContext(dc);
    if (!d || width < 0 || height < 0)
        return nullptr;
    int bpp = d->bitsPerPixel();
    // An empty size still yields a valid handle, to a 1x1 monochrome bitmap; negative sizes fail
    // above.
    if (width == 0 || height == 0) {
        width = height = 1;
        bpp = 1;
    }
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    return static_cast<HBITMAP>(win::addBitmap(std::move(image), bpp));
}

HBITMAP CreateBitmap(int width, int height, UINT, UINT bitsPerPixel, const void* bits)
{
    if (width <= 0 || height <= 0 || width > 32768 || height > 32768)
        return nullptr;
    int bpp = int(bitsPerPixel);
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return nullptr;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    // Bits at 4 and 8 per pixel are not read, as they would index a colour table this call does
    // not receive; such bitmaps start black. Five pixels at 1 bit take a row of 2 bytes here,
    // where a DIB row would take 4.
    if (bits && (bpp == 1 || bpp >= 16)) {
        // Device-dependent rows are padded to a whole number of 16-bit words.
        std::size_t stride = ((std::size_t(width) * std::size_t(bpp) + 15) / 16) * 2;
        const auto* data = static_cast<const BYTE*>(bits);
        // Rows run from the top down, unlike a DIB's usual order. No size is passed in, so the
        // caller must supply stride * height bytes.
        for (int y = 0; y < height; ++y) {
            const BYTE* row = data + stride * std::size_t(y);
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                switch (bpp) {
                case 1: line[x] = ((row[x / 8] >> (7 - x % 8)) & 1) ? qRgb(255, 255, 255) : qRgb(0, 0, 0); break;
                case 16: {
                    WORD v = win::readWord(row + 2 * x);
                    line[x] = qRgb(win::maskedChannel(v, 0x7C00), win::maskedChannel(v, 0x03E0), win::maskedChannel(v, 0x001F));
                    break;
                }
                case 24: line[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
                default: line[x] = qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]); break;
                }
            }
        }
    }
    return static_cast<HBITMAP>(win::addBitmap(std::move(image), bpp));
}

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name)
{
    return win::loadBitmapImage(instance, name, 0, 0, 0);
}

HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags)
{
    static std::map<std::tuple<HINSTANCE, std::string, UINT, int, int, UINT>, HANDLE> shared;
    // Built from the arguments as given, before default icon sizes are filled in. A load at 0x0
    // with LR_DEFAULTSIZE and one at the explicit size therefore keep separate entries.
    auto key = std::make_tuple(instance, win::nameKey(name), type, cx, cy, flags);
    if (flags & LR_SHARED) {
        auto it = shared.find(key);
        if (it != shared.end()) {
            // A shared handle may have been destroyed since it was stored. A dead one is not
            // returned: the image is loaded again and replaces the entry.
            bool alive = type == IMAGE_BITMAP ? win::bitmapImage(static_cast<HBITMAP>(it->second)) != nullptr
                                              : !win::iconSize(static_cast<HICON>(it->second)).isEmpty();
            if (alive)
                return it->second;
        }
    }
    HANDLE result = nullptr;
    switch (type) {
    case IMAGE_BITMAP: result = win::loadBitmapImage(instance, name, cx, cy, flags); break;
    case IMAGE_ICON:
        // Only icons take the system size for a 0; a bitmap keeps its own size then.
        if ((flags & LR_DEFAULTSIZE) && cx == 0)
            cx = GetSystemMetrics(SM_CXICON);
        if ((flags & LR_DEFAULTSIZE) && cy == 0)
            cy = GetSystemMetrics(SM_CYICON);
        result = win::loadIconResource(instance, name, cx, cy, flags);
        break;
    default: return nullptr;
    }
    // Failures are not remembered, so the next call tries again.
    if (result && (flags & LR_SHARED))
        shared[key] = result;
    return result;
}
