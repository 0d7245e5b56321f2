// Image lists: same-sized images kept one QImage each, with the mask folded
// into the alpha channel (a masked-out pixel is fully transparent). Drawing
// honours the list's background colour and the blend styles.
#include "win/ImageList.h"

#include "win/Bitmap.h"
#include "win/DeviceContext.h"
#include "win/GdiObjects.h"
#include "win/HandleTable.h"
#include "win/Icon.h"
#include "win/Win32.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <map>

namespace win {
namespace {

// The state behind one HIMAGELIST. Each image has the list's size and is 32-bit ARGB, which the
// scan-line loops rely on when they cast to QRgb. Code that alters images or sharp must call
// changed() afterwards, or the Qt accessors go on handing out old pictures.
struct ImageListObject {
    QSize size;                          // every image's size
    UINT flags = 0;                      // ILC_ flags given at creation
    int grow = 1;
    std::vector<QImage> images;          // ARGB32, transparent where masked
    // Twice-sized images for high-density screens, index for index; may be
    // shorter than images, and null where an image has none.
    std::vector<QImage> sharp;
    COLORREF bkColor = CLR_NONE;
    std::map<int, int> overlays;         // overlay number -> image (ImageList_SetOverlayImage)
    int generation = 0;                  // bumped on every change
    // The key is the image index and whether the hot look was asked for, as the two looks are
    // different pixmaps.
    std::map<std::pair<int, bool>, QPixmap> pixmaps;  // cache for the Qt side
    std::map<int, QIcon> icons;                        // the same, with the sharp images

    bool masked() const { return flags & ILC_MASK; }
    // 0xFE strips the ILC_MASK bit and the higher flags, leaving the colour depth. ILC_COLOR32 |
    // ILC_MASK is 0x21, which gives 0x20 and keeps alpha; ILC_COLORDDB stays 0xFE and does not.
    bool keepsAlpha() const { return (flags & 0xFE) == ILC_COLOR32; }
    // Both caches are keyed by index and a removal shifts the later indices, so they are emptied
    // whole rather than entry by entry.
    void changed()
    {
        ++generation;
        pixmaps.clear();
        icons.clear();
    }
    bool hasSharp(int index) const { return index >= 0 && index < int(sharp.size()) && !sharp[std::size_t(index)].isNull(); }
    // Stores a sharp image, or clears the entry when given a null one. index must not be negative.
    void setSharp(int index, QImage image)
    {
        // A missing entry already means that there is no sharp image, so the vector need not grow
        // to record a null one.
        if (image.isNull() && index >= int(sharp.size()))
            return;
        // Fills the gap with null images: with an empty vector and index 3 it grows to 4 entries,
        // of which 0 to 2 are null.
        if (index >= int(sharp.size()))
            sharp.resize(std::size_t(index) + 1);
        sharp[std::size_t(index)] = std::move(image);
    }
    // Goes with every erase from images, so that the later sharp images still match their index.
    void eraseSharp(int index)
    {
        if (index < int(sharp.size()))
            sharp.erase(sharp.begin() + index);
    }
};

HandleTable<ImageListObject, HIMAGELIST>& lists()
{
    // Built on first use, so it is ready even for a call made while other static objects are being
    // constructed.
    static HandleTable<ImageListObject, HIMAGELIST> table;
    return table;
}

ImageListObject* listObject(HIMAGELIST list) { return lists().get(list); }

bool validIndex(const ImageListObject& o, int index) { return index >= 0 && index < int(o.images.size()); }

// Matches what the list can show: fully transparent with a mask, opaque black without one.
QImage blankImage(const ImageListObject& o)
{
    QImage image(o.size, QImage::Format_ARGB32);
    image.fill(o.masked() ? Qt::transparent : Qt::black);
    return image;
}

// The tile at column i of a strip, at the list's size.
QImage tile(const QImage& strip, int i, const QSize& size)
{
    // QImage::copy fills the area outside the strip with zero pixels, so a strip too narrow or too
    // low still yields an image of full size. The conversion makes the result fit for the QRgb
    // loops.
    return strip.copy(i * size.width(), 0, size.width(), size.height()).convertToFormat(QImage::Format_ARGB32);
}

// Sets the alpha byte of each pixel to 255 and leaves the colour alone. The image must have a
// 32-bit format.
void makeOpaque(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] |= 0xFF000000u;
    }
}

