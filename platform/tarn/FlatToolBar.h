// A toolbar with the flat look of a browser: buttons without edges until
// the pointer is over them, and buttons with a drop-down arrow that opens
// the first popup of a menu resource. The chosen item goes to the frame as
// a command, so it takes the frame's ordinary routing and update handlers;
// a click on the button body still sends the button's own command.
#pragma once

#include "framework/CToolBar.h"

#include <map>

class CFlatToolBar : public CToolBar {
    DECLARE_DYNAMIC(CFlatToolBar)
public:
    CFlatToolBar();
    ~CFlatToolBar() override;

    // The buttons of the toolbar resource, drawn flat and with arrows.
    BOOL LoadToolBar(LPCTSTR resourceName);
    BOOL LoadToolBar(UINT resourceId) { return LoadToolBar(MAKEINTRESOURCE(resourceId)); }

    // Gives the button of commandId an arrow that drops the first popup of
    // menu resource menuId. With arrowOnly the arrow is a part of its own
    // and the body clicks as before; without, the whole button drops the
    // menu. FALSE when no button has that command.
    BOOL AddDropDownButton(UINT commandId, UINT menuId, BOOL arrowOnly);

    // The menu resource a button's arrow opens, or 0.
    UINT GetDropDownMenu(UINT commandId) const;

protected:
    // The arrow went down: tracks the menu under the button. FALSE for a
    // button without a menu, so the parent may answer.
    BOOL OnDropDown(NMHDR* header, LRESULT* result);
    // Where chosen commands go: the frame the bar serves.
    CWnd* commandTarget() const;

    std::map<UINT, UINT> m_dropDownMenus;  // command id -> menu resource id

    DECLARE_MESSAGE_MAP()
};
