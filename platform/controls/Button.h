// The "Button" control: push and default push buttons, check boxes, radio
// buttons (automatic ones keep their group exclusive), group boxes and
// owner-drawn buttons, drawn by us with the desktop style. Clicks by mouse,
// space bar or BM_CLICK reach the parent as WM_COMMAND(BN_CLICKED).
#pragma once

#include "win/WinTypes.h"

#include <memory>

namespace win {

class Button {
public:
    static constexpr const char* className = "Button";
    static void registerClass();
    static LRESULT procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The control behind a window of this class; null for any other window.
    static Button* fromHandle(HWND hwnd);

    Button(HWND hwnd, const CREATESTRUCT& cs);
    ~Button();
    Button(const Button&) = delete;
    Button& operator=(const Button&) = delete;

    struct State;

private:
    std::unique_ptr<State> m;
};

}  // namespace win
