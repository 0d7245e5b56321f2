// Icons: an HICON is a set of pixmaps of several sizes with transparency.
// Icons come from group-icon resources (DIB images with an AND mask, or
// PNG), from bitmaps (CreateIconIndirect) or from Qt icons. Platform code
// only.
#pragma once

#include "win/WinGdi.h"

#include <cstddef>

class QIcon;
class QImage;
class QPixmap;
class QSize;

namespace win {

// The icon's images as a Qt icon (all sizes); a null icon for null or
// stale handles.
QIcon qIcon(HICON icon);
HICON createIconFromQIcon(const QIcon& icon);
// An icon of one image; transparency comes from the image's alpha.
HICON createIconFromImage(const QImage& image);
// An icon of an image and its twice-sized version for high-density
// screens; its nominal size is the first image's.
HICON createIconFromImages(const QImage& image, const QImage& sharp);
// The image of the icon closest to the size asked for, scaled to it; a
// zero size gives the icon's largest image unscaled.
QImage iconImage(HICON icon, const QSize& size);
// The icon's image of exactly that size, or a null image.
QImage iconImageOfSize(HICON icon, const QSize& size);
// The icon's nominal size: the size it was loaded for, else its first
// image's size; an empty size for a bad handle.
QSize iconSize(HICON icon);

// Loads a group icon resource (or a standard icon for a null instance);
// cx and cy pick the preferred image, 0 the first. LR_SHARED hands out one
// handle per resource.
HICON loadIconResource(HINSTANCE instance, LPCSTR name, int cx, int cy, UINT flags);

// Decodes one RT_ICON image: a packed DIB whose height covers the colour
// bits and the AND mask, or a PNG.
bool decodeIconImage(const void* data, std::size_t size, QImage& image);

}  // namespace win
