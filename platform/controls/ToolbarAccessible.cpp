// What a toolbar tells assistive technology: a tool bar with one part per
// button, named by its label or, for an image-only button, by its tip.
#include "controls/Toolbar.h"

#include "controls/ToolbarState.h"
#include "win/Accessible.h"
#include "win/Win32.h"

namespace win {
namespace {

// Maps only what a button's own state and style bytes say. describe() adds the dropped, hot and
// focus flags, which come from the toolbar's state.
unsigned buttonState(BYTE state, BYTE style)
{
    unsigned result = 0;
    if (state & TBSTATE_HIDDEN)
        result |= AccessibleState::Invisible;
    // The test is inverted, as the bit means enabled: a check button with state 0 yields Disabled
    // | Checkable.
    if (!(state & TBSTATE_ENABLED))
        result |= AccessibleState::Disabled;
    if (style & BTNS_CHECK)
        result |= AccessibleState::Checkable;
    if (state & TBSTATE_CHECKED)
        result |= AccessibleState::Checked;
    if (state & TBSTATE_PRESSED)
        result |= AccessibleState::Pressed;
    if (style & (BTNS_DROPDOWN | BTNS_WHOLEDROPDOWN))
        result |= AccessibleState::HasPopup;
    return result;
}

}  // namespace

void Toolbar::describe(AccessibleInfo& info) const
{
    info.self.role = AccessibleRole::ToolBar;
    for (std::size_t i = 0; i < m->buttons.size(); ++i) {
        const Button& b = m->buttons[i];
        AccessibleElement part;
        itemRect(int(i), part.rect);
        // Separators leave early, so the notify window gets no tip request for them, but they are
        // still pushed to keep part i equal to button i.
        if (b.style & BTNS_SEP) {
            part.role = AccessibleRole::Separator;
            if (b.state & TBSTATE_HIDDEN)
                part.state |= AccessibleState::Invisible;
            info.parts.push_back(part);
            continue;
        }
        part.role = (b.style & (BTNS_DROPDOWN | BTNS_WHOLEDROPDOWN)) ? AccessibleRole::DropDownButton
                                                                     : AccessibleRole::PushButton;
        std::string label = textOf(b);
        // With BTNS_NOPREFIX an ampersand is ordinary text, so the label is taken unchanged.
        if (b.style & BTNS_NOPREFIX)
            part.name = label;
        else
            setNameFromMnemonicText(part, label);
        std::string tip = tooltipOf(b);
        // The tip is used once: as the name when there is no label, else as the description if it
        // differs. Label "Save" with tip "Save" gets no description.
        if (part.name.empty())
            part.name = tip;
        else if (tip != part.name)
            part.description = tip;
        part.state |= buttonState(b.state, b.style);
        if (m->dropped == int(i))
            part.state |= AccessibleState::Pressed;
        if (m->hot == int(i))
            part.state |= AccessibleState::HotTracked;
        // Keyboard focus belongs to the whole window, so the hot button stands for it; with hot at
        // -1 no part is focused.
        if (m->hot == int(i) && GetFocus() == m->hwnd)
            part.state |= AccessibleState::Focused | AccessibleState::Focusable;
        info.parts.push_back(part);
    }
}

// The tip's text, asked for as the tooltip would ask for it.
std::string Toolbar::tooltipOf(const Button& button) const
{
    // Zeroed so that an unanswered request leaves lpszText null and szText empty, giving an empty
    // tip.
    NMTTDISPINFO info{};
    info.hdr.hwndFrom = m->tooltip;
    info.hdr.idFrom = UINT_PTR(button.id);
    info.hdr.code = TTN_GETDISPINFO;
    if (!IsWindow(m->notifyWindow))
        return {};
    SendMessage(m->notifyWindow, WM_NOTIFY, WPARAM(button.id), reinterpret_cast<LPARAM>(&info));
    // The answer may be a string resource id instead of a pointer, and must be loaded before use
    // as text.
    if (info.lpszText && IS_INTRESOURCE(info.lpszText)) {
        char text[256];
        int length = LoadString(info.hinst, UINT(reinterpret_cast<UINT_PTR>(info.lpszText)), text, int(sizeof text));
        return std::string(text, std::size_t(length > 0 ? length : 0));
    }
    return info.lpszText ? info.lpszText : info.szText;
}

}  // namespace win
