// Icons: a table of image sets behind HICON handles, group-icon loading
// from resources, the standard icons, and icon drawing.
#include "win/Icon.h"

#include "win/Bitmap.h"
#include "win/DeviceContext.h"
#include "win/GdiObjects.h"
#include "win/HandleTable.h"
#include "win/ResourceFormats.h"
#include "win/Win32.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

namespace win {
namespace {

// One icon: its images (ARGB32) and the size it was asked for.
struct IconObject {
    // Never empty, because addIcon refuses an empty set; iconImage relies on this when it takes
    // the front image.
    std::vector<QImage> images;
    QSize nominal;          // DrawIconEx's size when none is given
    bool shared = false;    // LoadIcon and LR_SHARED icons outlive DestroyIcon
};

// The table is built on first use, so it does not depend on the order in which static objects are
// initialised.
HandleTable<IconObject, HICON>& icons()
{
    static HandleTable<IconObject, HICON> table;
    return table;
}

IconObject* iconObject(HICON icon) { return icons().get(icon); }

// Every icon enters the table here, which is what lets the rest of the code count on at least one
// image and on ARGB32 pixels. An empty set gives a null handle, which callers pass on as their
// failure.
HICON addIcon(std::vector<QImage> images, QSize nominal, bool shared)
{
    if (images.empty())
        return nullptr;
    for (QImage& image : images)
        image = image.convertToFormat(QImage::Format_ARGB32);
    auto o = std::make_unique<IconObject>();
    // Without a usable nominal size the first image decides, so the order of the images matters.
    // This has to happen before they are moved away below.
    if (nominal.isEmpty())
        nominal = images.front().size();
    o->images = std::move(images);
    o->nominal = nominal;
    o->shared = shared;
    return icons().add(std::move(o));
}

// The image whose size is nearest the one asked for, preferring larger.
const QImage* nearestImage(const IconObject& o, const QSize& size)
{
    const QImage* best = nullptr;
    auto score = [&](const QImage& image) {
        int dw = image.width() - size.width();
        int dh = image.height() - size.height();
        int distance = std::abs(dw) + std::abs(dh);
        // Doubling the distance frees the lowest bit for a penalty on images that are too small.
        // For 24 x 24, a 16 x 16 and a 32 x 32 image are both 16 away; they score 33 and 32, so
        // the larger one wins.
        return distance * 2 + (dw < 0 || dh < 0 ? 1 : 0);
    };
    // The comparison is strict, so the earlier of two equal images is kept.
    for (const QImage& image : o.images)
        if (!best || score(image) < score(*best))
            best = &image;
    return best;
}

// The classic application icon: a small window with a title bar.
QImage applicationImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // The proportions follow the size. At 32 the margin is 4 and the frame is 24 x 20 at (4, 6)
    // with a title bar 5 high; at 16 it is 12 x 10 at (2, 3) with a bar 2 high.
    int m = size / 8;
    QRect frame(m, m + size / 16, size - 2 * m, size - 2 * m - size / 8);
    p.fillRect(frame, QColor(255, 255, 255));
    p.fillRect(QRect(frame.left(), frame.top(), frame.width(), std::max(2, size / 6)), QColor(0, 0, 128));
    p.setPen(QColor(0, 0, 0));
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and height,
    // hence the adjustment.
    p.drawRect(frame.adjusted(0, 0, -1, -1));
    return image;
}

std::vector<QImage> standardImages(UINT_PTR id)
{
    QStyle::StandardPixmap pixmap;
    switch (id) {
    case IDI_HAND_ID: pixmap = QStyle::SP_MessageBoxCritical; break;
    case IDI_QUESTION_ID: pixmap = QStyle::SP_MessageBoxQuestion; break;
    case IDI_EXCLAMATION_ID: pixmap = QStyle::SP_MessageBoxWarning; break;
    case IDI_ASTERISK_ID: pixmap = QStyle::SP_MessageBoxInformation; break;
    case IDI_APPLICATION_ID:
    case IDI_WINLOGO_ID: return {applicationImage(32), applicationImage(16)};
    // An unknown id gives no images, which loadIconResource reports as a resource not found.
    default: return {};
    }
    std::vector<QImage> images;
    QIcon icon = QApplication::style() ? QApplication::style()->standardIcon(pixmap) : QIcon();
    for (int size : {32, 16}) {
        // Icon images are plain pixels (a device pixel ratio of 1), whatever the screen's.
        QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
        image.setDevicePixelRatio(1.0);
        // A style without the icon falls back to the drawn application image. The scaling is
        // needed because a pixmap may come out smaller than the size asked for.
        images.push_back(image.isNull() ? applicationImage(size) : image.scaled(size, size));
    }
    return images;
}

// An integer resource name is a number in a pointer's place and must not be read as a string. It
// becomes text of its own form, so 5 gives "#5".
std::string nameKey(LPCSTR name)
{
    if (IS_INTRESOURCE(name))
        return "#" + std::to_string(reinterpret_cast<UINT_PTR>(name));
    return name ? std::string(name) : std::string();
}

std::vector<QImage> groupIconImages(HINSTANCE instance, LPCSTR name)
{
    const BYTE* data = nullptr;
    std::size_t size = 0;
    if (!resourceBytes(instance, name, RT_GROUP_ICON, data, size))
        return {};
    GroupIcon group = parseGroupIcon(data, size);
    std::vector<QImage> images;
    if (!group.valid)
        return images;
    // The group only lists ids; the pixels lie in separate RT_ICON resources. An entry that cannot
    // be found or decoded is skipped, and the others still make an icon.
    for (const GroupIconEntry& entry : group.entries) {
        const BYTE* bits = nullptr;
        std::size_t bitsSize = 0;
        QImage image;
        if (resourceBytes(instance, MAKEINTRESOURCE(entry.id), RT_ICON, bits, bitsSize)
            && decodeIconImage(bits, bitsSize, image))
            images.push_back(image);
    }
    return images;
}

// Applies a 1-bit AND mask (set bits are transparent) stored bottom-up
// after the colour bits.
void applyAndMask(QImage& image, const BYTE* mask, std::size_t available)
{
    // Mask rows are padded to 32 bits: a width of 48 takes two units, or 8 bytes.
    std::size_t stride = ((std::size_t(image.width()) + 31) / 32) * 4;
    // A mask cut short is ignored as a whole, which keeps the reads below within the data.
    if (stride * std::size_t(image.height()) > available)
        return;
    for (int y = 0; y < image.height(); ++y) {
        const BYTE* row = mask + stride * std::size_t(image.height() - 1 - y);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5. Writing 0
        // clears the colour along with the alpha. The cast to QRgb needs a 32-bit image, so
        // callers convert first.
        for (int x = 0; x < image.width(); ++x)
            if ((row[x / 8] >> (7 - x % 8)) & 1)
                line[x] = 0;
    }
}

// An image with transparency from a colour image and a mask image whose
// white pixels are transparent.
QImage maskedImage(const QImage& color, const QImage* mask)
{
    QImage out = color.convertToFormat(QImage::Format_ARGB32);
    // A colour image with its own alpha channel keeps it and the mask is not consulted.
    if (!mask || color.hasAlphaChannel())
        return out;
    // Only the area both images share is masked; pixels beyond the mask stay as they are.
    for (int y = 0; y < out.height() && y < mask->height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width() && x < mask->width(); ++x)
            if ((mask->pixel(x, y) & 0xFFFFFF) == 0xFFFFFF)
                line[x] = 0;
    }
    return out;
}

}  // namespace

