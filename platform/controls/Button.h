// The "Button" control: push and default push buttons, check boxes, radio
// buttons (automatic ones keep their group exclusive), group boxes and
// owner-drawn buttons, drawn by us with the desktop style. Clicks by mouse,
// space bar or BM_CLICK reach the parent as WM_COMMAND(BN_CLICKED).
#pragma once

#include "win/WinTypes.h"

namespace win {

class Button {
public:
    static constexpr const char* className = "Button";
    static void registerClass();

    struct State;

private:
    static LRESULT procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static State* stateOf(HWND hwnd);
};

}  // namespace win
