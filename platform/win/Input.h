// Keyboard focus, activation, mouse capture and the keyboard state as the
// classic calls see them. The input filter feeds the key state from events.
#pragma once

#include "win/WinTypes.h"

namespace win {

// Key state as seen through GetKeyState: pressed keys and lock toggles.
class KeyboardState {
public:
    static void setDown(UINT vk, bool down);
    static void setToggled(UINT vk, bool on);
    static bool isDown(UINT vk);
    static bool isToggled(UINT vk);
    // True when Alt went down and nothing else happened before its release.
    static bool altPressedAlone();
    static void noteOtherInput();
};

// Focus moved by Qt (a click into a native widget): tell the windows.
void focusChangedByQt(HWND hwnd);

// A window is dying: drop it as focus, capture or active window.
void forgetWindowInput(HWND hwnd);

}  // namespace win
