// Sending NM_CUSTOMDRAW as the list and tree views do: on a device context
// over the view's own painter, in the window's client coordinates.
#pragma once

#include "controls/CommCtrl.h"

#include <QFont>
#include <QPoint>
#include <QRect>

#include <functional>
#include <optional>

class QPainter;

namespace win {

// Sends one notification on a DC over painter. rect is in the painter's
// coordinates; clientOffset moves them into the window's client
// coordinates, which the DC and the notification's rectangle use. send
// delivers it and gives the owner's answer; alive says afterwards whether
// the control outlived it. With CDRF_NEWFONT the font the owner selected
// into the DC comes back in chosenFont.
LRESULT sendCustomDrawOver(QPainter* painter, NMCUSTOMDRAW& notice, const QRect& rect, QPoint clientOffset,
                           const std::function<LRESULT()>& send, const std::function<bool()>& alive,
                           std::optional<QFont>& chosenFont);

// All of the painter's device, for the paint-wide stages.
QRect paintedArea(const QPainter* painter);

}  // namespace win