int tileCount(const QImage& strip, const QSize& size)
{
    // Keeps the division below from dividing by zero.
    if (size.width() <= 0)
        return 0;
    // Leftover columns are dropped, but a narrow strip still counts as one image: at a width of
    // 32, a strip of 100 pixels gives 3 and one of 20 gives 1.
    return std::max(1, strip.width() / size.width());
}

// Splits a strip into images and appends them; pixel tells for each pixel
// whether it is masked out. Returns the first new index.
template <typename MaskFn>
int appendStrip(ImageListObject& o, const QImage& strip, MaskFn maskedOut)
{
    int first = int(o.images.size());
    int count = tileCount(strip, o.size);
    for (int i = 0; i < count; ++i) {
        QImage image = tile(strip, i, o.size);
        // Alpha from the bitmap counts only if the list was created with 32-bit colour; otherwise
        // the mask alone decides what is transparent.
        bool sourceAlpha = strip.hasAlphaChannel() && o.keepsAlpha();
        if (!sourceAlpha)
            makeOpaque(image);
        // Has to follow makeOpaque, which would turn the masked pixels visible again.
        if (o.masked()) {
            for (int y = 0; y < image.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                // maskedOut takes strip coordinates: in image 2 of a list 16 wide, x 3 is strip
                // column 35.
                for (int x = 0; x < image.width(); ++x)
                    if (maskedOut(i * o.size.width() + x, y))
                        line[x] = 0;
            }
        }
        o.images.push_back(std::move(image));
    }
    o.changed();
    return first;
}

// Rebuilds a mask from alpha: white where a pixel is fully transparent, black elsewhere, even for
// an alpha of 1. White is also what ImageList_Add reads as masked out.
QImage maskImage(const QImage& image)
{
    QImage mask(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            out[x] = qAlpha(in[x]) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
    return mask;
}

// Mixes each opaque pixel toward colour by the given share (0..1).
QImage blended(const QImage& image, const QColor& colour, double share)
{
    // QImage copies its data on the first write, so the caller's image stays as it was.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            QRgb p = line[x];
            if (!qAlpha(p))
                continue;
            // Adding 0.5 rounds to the nearest value: 255 mixed with 0 at a share of 0.5 gives
            // 128, not 127.
            auto mix = [&](int a, int b) { return int(a * (1.0 - share) + b * share + 0.5); };
            line[x] = qRgba(mix(qRed(p), colour.red()), mix(qGreen(p), colour.green()), mix(qBlue(p), colour.blue()), qAlpha(p));
        }
    }
    return out;
}

// Gives the picture to draw for a style, leaving the stored image untouched. The caller must have
// checked the index. Overlays and the background are left to ImageList_DrawEx.
QImage styledImage(const ImageListObject& o, int index, COLORREF foreground, UINT style)
{
    QImage image = o.images[std::size_t(index)];
    // The mask look wins over blending when both are asked for.
    if (style & ILD_MASK)
        return maskImage(image);
    if (style & (ILD_BLEND50 | ILD_BLEND25)) {
        // With both blend bits set, the stronger one decides.
        double share = (style & ILD_BLEND50) ? 0.5 : 0.25;
        // Without a colour to mix in, the image itself fades: at 50 percent an alpha of 255
        // becomes 127, at 25 percent 191.
        if (foreground == CLR_NONE) {
            QImage faded = image.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < faded.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(faded.scanLine(y));
                for (int x = 0; x < faded.width(); ++x)
                    line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), int(qAlpha(line[x]) * (1.0 - share)));
            }
            return faded;
        }
        COLORREF c = foreground == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : foreground;
        return blended(image, qColor(c), share);
    }
    return image;
}

}  // namespace

QPixmap imageListPixmap(HIMAGELIST list, int index, bool hot)
{
    ImageListObject* o = listObject(list);
    if (!o || !validIndex(*o, index))
        return QPixmap();
    auto key = std::make_pair(index, hot);
    auto it = o->pixmaps.find(key);
    if (it != o->pixmaps.end())
        return it->second;
    // The hot look is ILD_SELECTED with the default colour, which mixes in half of the system
    // highlight colour.
    QImage image = hot ? styledImage(*o, index, CLR_DEFAULT, ILD_SELECTED) : o->images[std::size_t(index)];
    QPixmap pixmap = QPixmap::fromImage(image);
    o->pixmaps[key] = pixmap;
    return pixmap;
}

