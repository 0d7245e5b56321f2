/*
 * Grabs the window's host widget, which must exist, as an RGB32 image.
 */
#include "support/RenderWindow.h"

#include "win/WindowHost.h"

#include <QWidget>

namespace testing_support {

QImage renderWindow(HWND hwnd) { return win::hostWidget(hwnd)->grab().toImage().convertToFormat(QImage::Format_RGB32); }

}  // namespace testing_support
