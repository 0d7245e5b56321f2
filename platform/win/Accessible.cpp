#include "win/Accessible.h"

#include "win/Mnemonic.h"
#include "win/Win32.h"
#include "win/Window.h"
#include "win/WindowClass.h"

#include <QWidget>

#include <algorithm>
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

bool isTextLabel(const Window& w)
{
    if (!w.windowClass || ::strcasecmp(w.windowClass->name().c_str(), "Static") != 0 || w.text.empty())
        return false;
    const DWORD type = w.style & SS_TYPEMASK;
    return type <= SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
}

// A control without a name of its own takes the text of the label beside
// it: the nearest static text on its left whose middle lies within the
// control's height, as a dialog lays its labels out. The mnemonic is taken
// out.
std::string labelBeside(const Window& w)
{
    const Window* parent = windowObject(w.parent);
    if (!parent)
        return {};
    const Window* best = nullptr;
    for (HWND sibling : parent->children) {
        const Window* label = windowObject(sibling);
        if (!label || label == &w || !isTextLabel(*label) || !(label->style & WS_VISIBLE))
            continue;
        const LONG middle = (label->rect.top + label->rect.bottom) / 2;
        if (label->rect.right > w.rect.left || middle < w.rect.top || middle >= w.rect.bottom)
            continue;
        if (!best || label->rect.right > best->rect.right)
            best = label;
    }
    if (!best)
        return {};
    AccessibleElement named;
    setNameFromMnemonicText(named, best->text);
    return named.name;
}

// The tip some top-level window (a tooltip) shows for the window.
std::string tipOf(HWND hwnd)
{
    std::string tip;
    for (HWND top : topLevelWindows())
        if (top != hwnd && SendMessage(top, WM_GETACCESSIBLETIP, reinterpret_cast<WPARAM>(hwnd),
                                       reinterpret_cast<LPARAM>(&tip)) && !tip.empty())
            return tip;
    return {};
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
    if (!(w->style & WS_CHILD))
        return info;
    if (w->native) {
        // A Qt-backed control speaks through its widget: the label names it there.
        if (w->native->accessibleName().isEmpty())
            if (std::string label = labelBeside(*w); !label.empty())
                w->native->setAccessibleName(QString::fromUtf8(label.c_str()));
        return info;
    }
    if (info.self.name.empty())
        info.self.name = labelBeside(*w);
    if (info.self.name.empty())
        info.self.name = tipOf(hwnd);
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
    // Spaces that pad a label read as nothing.
    const std::size_t first = element.name.find_first_not_of(' ');
    element.name = first == std::string::npos
                       ? std::string()
                       : element.name.substr(first, element.name.find_last_not_of(' ') - first + 1);
    const char key = mnemonicOf(text);
    element.shortcut.clear();
    if (key && static_cast<unsigned char>(key) < 0x80)
        element.shortcut = std::string("Alt+") + char(std::toupper(static_cast<unsigned char>(key)));
}

}  // namespace win
