// Per-window system menus. A window with WS_SYSMENU gets its copy of the
// standard menu the first time someone asks for it; dialog frames (a popup
// caption without a sizing border) get the short form with Move and Close.
#include "win/SystemMenu.h"

#include "win/Menu.h"
#include "win/PopupMenu.h"
#include "win/Win32.h"

#include <map>

namespace win {

namespace {

// Window to its system menu; entries go when the window or the menu dies.
std::map<HWND, HMENU>& systemMenus()
{
    static std::map<HWND, HMENU> menus;
    return menus;
}

bool isDialogFrame(DWORD style)
{
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so it is compared whole; a plain
    // bit test would also take a window with just a border for a captioned one.
    return (style & WS_POPUP) && (style & WS_CAPTION) == WS_CAPTION && !(style & WS_THICKFRAME);
}

HMENU buildStandardMenu(DWORD style)
{
    HMENU menu = CreatePopupMenu();
    if (!isDialogFrame(style)) {
        AppendMenu(menu, MF_STRING, SC_RESTORE, "&Restore");
        AppendMenu(menu, MF_STRING, SC_MOVE, "&Move");
        AppendMenu(menu, MF_STRING, SC_SIZE, "&Size");
        AppendMenu(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
        AppendMenu(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    } else {
        AppendMenu(menu, MF_STRING, SC_MOVE, "&Move");
    }
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    if (Menu* object = mutableMenuObject(menu))
        object->setSystemMenu(true);
    return menu;
}

// A dialog's short menu has no Restore, Size, Minimize or Maximize, yet updateSystemMenuItems
// passes those commands too; the result of EnableMenuItem is ignored.
void setGrayed(HMENU menu, WPARAM command, bool grayed)
{
    EnableMenuItem(menu, UINT(command), MF_BYCOMMAND | (grayed ? MF_GRAYED : MF_ENABLED));
}

}  // namespace

HMENU existingSystemMenu(HWND hwnd)
{
    auto& menus = systemMenus();
    auto it = menus.find(hwnd);
    if (it == menus.end())
        return nullptr;
    // A stale entry is dropped as soon as either handle is dead, so a program that destroyed the
    // menu itself gets a new one from its next GetSystemMenu.
    if (!IsMenu(it->second) || !IsWindow(hwnd)) {
        menus.erase(it);
        return nullptr;
    }
    return it->second;
}

// Sets all six items each time, enabled or greyed, so nothing lingers from an earlier state. A
// maximized window, for example, has Restore enabled and Move, Size and Maximize greyed.
void updateSystemMenuItems(HWND hwnd, HMENU menu)
{
    DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
    bool minimized = IsIconic(hwnd);
    bool maximized = IsZoomed(hwnd);
    bool classNoClose = (GetClassLongPtr(hwnd, GCL_STYLE) & CS_NOCLOSE) != 0;
    setGrayed(menu, SC_RESTORE, !minimized && !maximized);
    setGrayed(menu, SC_MOVE, maximized);
    setGrayed(menu, SC_SIZE, !(style & WS_THICKFRAME) || minimized || maximized);
    setGrayed(menu, SC_MINIMIZE, !(style & WS_MINIMIZEBOX) || minimized);
    setGrayed(menu, SC_MAXIMIZE, !(style & WS_MAXIMIZEBOX) || maximized);
    setGrayed(menu, SC_CLOSE, classNoClose);
}

bool trackSystemMenu(HWND hwnd, POINT screenPoint)
{
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    if (!menu)
        return false;
    updateSystemMenuItems(hwnd, menu);
    PopupOptions options;
    options.systemMenu = true;
    PopupResult result = trackPopup(menu, TPM_LEFTALIGN | TPM_TOPALIGN, screenPoint, hwnd, options);
    // A dismissed menu posts nothing, but the function still returns true because the menu was
    // shown.
    if (result.exit == PopupExit::Chosen && result.command)
        postMenuCommand(hwnd, result.command, true);
    return true;
}

void destroySystemMenu(HWND hwnd)
{
    auto& menus = systemMenus();
    // Looks the entry up directly and not through existingSystemMenu, whose IsWindow test could
    // drop the entry of a dying window without freeing its menu.
    auto it = menus.find(hwnd);
    if (it == menus.end())
        return;
    DestroyMenu(it->second);
    menus.erase(it);
}

}  // namespace win

HMENU GetSystemMenu(HWND hwnd, BOOL revert)
{
    if (!IsWindow(hwnd))
        return nullptr;
    // Reverting frees the menu and returns null; the next call without revert builds a fresh
    // standard one.
    if (revert) {
        win::destroySystemMenu(hwnd);
        return nullptr;
    }
    if (HMENU menu = win::existingSystemMenu(hwnd))
        return menu;
    // The style matters only when the menu is first made. Later style changes neither take the
    // menu away nor switch between its full and short form.
    DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
    if (!(style & WS_SYSMENU))
        return nullptr;
    HMENU menu = win::buildStandardMenu(style);
    win::systemMenus()[hwnd] = menu;
    return menu;
}
