/*
 * Reads the application palette afresh on each call and packs its visited-link colour without
 * alpha.
 */
#include "win/LinkColour.h"

#include "win/WinGdi.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

namespace win {

COLORREF visitedLinkColour()
{
    const QColor c = QGuiApplication::palette().color(QPalette::LinkVisited);
    return RGB(c.red(), c.green(), c.blue());
}

}  // namespace win