int imageListOverlayImage(HIMAGELIST list, int overlay)
{
    ImageListObject* o = listObject(list);
    if (!o)
        return -1;
    auto it = o->overlays.find(overlay);
    // The index is checked again because images may have been removed since the overlay was set.
    return it != o->overlays.end() && validIndex(*o, it->second) ? it->second : -1;
}

QSize imageListIconSize(HIMAGELIST list)
{
    ImageListObject* o = listObject(list);
    return o ? o->size : QSize();
}

bool imageListHasSharpImage(HIMAGELIST list, int index)
{
    ImageListObject* o = listObject(list);
    return o && validIndex(*o, index) && o->hasSharp(index);
}

QIcon imageListIcon(HIMAGELIST list, int index)
{
    ImageListObject* o = listObject(list);
    if (!o || !validIndex(*o, index))
        return QIcon();
    auto it = o->icons.find(index);
    if (it != o->icons.end())
        return it->second;
    QIcon icon(QPixmap::fromImage(o->images[std::size_t(index)]));
    if (o->hasSharp(index)) {
        QPixmap sharp = QPixmap::fromImage(o->sharp[std::size_t(index)]);
        // A ratio of 2 gives the sharp pixmap the same logical size as the plain one: 32 by 32
        // pixels count as 16 by 16. Qt can then choose between them by screen density.
        sharp.setDevicePixelRatio(2.0);
        icon.addPixmap(sharp);
    }
    o->icons[index] = icon;
    return icon;
}

int imageListCount(HIMAGELIST list)
{
    ImageListObject* o = listObject(list);
    return o ? int(o->images.size()) : 0;
}

int imageListGeneration(HIMAGELIST list)
{
    ImageListObject* o = listObject(list);
    // Real generations start at 0, so -1 cannot be mistaken for one.
    return o ? o->generation : -1;
}

bool isImageList(HIMAGELIST list) { return listObject(list) != nullptr; }

}  // namespace win

using win::ImageListObject;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow)
{
    if (cx <= 0 || cy <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto o = std::make_unique<ImageListObject>();
    o->size = QSize(cx, cy);
    o->flags = flags;
    o->grow = std::max(1, grow);
    // Only reserves room; the list starts with no images. A negative count is raised to 0 first,
    // since the cast would turn it into a huge size.
    o->images.reserve(std::size_t(std::max(0, initial)));
    return win::lists().add(std::move(o));
}

BOOL ImageList_Destroy(HIMAGELIST list)
{
    return win::lists().remove(list) ? TRUE : FALSE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask)
{
    ImageListObject* o = win::listObject(list);
    const QImage* strip = win::bitmapImage(image);
    if (!o || !strip || strip->isNull())
        return -1;
    const QImage* maskStrip = win::bitmapImage(mask);
    // White mask pixels are masked out, whatever their alpha byte. Pixels without a mask pixel,
    // because the mask is absent or smaller than the strip, stay visible. In a list without
    // ILC_MASK the test is not used at all.
    return win::appendStrip(*o, *strip, [&](int x, int y) {
        if (!maskStrip || x >= maskStrip->width() || y >= maskStrip->height())
            return false;
        return (maskStrip->pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    });
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor)
{
    ImageListObject* o = win::listObject(list);
    const QImage* strip = win::bitmapImage(image);
    if (!o || !strip || strip->isNull())
        return -1;
    // Both sides of the comparison drop the alpha byte, so a pixel matches by colour alone.
    QRgb key = maskColor == CLR_DEFAULT ? (strip->pixel(0, 0) & 0xFFFFFF) : (win::qColor(maskColor).rgb() & 0xFFFFFF);
    bool none = maskColor == CLR_NONE;
    return win::appendStrip(*o, *strip, [&](int x, int y) {
        // CLR_NONE masks nothing. Columns and rows beyond the strip are padding, where pixel()
        // must not be called.
        if (none || x >= strip->width() || y >= strip->height())
            return false;
        return (strip->pixel(x, y) & 0xFFFFFF) == key;
    });
}

int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon)
{
    ImageListObject* o = win::listObject(list);
    // Scaling to the list's size keeps all images equal. The list is tested only afterwards, hence
    // the fallback size.
    QImage image = win::iconImage(icon, o ? o->size : QSize());
    if (!o || image.isNull() || (index != -1 && !win::validIndex(*o, index)))
        return -1;
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (index == -1) {
        o->images.push_back(image);
        // From here on index is the real position, which setSharp and the return value need.
        index = int(o->images.size()) - 1;
    } else {
        o->images[std::size_t(index)] = image;
    }
    // An icon drawn for twice the size as well keeps that image too.
    QImage sharp = win::iconImageOfSize(icon, o->size * 2);
    // Passing a null image is deliberate: it clears the sharp image of the replaced icon, which
    // would otherwise be paired with the new picture.
    o->setSharp(index, sharp.isNull() ? QImage() : sharp.convertToFormat(QImage::Format_ARGB32));
    o->changed();
    return index;
}

int ImageList_AddIcon(HIMAGELIST list, HICON icon) { return ImageList_ReplaceIcon(list, -1, icon); }

BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask)
{
    ImageListObject* o = win::listObject(list);
    if (!o || !win::validIndex(*o, index))
        return FALSE;
    // Lets ImageList_Add do the mask and alpha work on an emptied list, then takes the result out
    // and puts the old images back. They are restored before the result is tested, so a failed add
    // loses nothing.
    std::vector<QImage> kept;
    kept.swap(o->images);
    int added = ImageList_Add(list, image, mask);
    std::vector<QImage> fresh;
    fresh.swap(o->images);
    o->images = std::move(kept);
    if (added < 0 || fresh.empty())
        return FALSE;
    // Only the first image of the strip is used; a strip of two replaces just the image at index.
    o->images[std::size_t(index)] = fresh.front();
    // The old sharp image showed the replaced picture.
    o->setSharp(index, QImage());
    o->changed();
    return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST list, int index)
{
    ImageListObject* o = win::listObject(list);
    if (!o)
        return FALSE;
    if (index == -1) {
        o->images.clear();
        o->sharp.clear();
    } else if (win::validIndex(*o, index)) {
        // Later images move down by one, so indices held by callers beyond this one now name the
        // next image.
        o->images.erase(o->images.begin() + index);
        o->eraseSharp(index);
    } else {
        return FALSE;
    }
    o->changed();
    return TRUE;
}

