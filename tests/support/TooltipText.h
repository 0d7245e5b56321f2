// The text a tooltip control gives for its current tool ("<none>" when no
// tool is current) or for a tool named by its window and id.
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

inline std::string toolTipText(HWND tip, HWND toolWindow, UINT_PTR id)
{
    char buffer[256] = {};
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = toolWindow;
    ti.uId = id;
    ti.lpszText = buffer;
    SendMessage(tip, TTM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(&ti));
    return buffer;
}

}  // namespace testing_support
