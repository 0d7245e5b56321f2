/*
 * Has Qt render the icon's disabled pixmap for the asked size and paints it; a DC without a
 * painter draws nothing.
 */
#include "win/DisabledIcon.h"

#include "win/DeviceContext.h"
#include "win/Icon.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace win {

void drawDisabledIcon(HDC dc, HICON icon, int x, int y, int cx, int cy)
{
    if (QPainter* painter = painterOf(dc)) {
        const QPixmap grey = qIcon(icon).pixmap(QSize(cx, cy), QIcon::Disabled);
        painter->drawPixmap(QRect(x, y, cx, cy), grey);
    }
}

}  // namespace win
