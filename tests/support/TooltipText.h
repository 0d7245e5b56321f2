// The text a tooltip control shows for its current tool, as its owner
// would ask for it; "<none>" when no tool is current.
#pragma once

#include "controls/CommCtrl.h"
#include "win/Win32.h"

#include <string>

namespace testing_support {

inline std::string currentTipText(HWND tip)
{
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    if (!SendMessage(tip, TTM_GETCURRENTTOOL, 0, reinterpret_cast<LPARAM>(&ti)))
        return "<none>";
    char buffer[256] = {};
    ti.lpszText = buffer;
    SendMessage(tip, TTM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(&ti));
    return buffer;
}

}  // namespace testing_support