QIcon qIcon(HICON icon)
{
    IconObject* o = iconObject(icon);
    QIcon result;
    if (!o)
        return result;
    // All sizes go into the QIcon, so Qt can choose the one that fits where it is drawn.
    for (const QImage& image : o->images)
        result.addPixmap(QPixmap::fromImage(image));
    return result;
}

HICON createIconFromQIcon(const QIcon& icon)
{
    if (icon.isNull())
        return nullptr;
    // An icon that renders on demand may list no sizes; it is then asked for the two classic ones.
    QList<QSize> sizes = icon.availableSizes();
    if (sizes.isEmpty())
        sizes = {QSize(32, 32), QSize(16, 16)};
    std::vector<QImage> images;
    for (const QSize& size : sizes) {
        QImage image = icon.pixmap(size, 1.0).toImage();
        image.setDevicePixelRatio(1.0);
        if (!image.isNull())
            images.push_back(image);
    }
    return addIcon(std::move(images), QSize(), false);
}

HICON createIconFromImage(const QImage& image)
{
    if (image.isNull())
        return nullptr;
    return addIcon({image}, image.size(), false);
}

// The first image sets the nominal size. The second is an extra candidate, used when its size is
// nearer to the one asked for.
HICON createIconFromImages(const QImage& image, const QImage& sharp)
{
    if (image.isNull())
        return nullptr;
    if (sharp.isNull())
        return createIconFromImage(image);
    return addIcon({image, sharp}, image.size(), false);
}

