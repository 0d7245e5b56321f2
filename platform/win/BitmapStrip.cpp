/*
 * Finds the strip's pixels, takes the colour of the top-left corner as background, then copies out
 * one image at a time, clears that colour in the copy and registers it as a bitmap.
 */
#include "win/BitmapStrip.h"

#include "win/Bitmap.h"

#include <QImage>

namespace win {

namespace {

// One image of the strip, with every pixel of the background colour made
// fully transparent.
QImage cutImage(const QImage& strip, int index, int width, int height, QRgb background)
{
    QImage image = strip.copy(index * width, 0, width, height).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Alpha is left out of the comparison, so only the colour decides.
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] | 0xFF000000u) == (background | 0xFF000000u))
                line[x] = qRgba(0, 0, 0, 0);
    }
    return image;
}

}  // namespace

std::optional<std::vector<HBITMAP>> cutBitmapStrip(HBITMAP strip, int width, int height, int count)
{
    const QImage* image = bitmapImage(strip);
    if (!image || image->isNull() || width <= 0)
        return std::nullopt;
    const QRgb background = image->pixel(0, 0);
    // A partial image at the right end is dropped: 100 pixels at width 16 give 6 images.
    const int available = image->width() / width;
    std::vector<HBITMAP> images;
    for (int index = 0; index < count && index < available; ++index)
        images.push_back(createBitmapFromImage(cutImage(*image, index, width, height, background)));
    return images;
}

}  // namespace win
