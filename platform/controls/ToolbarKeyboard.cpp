// The toolbar from the keyboard: with the focus, the hot button is the
// current one (drawn hot, with a focus rectangle); Left and Right (Up and
// Down between buttons without an arrow) move it over the enabled buttons,
// Home and End go to the ends, Space and Enter click it, Down or F4 drop a
// button's menu, and Esc gives the focus back to where it came from.
#include "controls/Toolbar.h"

#include "controls/ToolbarState.h"
#include "win/Win32.h"

namespace win {

bool Toolbar::takesKeyboard(int index) const
{
    if (index < 0 || index >= buttonCount())
        return false;
    const Button& b = m->buttons[std::size_t(index)];
    return !(b.style & BTNS_SEP) && (b.state & TBSTATE_ENABLED) && !(b.state & TBSTATE_HIDDEN);
}

// The next button that takes the keyboard from 'from' in direction 'step'
// (+1 or -1), wrapping around; 'from' itself when it is the only one.
int Toolbar::nextKeyboardButton(int from, int step) const
{
    const int count = buttonCount();
    for (int n = 1; n <= count; ++n) {
        const int i = ((from + step * n) % count + count) % count;
        if (takesKeyboard(i))
            return i;
    }
    return -1;
}

void Toolbar::keyboardFocus(bool gained, HWND other)
{
    if (gained) {
        m->focusReturn = other;
        if (!takesKeyboard(m->hot))
            changeHot(nextKeyboardButton(-1, +1), HICF_ARROWKEYS);
        else
            invalidateButton(m->hot);
        return;
    }
    changeHot(-1, HICF_OTHER);
}

LRESULT Toolbar::keyDown(WPARAM key)
{
    const int hot = m->hot;
    const Button* b = takesKeyboard(hot) ? &m->buttons[std::size_t(hot)] : nullptr;
    const bool drops = b && (b->style & (BTNS_DROPDOWN | BTNS_WHOLEDROPDOWN));
    switch (key) {
    case VK_LEFT:
    case VK_UP: changeHot(nextKeyboardButton(hot < 0 ? 0 : hot, -1), HICF_ARROWKEYS); return 0;
    case VK_RIGHT: changeHot(nextKeyboardButton(hot, +1), HICF_ARROWKEYS); return 0;
    case VK_HOME: changeHot(nextKeyboardButton(-1, +1), HICF_ARROWKEYS); return 0;
    case VK_END: changeHot(nextKeyboardButton(0, -1), HICF_ARROWKEYS); return 0;
    case VK_DOWN:
    case VK_F4:
        if (drops)
            dropDown(hot);
        else if (key == VK_DOWN)
            changeHot(nextKeyboardButton(hot, +1), HICF_ARROWKEYS);
        return 0;
    case VK_SPACE:
    case VK_RETURN:
        if (b && (b->style & BTNS_WHOLEDROPDOWN) == BTNS_WHOLEDROPDOWN)
            dropDown(hot);
        else if (b)
            click(hot);
        return 0;
    case VK_ESCAPE:
        if (IsWindow(m->focusReturn) && m->focusReturn != m->hwnd)
            SetFocus(m->focusReturn);
        return 0;
    default: return DefWindowProc(m->hwnd, WM_KEYDOWN, key, 0);
    }
}

// The focus rectangle inside the current button, while the bar has the focus.
void Toolbar::paintFocus(HDC dc) const
{
    if (GetFocus() != m->hwnd || !takesKeyboard(m->hot))
        return;
    RECT r = m->arrangement.rects[std::size_t(m->hot)];
    InflateRect(&r, -2, -2);
    DrawFocusRect(dc, &r);
}

}  // namespace win
