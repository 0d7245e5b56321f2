// The menu object behind an HMENU: an ordered list of items, each a string,
// separator or bitmap item with an id, state flags and optionally a
// sub-menu (another HMENU). The classic menu functions work on this tree;
// the menu strip, the popup machinery and the window dump read it.
#pragma once

#include "win/WinTypes.h"
#include "win/WinUser.h"

#include <cstddef>
#include <string>
#include <vector>

namespace win {

struct MenuItem {
    std::string text;             // as given: '&' marks the mnemonic, '\t' starts the shortcut hint
    UINT id = 0;                  // command id (0 for separators and, unless set, for popups)
    UINT type = 0;                // MFT_* bits: MF_SEPARATOR, MF_BITMAP, MF_OWNERDRAW, MFT_RADIOCHECK, breaks
    UINT state = 0;               // MFS_* bits: MF_GRAYED/MF_DISABLED, MF_CHECKED, MF_HILITE, MF_DEFAULT
    HMENU subMenu = nullptr;      // set for a popup item
    ULONG_PTR data = 0;           // application data (dwItemData)
    HBITMAP bitmap = nullptr;     // image shown beside the text (hbmpItem, or the MF_BITMAP item itself)
    HBITMAP checkedBitmap = nullptr;    // SetMenuItemBitmaps
    HBITMAP uncheckedBitmap = nullptr;
    std::string tip;              // shown as the item's tooltip in a popup; empty for none

    bool isSeparator() const { return (type & MF_SEPARATOR) != 0; }
    bool isPopup() const { return subMenu != nullptr; }
    bool isGrayed() const { return (state & MFS_GRAYED) != 0; }
    bool isChecked() const { return (state & MF_CHECKED) != 0; }
    bool isRadioCheck() const { return (type & MFT_RADIOCHECK) != 0; }
    bool isDefault() const { return (state & MF_DEFAULT) != 0; }

    // The text before the '\t' and the shortcut hint after it.
    std::string label() const;
    std::string shortcutHint() const;
    // The mnemonic character (the one after a single '&'), lower-cased; 0 if none.
    char mnemonic() const;
    // The flags GetMenuState and WM_MENUSELECT report for this item.
    UINT flags() const;
};

class Menu {
public:
    explicit Menu(bool popup) : m_popup(popup) {}

    bool isPopup() const { return m_popup; }
    const std::vector<MenuItem>& items() const { return m_items; }
    std::vector<MenuItem>& items() { return m_items; }
    int count() const { return int(m_items.size()); }
    const MenuItem* itemAt(int position) const;
    MenuItem* itemAt(int position);

    // True for the per-window copy of the standard system menu.
    bool isSystemMenu() const { return m_systemMenu; }
    void setSystemMenu(bool on) { m_systemMenu = on; }

private:
    std::vector<MenuItem> m_items;
    bool m_popup;
    bool m_systemMenu = false;
};

// Where an item was found: its menu handle, the menu and its position.
struct MenuItemRef {
    HMENU menu = nullptr;
    Menu* object = nullptr;
    int position = -1;
    MenuItem* item() const { return object ? object->itemAt(position) : nullptr; }
    explicit operator bool() const { return item() != nullptr; }
};

// The menu behind a handle; null for null or stale handles.
const Menu* menuObject(HMENU menu);
Menu* mutableMenuObject(HMENU menu);

// Finds an item by position in this menu (MF_BYPOSITION in flags) or by
// command anywhere in the tree below it, the way the classic functions do.
MenuItemRef findMenuItem(HMENU menu, UINT idOrPosition, UINT flags);

// Sets the tooltip an item shows in a popup (an addition to the classic
// calls, which have none); an empty tip removes it. False for no such item.
bool setMenuItemTip(HMENU menu, UINT idOrPosition, UINT flags, const std::string& tip);

// The position of the popup item that opens subMenu in parent, or -1.
int positionInParent(HMENU parent, HMENU subMenu);

// Builds a menu from a classic or extended menu template; size bounds the
// reads (pass the resource size). Null when the template is malformed.
HMENU menuFromTemplate(const void* data, std::size_t size);

// Number of live menus, for leak checks in tests.
std::size_t liveMenuCount();

}  // namespace win
