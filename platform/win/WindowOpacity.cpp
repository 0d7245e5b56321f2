/*
 * Passes an opacity to the window's host widget, ignoring a stale handle.
 */
#include "win/WindowOpacity.h"

#include "win/WindowHost.h"

#include <QWidget>

namespace win {

void setWindowOpacity(HWND hwnd, double opacity)
{
    if (QWidget* host = hostWidget(hwnd))
        host->setWindowOpacity(opacity);
}

}  // namespace win
