// A window's pixels as its host widget shows them, for tests that check
// what a control draws.
#pragma once

#include "win/WinTypes.h"

#include <QImage>

namespace testing_support {

QImage renderWindow(HWND hwnd);

}  // namespace testing_support
