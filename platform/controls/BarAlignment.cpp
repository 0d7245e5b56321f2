#include "controls/BarAlignment.h"

#include "controls/CommCtrl.h"
#include "win/Win32.h"

namespace win {

RECT barPlacement(DWORD style, const RECT& current, SIZE parentClient, int height, bool bottomByDefault)
{
    if (style & CCS_NORESIZE)
        return current;
    if (style & CCS_NOPARENTALIGN)
        return RECT{current.left, current.top, current.right, current.top + height};
    DWORD vertical = style & CCS_BOTTOM;
    bool bottom = vertical == CCS_BOTTOM || ((vertical == 0 || vertical == CCS_NOMOVEY) && bottomByDefault);
    LONG top = bottom ? parentClient.cy - height : 0;
    if (vertical == CCS_NOMOVEY)
        top = current.top;
    return RECT{0, top, parentClient.cx, top + height};
}

void alignBar(HWND hwnd, DWORD style, int height, bool bottomByDefault, bool& guard)
{
    HWND parent = GetParent(hwnd);
    if (guard || !parent || !(style & WS_CHILD))
        return;
    RECT current{};
    GetWindowRect(hwnd, &current);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&current), 2);
    RECT parentClient{};
    GetClientRect(parent, &parentClient);
    SIZE size{parentClient.right, parentClient.bottom};
    RECT wanted = barPlacement(style, current, size, height, bottomByDefault);
    if (EqualRect(&wanted, &current))
        return;
    guard = true;
    SetWindowPos(hwnd, nullptr, wanted.left, wanted.top, wanted.right - wanted.left, wanted.bottom - wanted.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    guard = false;
}

}  // namespace win