QImage iconImage(HICON icon, const QSize& size)
{
    IconObject* o = iconObject(icon);
    if (!o)
        return QImage();
    // An empty size asks for the largest image by area, unscaled.
    if (size.isEmpty()) {
        const QImage* largest = &o->images.front();
        for (const QImage& image : o->images)
            if (image.width() * image.height() > largest->width() * largest->height())
                largest = &image;
        return *largest;
    }
    const QImage* best = nearestImage(*o, size);
    if (best->size() == size)
        return *best;
    // The result has exactly the size asked for, even if that distorts the image; DrawIconEx
    // relies on this when it fills the background to the same size.
    return best->scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Unlike iconImage this never scales: a null image means the icon has no image of exactly this
// size.
QImage iconImageOfSize(HICON icon, const QSize& size)
{
    IconObject* o = iconObject(icon);
    if (!o)
        return QImage();
    for (const QImage& image : o->images)
        if (image.size() == size)
            return image;
    return QImage();
}

QSize iconSize(HICON icon)
{
    IconObject* o = iconObject(icon);
    return o ? o->nominal : QSize();
}

bool decodeIconImage(const void* data, std::size_t size, QImage& image)
{
    static const BYTE png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (!data)
        return false;
    // An icon image is either a complete PNG file, known by its signature, or a bitmap header
    // followed by colour rows and mask rows.
    if (size >= 8 && std::memcmp(data, png, 8) == 0) {
        image = QImage::fromData(static_cast<const uchar*>(data), int(size), "PNG");
        return !image.isNull();
    }
    // The header takes 40 bytes, so the height at bytes 8 to 11 can be read below.
    if (size < 40)
        return false;
    const auto* bytes = static_cast<const BYTE*>(data);
    LONG height = LONG(DWORD(bytes[8]) | DWORD(bytes[9]) << 8 | DWORD(bytes[10]) << 16 | DWORD(bytes[11]) << 24);
    // Colour and mask rows together; the magnitude is taken wide, as
    // INT_MIN has none as an int. The header's own check rejects it.
    const std::int64_t bothParts = height < 0 ? -std::int64_t(height) : std::int64_t(height);
    // The stored height counts the colour and the mask rows, so a 32-pixel icon says 64 and gives
    // 32 rows here. A value above 65536 becomes 0 and is refused below.
    int rows = bothParts > 65536 ? 0 : int(bothParts / 2);
    std::size_t bitsEnd = 0;
    int bpp = 0;
    if (rows <= 0 || !decodeDibPixels(data, size, rows, image, &bpp, &bitsEnd))
        return false;
    image = image.convertToFormat(QImage::Format_ARGB32);
    // A 32-bit image counts as having alpha once one pixel is not fully opaque. If all are opaque,
    // the transparency is taken from the mask.
    bool hasAlpha = false;
    if (bpp == 32)
        for (int y = 0; y < image.height() && !hasAlpha; ++y)
            for (int x = 0; x < image.width() && !hasAlpha; ++x)
                hasAlpha = qAlpha(image.pixel(x, y)) != 0xFF;
    // The mask starts where the colour data ended, and the remaining length lets applyAndMask
    // check that it is complete.
    if (!hasAlpha)
        applyAndMask(image, bytes + bitsEnd, size - bitsEnd);
    return true;
}

HICON loadIconResource(HINSTANCE instance, LPCSTR name, int cx, int cy, UINT flags)
{
    // Shared icons are remembered by instance and name, not by size: a later request for another
    // size gets the same handle with its first nominal size.
    static std::map<std::pair<HINSTANCE, std::string>, HICON> shared;
    bool share = flags & LR_SHARED;
    auto key = std::make_pair(instance, nameKey(name));
    if (share) {
        auto it = shared.find(key);
        // The remembered handle is checked against the table, so a stale one leads to a fresh
        // load.
        if (it != shared.end() && iconObject(it->second))
            return it->second;
    }
    std::vector<QImage> images;
    // A null instance means the standard icons, which exist only under integer ids; a string name
    // finds nothing.
    if (!instance) {
        if (IS_INTRESOURCE(name))
            images = standardImages(reinterpret_cast<UINT_PTR>(name));
    } else {
        images = groupIconImages(instance, name);
    }
    if (images.empty()) {
        SetLastError(ERROR_RESOURCE_NOT_FOUND);
        return nullptr;
    }
    QSize nominal = cx > 0 && cy > 0 ? QSize(cx, cy) : images.front().size();
    // Images of the asked size come first, so a single-size use finds it.
    std::stable_sort(images.begin(), images.end(), [&](const QImage& a, const QImage& b) {
        // Comparing the two booleans with > puts matches first, and the stable sort keeps the
        // others in their resource order.
        return (a.size() == nominal) > (b.size() == nominal);
    });
    HICON icon = addIcon(std::move(images), nominal, share);
    if (share)
        shared[key] = icon;
    return icon;
}

}  // namespace win

// The handle is shared: repeated calls return the same one, and DestroyIcon leaves it alive.
HICON LoadIcon(HINSTANCE instance, LPCSTR name)
{
    return win::loadIconResource(instance, name, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), LR_SHARED);
}

