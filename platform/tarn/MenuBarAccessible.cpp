// What the menu bar tells assistive technology: the toolbar's description
// with the bar as a menu bar and its buttons as menu items.
#include "tarn/MenuBar.h"

#include "win/Accessible.h"

LRESULT CMenuBar::OnGetAccessibleInfo(WPARAM, LPARAM lParam)
{
    Default();
    auto& info = *reinterpret_cast<win::AccessibleInfo*>(lParam);
    info.self.role = win::AccessibleRole::MenuBar;
    for (std::size_t i = 0; i < info.parts.size(); ++i) {
        win::AccessibleElement& item = info.parts[i];
        item.role = win::AccessibleRole::MenuItem;
        // The buttons' ids are the bar's own; no tooltip belongs to them.
        item.description.clear();
        if (m_hMenu && ::GetSubMenu(m_hMenu, int(i)))
            item.state |= win::AccessibleState::HasPopup;
        else
            item.state &= ~win::AccessibleState::HasPopup;
    }
    return 0;
}
