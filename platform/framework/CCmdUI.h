// The state of one user-interface item (a menu item, a toolbar button, a
// control) while its command's update handler runs. The handler calls
// Enable, SetCheck, SetRadio or SetText; the menu flavour applies them to
// the item at m_nIndex of m_pMenu, the other flavour to the window m_pOther.
#pragma once

#include "win/WinTypes.h"

class CCmdTarget;
class CMenu;
class CWnd;

class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1);  // 0 unchecked, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL on = TRUE);
    virtual void SetText(LPCTSTR text);
    // Lets the next command target in the route update this item too.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks the target (and its route) to update the item. With
    // disableIfNoHandler, an item nobody updated is enabled exactly when
    // some target has a command handler for it. TRUE when an update handler ran.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    CMenu* m_pMenu = nullptr;
    CMenu* m_pSubMenu = nullptr;     // set when the item is a popup (then it is never changed)
    CMenu* m_pParentMenu = nullptr;
    CWnd* m_pOther = nullptr;
    UINT m_nIndexMax = 0;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
};
