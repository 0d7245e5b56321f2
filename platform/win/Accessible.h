// What a window tells assistive technology about itself: its role, name,
// states, and the elements it draws itself (a toolbar's buttons, a status
// bar's panes, a rebar's bands). The window system asks with
// WM_GETACCESSIBLEINFO, the description already filled with the defaults
// of any window (role from its kind, name from its text, enabled, visible,
// focused); a class procedure or a subclass changes what it knows better
// and passes the message on to the next procedure where that one's answer
// comes first. The Qt side (WindowAccessible) turns the description into
// Qt's accessibility interfaces, which reach AT-SPI.
#pragma once

#include "win/WinTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace win {

// lParam: AccessibleInfo*; the result is ignored.
constexpr UINT WM_GETACCESSIBLEINFO = 0x0348;
// Asked of top-level windows for a window that has no name of its own
// (an icon button): wParam the window, lParam a std::string* that a window
// showing tips for it (a tooltip) fills with its tip. Nonzero when filled.
constexpr UINT WM_GETACCESSIBLETIP = 0x0349;

enum class AccessibleRole {
    Window,
    Dialog,
    Pane,
    TitleBar,
    MenuBar,
    MenuItem,
    ToolBar,
    PushButton,
    DropDownButton,  // a button that drops a menu (with or without an action of its own)
    CheckBox,
    RadioButton,
    StaticText,
    Graphic,
    Grouping,
    Separator,
    StatusBar,
    Link,
    ToolTip,
    ComboBox,
    EditableText,
};

namespace AccessibleState {
constexpr unsigned Disabled = 1u << 0;
constexpr unsigned Invisible = 1u << 1;
constexpr unsigned Focusable = 1u << 2;
constexpr unsigned Focused = 1u << 3;
constexpr unsigned Checkable = 1u << 4;
constexpr unsigned Checked = 1u << 5;
constexpr unsigned Pressed = 1u << 6;
constexpr unsigned HotTracked = 1u << 7;
constexpr unsigned HasPopup = 1u << 8;
constexpr unsigned DefaultButton = 1u << 9;
constexpr unsigned Linked = 1u << 10;
constexpr unsigned Mixed = 1u << 11;
}  // namespace AccessibleState

// A window, or one element drawn inside it.
struct AccessibleElement {
    AccessibleRole role = AccessibleRole::Pane;
    std::string name;
    std::string description;  // the tooltip, where it says more than the name
    std::string shortcut;     // the mnemonic's key, "Alt+F"
    std::string value;        // a link's target
    unsigned state = 0;       // AccessibleState bits
    RECT rect{};              // an element's rectangle in its window's client coordinates
    HWND child = nullptr;     // a child window shown inside the element (a rebar band's)
};

struct AccessibleInfo {
    AccessibleElement self;                // rect unused: the window's own rectangle counts
    std::vector<AccessibleElement> parts;  // drawn elements, in reading order
};

// The window's description: the defaults, then WM_GETACCESSIBLEINFO; a
// window left without a name is named by its tip (WM_GETACCESSIBLETIP).
AccessibleInfo describeWindow(HWND hwnd);

// Name and shortcut from a text with a mnemonic: "&File" is named "File"
// with the shortcut "Alt+F"; "&&" is a plain "&". Without a mnemonic the
// name is the text and the shortcut stays empty.
void setNameFromMnemonicText(AccessibleElement& element, std::string_view text);

// Tells assistive technology that a window's name, states or focus, or
// those of its part 'part', changed. Costs nothing while none listens.
enum class AccessibleChange { Name, State, Focus, Structure };
void notifyAccessible(HWND hwnd, AccessibleChange change, int part = -1);

}  // namespace win
