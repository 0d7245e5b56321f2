/*
 * Ties menu handles to wrapper objects through one handle map. Attaching makes a wrapper the
 * permanent one for its handle, and destroying detaches first, so the map entry goes before the
 * menu does.
 */
#include "framework/CMenu.h"

#include "framework/CHandleMap.h"
#include "framework/CWinApp.h"
#include "framework/CWnd.h"

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {

using MenuMap = CHandleMap<CMenu, HMENU, &CMenu::m_hMenu>;

MenuMap& menuMap()
{
    static MenuMap map;
    return map;
}

}  // namespace

CMenu::~CMenu()
{
    if (m_hMenu)
        DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU menu) { return menuMap().fromHandle(menu); }

CMenu* CMenu::FromHandlePermanent(HMENU menu) { return menuMap().lookupPermanent(menu); }

void CMenu::DeleteTempMap() { menuMap().deleteTemporaries(); }

BOOL CMenu::Attach(HMENU menu)
{
    if (!menu)
        return FALSE;
    m_hMenu = menu;
    menuMap().setPermanent(menu, this);
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU menu = m_hMenu;
    // A wrapper that is not the permanent one for this handle must leave the other object's entry
    // in place.
    if (menu && menuMap().lookupPermanent(menu) == this)
        menuMap().removeHandle(menu);
    m_hMenu = nullptr;
    return menu;
}

BOOL CMenu::LoadMenu(LPCTSTR resourceName)
{
    // A failed load gives a null handle, which Attach turns into FALSE.
    return Attach(::LoadMenu(AfxFindResourceHandle(resourceName, RT_MENU), resourceName));
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu)
        return FALSE;
    // Detach has already cleared m_hMenu, so the destructor will not destroy the same menu again.
    return ::DestroyMenu(Detach());
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect)
{
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner->GetSafeHwnd(), rect);
}

int CMenu::GetMenuString(UINT id, CString& text, UINT flags) const
{
    char buffer[1024] = {};
    const int length = ::GetMenuString(m_hMenu, id, buffer, int(sizeof buffer), flags);
    // Text beyond 1023 characters is cut, as the buffer also holds the terminator.
    text = CString(buffer, length);
    return length;
}

CMenu* afxMenuFromHandle(HMENU menu) { return CMenu::FromHandle(menu); }