HICON CreateIconIndirect(const ICONINFO* info)
{
    if (!info)
        return nullptr;
    const QImage* mask = win::bitmapImage(info->hbmMask);
    const QImage* color = win::bitmapImage(info->hbmColor);
    // The mask bitmap is required; the colour bitmap may be missing.
    if (!mask)
        return nullptr;
    if (!color) {
        // A monochrome icon: the AND mask above the XOR image in one bitmap.
        int h = mask->height() / 2;
        // Each part takes half the height, so a 32 x 64 bitmap gives a 32 x 32 icon. A bitmap less
        // than two rows high has no halves to take.
        if (h <= 0)
            return nullptr;
        QImage andPart = mask->copy(0, 0, mask->width(), h);
        QImage xorPart = mask->copy(0, h, mask->width(), h);
        return win::addIcon({win::maskedImage(xorPart, &andPart)}, QSize(), false);
    }
    return win::addIcon({win::maskedImage(*color, mask)}, QSize(), false);
}

HICON CopyIcon(HICON icon)
{
    win::IconObject* o = win::iconObject(icon);
    if (!o)
        return nullptr;
    // The copy is never shared, so DestroyIcon really frees it even when the original was a shared
    // icon.
    return win::addIcon(o->images, o->nominal, false);
}

BOOL DestroyIcon(HICON icon)
{
    win::IconObject* o = win::iconObject(icon);
    if (!o) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A shared icon stays in the table and the call still succeeds, because other holders use the
    // same handle.
    if (!o->shared)
        win::icons().remove(icon);
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon)
{
    // Zero sizes together with DI_DEFAULTSIZE select the system icon size, not the icon's own.
    return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH background, UINT flags)
{
    win::IconObject* o = win::iconObject(icon);
    win::DeviceContext* d = win::deviceContext(dc);
    if (!o || !d)
        return FALSE;
    // Width and height are settled separately: a zero is replaced by the system metric with
    // DI_DEFAULTSIZE, otherwise by the icon's nominal size.
    QSize size(width, height);
    if (width == 0)
        size.setWidth((flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CXICON) : o->nominal.width());
    if (height == 0)
        size.setHeight((flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CYICON) : o->nominal.height());
    QImage image = win::iconImage(icon, size);
    // DI_NORMAL holds both the mask and the image bit, so these branches run only when exactly one
    // of them is set.
    if ((flags & DI_NORMAL) == DI_MASK) {
        QImage mask(image.size(), QImage::Format_RGB32);
        for (int yy = 0; yy < image.height(); ++yy)
            for (int xx = 0; xx < image.width(); ++xx)
                mask.setPixel(xx, yy, qAlpha(image.pixel(xx, yy)) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        image = mask;
    } else if ((flags & DI_NORMAL) == DI_IMAGE) {
        // Without an alpha channel every pixel is drawn, including the transparent ones, which are
        // black where a mask cleared them.
        image = image.convertToFormat(QImage::Format_RGB32);
    }
    win::DcPainter p(*d);
    if (!p)
        return TRUE;
    // The background goes down first, so that it shows through the transparent parts of the icon.
    if (background) {
        QBrush brush = win::qBrush(background);
        if (brush.style() != Qt::NoBrush)
            p->fillRect(QRect(QPoint(x, y), size), brush);
    }
    p->drawImage(QPoint(x, y), image);
    return TRUE;
}

BOOL GetIconInfo(HICON icon, ICONINFO* info)
{
    win::IconObject* o = win::iconObject(icon);
    if (!o || !info)
        return FALSE;
    QImage image = win::iconImage(icon, o->nominal);
    QImage mask(image.size(), QImage::Format_RGB32);
    QImage color(image.size(), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QRgb px = image.pixel(x, y);
            // A one-bit mask knows no half tones, so only fully transparent pixels turn white in
            // it. Partly transparent ones are black there and keep their alpha in the colour
            // bitmap.
            bool transparent = qAlpha(px) == 0;
            mask.setPixel(x, y, transparent ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
            color.setPixel(x, y, transparent ? 0 : px);
        }
    info->fIcon = TRUE;
    // An icon's hotspot is its centre, (16, 16) for a 32 x 32 image.
    info->xHotspot = DWORD(image.width() / 2);
    info->yHotspot = DWORD(image.height() / 2);
    // Both bitmaps are created anew on each call and belong to the caller, who has to delete them.
    info->hbmColor = win::createBitmapFromImage(color);
    HBITMAP maskBitmap = win::createBitmapFromImage(mask);
    // The mask's pixels are kept as RGB32 like other bitmaps; only the recorded depth says that it
    // is monochrome.
    if (win::GdiObject* m = win::gdiObject(maskBitmap, win::GdiKind::Bitmap))
        m->bitsPerPixel = 1;
    info->hbmMask = maskBitmap;
    return TRUE;
}
