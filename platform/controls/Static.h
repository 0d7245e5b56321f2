// The "Static" control: labels, pictures (bitmap or icon), filled and
// framed rectangles and etched lines, drawn by us. Its parent chooses the
// colours (WM_CTLCOLORSTATIC); without SS_NOTIFY it is transparent to the
// mouse, so clicks reach the window beneath.
#pragma once

#include "win/WinTypes.h"

#include <memory>

namespace win {

class Static {
public:
    static constexpr const char* className = "Static";
    static void registerClass();
    static LRESULT procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The control behind a window of this class; null for any other window.
    static Static* fromHandle(HWND hwnd);
    // The DrawText format a static of this style draws its text with.
    static UINT textFormat(DWORD style);

    Static(HWND hwnd, const CREATESTRUCT& cs);
    ~Static();
    Static(const Static&) = delete;
    Static& operator=(const Static&) = delete;

    struct State;

private:
    std::unique_ptr<State> m;
};

}  // namespace win