BOOL ImageList_RemoveAll(HIMAGELIST list) { return ImageList_Remove(list, -1); }

int ImageList_GetImageCount(HIMAGELIST list) { return win::imageListCount(list); }

BOOL ImageList_SetImageCount(HIMAGELIST list, UINT count)
{
    ImageListObject* o = win::listObject(list);
    if (!o)
        return FALSE;
    if (count < o->images.size())
        o->images.resize(count);
    // Trimmed on its own as it may be shorter than images. Left in place, an old sharp image would
    // attach itself to a blank one when the count grows again.
    if (count < o->sharp.size())
        o->sharp.resize(count);
    while (o->images.size() < count)
        o->images.push_back(win::blankImage(*o));
    o->changed();
    return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy)
{
    ImageListObject* o = win::listObject(list);
    if (!o || !cx || !cy)
        return FALSE;
    *cx = o->size.width();
    *cy = o->size.height();
    return TRUE;
}

BOOL ImageList_SetIconSize(HIMAGELIST list, int cx, int cy)
{
    ImageListObject* o = win::listObject(list);
    if (!o || cx <= 0 || cy <= 0)
        return FALSE;
    o->size = QSize(cx, cy);
    // The stored images have the old size, so none can stay. Background colour and overlay numbers
    // are kept.
    o->images.clear();
    o->sharp.clear();
    o->changed();
    return TRUE;
}

HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT flags)
{
    ImageListObject* o = win::listObject(list);
    if (!o || !win::validIndex(*o, index))
        return nullptr;
    // The mask style is taken out so that the icon carries the picture and its alpha; blend styles
    // still apply, with the highlight colour.
    return win::createIconFromImage(win::styledImage(*o, index, CLR_DEFAULT, flags & ~ILD_MASK));
}

BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int dx, int dy, COLORREF background,
                      COLORREF foreground, UINT style)
{
    ImageListObject* o = win::listObject(list);
    win::DeviceContext* d = win::deviceContext(dc);
    if (!o || !d || !win::validIndex(*o, index))
        return FALSE;
    QImage image = win::styledImage(*o, index, foreground, style);
    // dx and dy clip and do not scale: 0 means the whole image, and 100 on an image 16 wide gives
    // 16.
    QRect source(0, 0, dx > 0 ? std::min(dx, image.width()) : image.width(), dy > 0 ? std::min(dy, image.height()) : image.height());
    COLORREF bk = background == CLR_DEFAULT ? o->bkColor : background;
    bool transparent = (style & ILD_TRANSPARENT) || bk == CLR_NONE || (style & ILD_MASK);
    win::DcPainter p(*d);
    // Having nothing to paint on counts as success; only a bad list, device context or index
    // fails.
    if (!p)
        return TRUE;
    // The fill must come before the image, whose transparent pixels then show it.
    if (!transparent && o->masked())
        p->fillRect(QRect(QPoint(x, y), source.size()), win::qColor(bk));
    p->drawImage(QPoint(x, y), image, source);
    // The overlay number sits in bits 8 to 11, so 0x0300 gives 3. Without an overlay the number is
    // 0, which ImageList_SetOverlayImage never stores.
    auto overlay = o->overlays.find(int((style & ILD_OVERLAYMASK) >> 8));
    if (overlay != o->overlays.end() && win::validIndex(*o, overlay->second))
        p->drawImage(QPoint(x, y), win::styledImage(*o, overlay->second, foreground, style & ~ILD_OVERLAYMASK), source);
    return TRUE;
}

BOOL ImageList_SetOverlayImage(HIMAGELIST list, int image, int overlay)
{
    ImageListObject* o = win::listObject(list);
    // 15 is the largest number that fits the four bits of ILD_OVERLAYMASK, and 0 stands for no
    // overlay.
    if (!o || overlay < 1 || overlay > 15 || !win::validIndex(*o, image))
        return FALSE;
    o->overlays[overlay] = image;
    o->changed();
    return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style)
{
    // Zero extents draw the whole image; the two defaults pick the list's own background and the
    // highlight colour.
    return ImageList_DrawEx(list, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color)
{
    ImageListObject* o = win::listObject(list);
    if (!o)
        return CLR_NONE;
    COLORREF previous = std::exchange(o->bkColor, color);
    // Setting the same colour again keeps the caches and causes no repaint.
    if (previous != color)
        o->changed();
    return previous;
}

COLORREF ImageList_GetBkColor(HIMAGELIST list)
{
    ImageListObject* o = win::listObject(list);
    return o ? o->bkColor : CLR_NONE;
}

HIMAGELIST ImageList_LoadImage(HINSTANCE instance, LPCSTR name, int cx, int grow, COLORREF maskColor, UINT type,
                               UINT flags)
{
    if (type == IMAGE_ICON) {
        // LR_SHARED is removed because the icon is destroyed below, and a shared handle may be in
        // use elsewhere.
        HICON icon = static_cast<HICON>(LoadImage(instance, name, IMAGE_ICON, cx, cx, flags & ~LR_SHARED));
        if (!icon)
            return nullptr;
        QSize size = win::iconSize(icon);
        HIMAGELIST list = ImageList_Create(size.width(), size.height(), ILC_COLOR32 | ILC_MASK, 1, grow);
        ImageList_AddIcon(list, icon);
        DestroyIcon(icon);
        return list;
    }
    if (type != IMAGE_BITMAP)
        return nullptr;
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImage(instance, name, IMAGE_BITMAP, 0, 0, flags & ~LR_SHARED));
    const QImage* image = win::bitmapImage(bitmap);
    if (!image)
        return nullptr;
    // Without a width the images are taken as square: a bitmap of 64 by 16 gives four images 16
    // wide.
    int width = cx > 0 ? cx : image->height();
    UINT listFlags = ILC_COLORDDB | (maskColor != CLR_NONE ? ILC_MASK : 0);
    HIMAGELIST list = ImageList_Create(width, image->height(), listFlags, std::max(1, image->width() / width), grow);
    if (maskColor != CLR_NONE)
        ImageList_AddMasked(list, bitmap, maskColor);
    else
        ImageList_Add(list, bitmap, nullptr);
    // The list holds its own copies of the pixels, so the bitmap is no longer needed.
    DeleteObject(bitmap);
    return list;
}

HIMAGELIST ImageList_Duplicate(HIMAGELIST list)
{
    ImageListObject* o = win::listObject(list);
    if (!o)
        return nullptr;
    // The copy starts with empty caches and generation 0. QImage shares its data until one side
    // writes, so copying the vectors is cheap and the lists stay independent.
    auto copy = std::make_unique<ImageListObject>();
    copy->size = o->size;
    copy->flags = o->flags;
    copy->grow = o->grow;
    copy->images = o->images;
    copy->sharp = o->sharp;
    copy->bkColor = o->bkColor;
    copy->overlays = o->overlays;
    return win::lists().add(std::move(copy));
}
