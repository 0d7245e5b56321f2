#include "controls/BarAlignment.h"

#include "controls/CommCtrl.h"
#include "win/Win32.h"

namespace win {
namespace {

RECT transposed(const RECT& r) { return RECT{r.top, r.left, r.bottom, r.right}; }

// Moves the window to wanted when it lies elsewhere; guard is set meanwhile.
void moveBarTo(HWND hwnd, const RECT& current, const RECT& wanted, bool& guard)
{
    if (EqualRect(&wanted, &current))
        return;
    guard = true;
    SetWindowPos(hwnd, nullptr, wanted.left, wanted.top, wanted.right - wanted.left, wanted.bottom - wanted.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    guard = false;
}

// The window's rectangle in its parent's client coordinates, and the size of
// that client area; false when the bar does not align to a parent.
bool barAndParent(HWND hwnd, DWORD style, bool guard, RECT& current, SIZE& parentClient)
{
    HWND parent = GetParent(hwnd);
    if (guard || !parent || !(style & WS_CHILD))
        return false;
    GetWindowRect(hwnd, &current);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&current), 2);
    RECT client{};
    GetClientRect(parent, &client);
    parentClient = SIZE{client.right, client.bottom};
    return true;
}

}  // namespace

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
    RECT current{};
    SIZE parentClient{};
    if (barAndParent(hwnd, style, guard, current, parentClient))
        moveBarTo(hwnd, current, barPlacement(style, current, parentClient, height, bottomByDefault), guard);
}

// The horizontal placement with the axes exchanged.
RECT verticalBarPlacement(DWORD style, const RECT& current, SIZE parentClient, int width)
{
    const SIZE across{parentClient.cy, parentClient.cx};
    return transposed(barPlacement(style, transposed(current), across, width, false));
}

void alignVerticalBar(HWND hwnd, DWORD style, int width, bool& guard)
{
    RECT current{};
    SIZE parentClient{};
    if (barAndParent(hwnd, style, guard, current, parentClient))
        moveBarTo(hwnd, current, verticalBarPlacement(style, current, parentClient, width), guard);
}

}  // namespace win
