/*
 * Lends a painter to a control's owner as a device context for one notification, then reads back
 * the font left selected there.
 */
#include "controls/CustomDraw.h"

#include "win/DeviceContext.h"
#include "win/GdiObjects.h"
#include "win/Win32.h"

#include <QPaintDevice>
#include <QPainter>

namespace win {

LRESULT sendCustomDrawOver(QPainter* painter, NMCUSTOMDRAW& notice, const QRect& rect, QPoint clientOffset,
                           const std::function<LRESULT()>& send, const std::function<bool()>& alive,
                           std::optional<QFont>& chosenFont)
{
    HDC dc = createPainterDC(painter, -clientOffset);
    notice.hdc = dc;
    const QRect client = rect.translated(clientOffset);
    // QRect's right() is the last pixel inside, RECT's right is one past it: left 10 and width 20
    // give 29 and 30.
    notice.rc = RECT{client.left(), client.top(), client.right() + 1, client.bottom() + 1};
    const LRESULT answer = send();
    if (alive() && (answer & CDRF_NEWFONT)) {
        // The selection belongs to the DC, so it is read before destroyDC.
        if (HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT))
            chosenFont = qFont(static_cast<HFONT>(font));
    }
    destroyDC(dc);
    return answer;
}

QRect paintedArea(const QPainter* painter)
{
    const QPaintDevice* device = painter->device();
    return device ? QRect(0, 0, device->width(), device->height()) : QRect();
}

}  // namespace win
