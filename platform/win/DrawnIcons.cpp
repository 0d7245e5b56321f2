/*
 * Paints each picture on a transparent square image, with shapes laid out on a 16 by 16 grid that
 * is scaled to the asked size.
 */
#include "win/DrawnIcons.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace win {

// A plain folder: a tab and a body in manila, for desktops without a theme.
QImage drawnFolderImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels, so it must be cleared before painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // One grid cell in pixels, 3 at size 48; also the pen's width.
    const qreal unit = size / 16.0;
    painter.setPen(QPen(QColor(0x9A, 0x78, 0x22), unit));
    painter.setBrush(QColor(0xE8, 0xC0, 0x50));
    // Edges lie on half units so that the pen covers whole cells: at size 16 the left edge fills
    // pixel column 1.
    painter.drawRect(QRectF(1.5 * unit, 2.5 * unit, 5 * unit, 2.5 * unit));
    painter.setBrush(QColor(0xF5, 0xD2, 0x6A));
    // Drawn second, overlapping the tab from 4.5 to 5, to hide its lower edge.
    painter.drawRect(QRectF(1.5 * unit, 4.5 * unit, 13 * unit, 9 * unit));
    return image;
}

// A plain page with a folded corner.
QImage drawnPageImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal unit = size / 16.0;
    QPainterPath page;
    page.moveTo(3.5 * unit, 1.5 * unit);
    page.lineTo(9.5 * unit, 1.5 * unit);
    page.lineTo(12.5 * unit, 4.5 * unit);
    page.lineTo(12.5 * unit, 14.5 * unit);
    page.lineTo(3.5 * unit, 14.5 * unit);
    page.closeSubpath();
    painter.setPen(QPen(QColor(0x70, 0x70, 0x70), unit));
    painter.setBrush(Qt::white);
    painter.drawPath(page);
    painter.drawPolyline(QPolygonF({QPointF(9.5 * unit, 1.5 * unit), QPointF(9.5 * unit, 4.5 * unit),
                                    QPointF(12.5 * unit, 4.5 * unit)}));
    return image;
}

}  // namespace win
