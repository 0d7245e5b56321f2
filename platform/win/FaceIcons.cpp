/*
 * Draws icons by the lightness of the current button face, read again at each call. A light face,
 * or a DC without a painter, takes the plain DrawIconEx path; a dark one gets a recoloured copy of
 * the icon's image. Disabled icons skip that test and use Qt's grey pixmap.
 */
#include "win/FaceIcons.h"

#include "win/DeviceContext.h"
#include "win/GdiObjects.h"
#include "win/Icon.h"
#include "win/Win32.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace win {

namespace {

QImage legibleOnDarkFace(QImage image, const QColor& text)
{
    // ARGB32 stores colour unpremultiplied, so the colour can change while the alpha stays.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Lightness runs from 0 to 255: grey 40 is replaced, grey 60 stays. Keeping the alpha
            // preserves soft edges.
            if (c.alpha() > 0 && c.lightness() < 48)
                image.setPixelColor(x, y, QColor(text.red(), text.green(), text.blue(), c.alpha()));
        }
    return image;
}

bool darkFace() { return qColor(::GetSysColor(COLOR_BTNFACE)).lightness() < 128; }

}  // namespace

void drawIconOnFace(HDC dc, HICON icon, int x, int y, int cx, int cy)
{
    QPainter* painter = darkFace() ? painterOf(dc) : nullptr;
    if (!painter) {
        ::DrawIconEx(dc, x, y, icon, cx, cy, 0, nullptr, DI_NORMAL);
        return;
    }
    const QImage image = iconImage(icon, QSize(cx, cy));
    painter->drawImage(QRect(x, y, cx, cy), legibleOnDarkFace(image, qColor(::GetSysColor(COLOR_BTNTEXT))));
}

void drawDisabledIcon(HDC dc, HICON icon, int x, int y, int cx, int cy)
{
    if (QPainter* painter = painterOf(dc)) {
        const QPixmap grey = qIcon(icon).pixmap(QSize(cx, cy), QIcon::Disabled);
        painter->drawPixmap(QRect(x, y, cx, cy), grey);
    }
}

}  // namespace win
