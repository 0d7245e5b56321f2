// A menu handle wrapper. A CMenu that loads or attaches a menu owns it
// until Detach; FromHandle gives a temporary wrapper for any other menu.
#pragma once

#include "framework/CObject.h"
#include "framework/CString.h"
#include "win/Win32.h"

class CWnd;

class CMenu : public CObject {
    DECLARE_DYNCREATE(CMenu)
public:
    CMenu() = default;
    ~CMenu() override;

    // Use the result at once: a temporary wrapper lasts only until DeleteTempMap.
    static CMenu* FromHandle(HMENU menu);
    static CMenu* FromHandlePermanent(HMENU menu);
    static void DeleteTempMap();

    BOOL Attach(HMENU menu);
    // The caller takes over the menu and must destroy it or give it an owner; this wrapper is
    // empty afterwards.
    HMENU Detach();
    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return GetSafeHmenu(); }

    BOOL CreateMenu() { return Attach(::CreateMenu()); }
    BOOL CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
    BOOL LoadMenu(LPCTSTR resourceName);
    // The id travels inside the pointer value, so it must not be read as text.
    BOOL LoadMenu(UINT resourceId) { return LoadMenu(MAKEINTRESOURCE(resourceId)); }
    BOOL DestroyMenu();

    // The submenu still belongs to its parent menu, so it is wrapped without being attached.
    CMenu* GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);

    UINT EnableMenuItem(UINT item, UINT enable) { return ::EnableMenuItem(m_hMenu, item, enable); }
    UINT CheckMenuItem(UINT item, UINT check) { return UINT(::CheckMenuItem(m_hMenu, item, check)); }
    BOOL CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT flags)
    {
        return ::CheckMenuRadioItem(m_hMenu, first, last, item, flags);
    }
    // Win32 reports failure as -1, which arrives here as the largest UINT, so check for it before
    // using the count as a loop limit.
    UINT GetMenuItemCount() const { return UINT(::GetMenuItemCount(m_hMenu)); }
    // An item that opens a submenu has no id and gives 0xFFFFFFFF.
    UINT GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
    UINT GetMenuState(UINT id, UINT flags) const { return ::GetMenuState(m_hMenu, id, flags); }
    int GetMenuString(UINT id, LPTSTR buffer, int size, UINT flags) const
    {
        return ::GetMenuString(m_hMenu, id, buffer, size, flags);
    }
    int GetMenuString(UINT id, CString& text, UINT flags) const;
    // The caller fills in cbSize and fMask first; they tell Win32 the structure's size and which
    // fields to fetch.
    BOOL GetMenuItemInfo(UINT item, MENUITEMINFO* info, BOOL byPosition = FALSE)
    {
        return ::GetMenuItemInfo(m_hMenu, item, byPosition, info);
    }
    BOOL SetMenuItemInfo(UINT item, const MENUITEMINFO* info, BOOL byPosition = FALSE)
    {
        return ::SetMenuItemInfo(m_hMenu, item, byPosition, info);
    }
    // With MF_POPUP, idOrPopup is a submenu handle that this menu then owns. A CMenu that held it
    // must Detach, or its destructor would destroy the popup while it is in use here.
    BOOL AppendMenu(UINT flags, UINT_PTR idOrPopup = 0, LPCTSTR text = nullptr)
    {
        return ::AppendMenu(m_hMenu, flags, idOrPopup, text);
    }
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup = 0, LPCTSTR text = nullptr)
    {
        return ::InsertMenu(m_hMenu, position, flags, idOrPopup, text);
    }
    BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup = 0, LPCTSTR text = nullptr)
    {
        return ::ModifyMenu(m_hMenu, position, flags, idOrPopup, text);
    }
    // Takes a submenu out without destroying it, whereas DeleteMenu destroys it too.
    BOOL RemoveMenu(UINT position, UINT flags) { return ::RemoveMenu(m_hMenu, position, flags); }
    BOOL DeleteMenu(UINT position, UINT flags) { return ::DeleteMenu(m_hMenu, position, flags); }
    BOOL SetMenuItemBitmaps(UINT position, UINT flags, HBITMAP unchecked, HBITMAP checked)
    {
        return ::SetMenuItemBitmaps(m_hMenu, position, flags, unchecked, checked);
    }
    BOOL SetDefaultItem(UINT item, BOOL byPosition = FALSE) { return ::SetMenuDefaultItem(m_hMenu, item, byPosition); }

    // Null when no menu is held. It is public because the handle map takes a pointer to this
    // member as a template argument.
    HMENU m_hMenu = nullptr;
};
