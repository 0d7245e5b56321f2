// The "Static" control: labels, pictures (bitmap or icon), filled and
// framed rectangles and etched lines, drawn by us. Its parent chooses the
// colours (WM_CTLCOLORSTATIC); without SS_NOTIFY it is transparent to the
// mouse, so clicks reach the window beneath.
#pragma once

#include "win/WinTypes.h"

namespace win {

class Static {
public:
    static constexpr const char* className = "Static";
    static void registerClass();

    struct State;

private:
    static LRESULT procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static State* stateOf(HWND hwnd);
};

}  // namespace win
