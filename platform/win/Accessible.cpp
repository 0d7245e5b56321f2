#include "win/Accessible.h"

#include "win/Mnemonic.h"
#include "win/Win32.h"
#include "win/Window.h"
#include "win/WindowClass.h"

#include <cctype>
#include <strings.h>

namespace win {
namespace {

bool isDialogClass(const Window& w)
{
    return w.windowClass && ::strcasecmp(w.windowClass->name().c_str(), "#32770") == 0;
}

AccessibleRole defaultRole(const Window& w)
{
    if (w.style & WS_CHILD)
        return AccessibleRole::Pane;
    return isDialogClass(w) ? AccessibleRole::Dialog : AccessibleRole::Window;
}

unsigned defaultState(HWND hwnd, const Window& w)
{
    unsigned state = 0;
    if (!IsWindowEnabled(hwnd))
        state |= AccessibleState::Disabled;
    if (!IsWindowVisible(hwnd))
        state |= AccessibleState::Invisible;
    if (w.style & WS_TABSTOP)
        state |= AccessibleState::Focusable;
    if (GetFocus() == hwnd)
        state |= AccessibleState::Focused | AccessibleState::Focusable;
    return state;
}

}  // namespace

AccessibleInfo describeWindow(HWND hwnd)
{
    AccessibleInfo info;
    Window* w = windowObject(hwnd);
    if (!w)
        return info;
    info.self.role = defaultRole(*w);
    // A Qt-backed window's native widget speaks for its contents.
    if (!w->native)
        info.self.name = w->text;
    info.self.state = defaultState(hwnd, *w);
    SendMessage(hwnd, WM_GETACCESSIBLEINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info;
}

void setNameFromMnemonicText(AccessibleElement& element, std::string_view text)
{
    element.name.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        element.name += text[i];
    }
    const char key = mnemonicOf(text);
    element.shortcut.clear();
    if (key && static_cast<unsigned char>(key) < 0x80)
        element.shortcut = std::string("Alt+") + char(std::toupper(static_cast<unsigned char>(key)));
}

}  // namespace win
