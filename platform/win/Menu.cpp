// The menu objects and the classic functions that build, change and query
// them. Positions are checked and stale handles are refused everywhere, so a
// bad argument gives the classic failure result instead of a crash.
#include "win/Menu.h"

#include "win/HandleTable.h"
#include "win/Mnemonic.h"
#include "win/ResourceFormats.h"
#include "win/Win32.h"

#include <algorithm>
#include <cstring>

namespace win {

namespace {

// Flag words that callers pass also carry bits that are not state or type, such as MF_BYPOSITION
// and MF_POPUP. Stored flags are cut down with these two masks, so look-up bits don't end up in an
// item.
constexpr UINT kStateMask = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT;
constexpr UINT kTypeMask = MF_BITMAP | MF_OWNERDRAW | MF_MENUBARBREAK | MF_MENUBREAK | MF_SEPARATOR
                           | MFT_RADIOCHECK | MF_RIGHTJUSTIFY;
// Has two roles: the failure result of the UINT queries, and, as an argument, the classic -1 that
// InsertMenu reads as "append" and SetMenuDefaultItem as "no default".
constexpr UINT kNotFound = 0xFFFFFFFF;
// Deeper trees than this are refused; it also bounds every recursive walk.
constexpr int kMaxDepth = 32;

// The table is built on the first call, so it is ready even for a caller that runs during static
// initialisation.
HandleTable<Menu, HMENU>& menuTable()
{
    static HandleTable<Menu, HMENU> table;
    return table;
}

// Searches depth first in item order, and the first match wins: with a popup holding id 5 placed
// before a plain item of id 5, the one inside the popup is returned. The result names the menu
// that directly holds the item, which may be a sub-menu of the one asked about.
MenuItemRef findByCommand(HMENU menu, UINT id, int depth)
{
    Menu* object = menuTable().get(menu);
    // A sub-menu whose handle has gone stale counts as empty, and the search goes on with the next
    // sibling.
    if (!object || depth > kMaxDepth)
        return {};
    for (int i = 0; i < object->count(); ++i) {
        MenuItem& item = object->items()[i];
        // Popups made by setItemData have id 0, so a search for 0 must pass over them; a popup
        // that was given an id of its own can be found by it.
        if (item.id == id && (!item.isPopup() || id != 0))
            return {menu, object, i};
        if (item.isPopup())
            if (MenuItemRef found = findByCommand(item.subMenu, id, depth + 1))
                return found;
    }
    return {};
}

// True when target is menu itself or lies anywhere below it.
bool treeContains(HMENU menu, HMENU target, int depth)
{
    if (menu == target)
        return true;
    const Menu* object = menuTable().get(menu);
    // A dead handle contains nothing, but a tree that goes too deep is reported as containing the
    // target. That answer makes acceptableSubMenu refuse it, and it also ends the walk.
    if (!object || depth > kMaxDepth)
        return depth > kMaxDepth;
    for (const MenuItem& item : object->items())
        if (item.isPopup() && treeContains(item.subMenu, target, depth + 1))
            return true;
    return false;
}

// A sub-menu must be a live menu that does not contain the menu it goes into.
bool acceptableSubMenu(HMENU parent, HMENU sub)
{
    // The question is asked from the sub-menu's side: if A already holds B, putting A into B finds
    // B below A and is refused. A menu put into itself is caught by the first comparison, at depth
    // 0.
    return IsMenu(sub) && !treeContains(sub, parent, 0);
}

// Fills an item from the classic flags / id-or-popup / text triple.
bool setItemData(HMENU parent, MenuItem& item, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    // The refusal comes before the item is touched, so on false the item is as it was and the
    // caller still owns the sub-menu.
    if (flags & MF_POPUP) {
        auto sub = reinterpret_cast<HMENU>(idOrPopup);
        if (!acceptableSubMenu(parent, sub))
            return false;
        if (item.subMenu && item.subMenu != sub)
            DestroyMenu(item.subMenu);
        item.subMenu = sub;
        item.id = 0;
    } else {
        if (item.subMenu)
            DestroyMenu(item.subMenu);
        item.subMenu = nullptr;
        item.id = UINT(idOrPopup);
    }
    // MF_POPUP is not kept here; MenuItem::flags() derives it from subMenu, so the two can't
    // disagree.
    item.type = flags & kTypeMask;
    item.state = flags & kStateMask;
    if (item.type & MF_OWNERDRAW) {
        // The text pointer is the owner's item data. The old text stays, so a
        // popup that cannot ask the owner to draw still shows the item.
        item.data = reinterpret_cast<ULONG_PTR>(text);
        return true;
    }
    item.text.clear();
    // For a bitmap item the text argument is really a bitmap handle, so it must not be read as a
    // string.
    if (item.type & MF_BITMAP)
        item.bitmap = reinterpret_cast<HBITMAP>(const_cast<char*>(text));
    else if (!(item.type & MF_SEPARATOR)) {
        // A null pointer makes the item a separator, while an empty string leaves it a text item
        // with nothing to show. appendClassicItem relies on the null case.
        if (text)
            item.text = text;
        else
            item.type |= MF_SEPARATOR;
    }
    return true;
}

// On success the sub-menu belongs to the tree and dies with it in DestroyMenu; on failure it stays
// with the caller, since dropping the local item doesn't destroy its handle.
bool insertItem(HMENU menu, int position, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    Menu* object = menuTable().get(menu);
    if (!object)
        return false;
    MenuItem item;
    if (!setItemData(menu, item, flags, idOrPopup, text))
        return false;
    position = std::clamp(position, 0, object->count());
    // Inserting can move the whole array, so MenuItem pointers taken earlier must not be used
    // afterwards. A MenuItemRef looks its item up by position each time, but its position may now
    // name a neighbour.
    object->items().insert(object->items().begin() + position, std::move(item));
    return true;
}

// Without a usable buffer the full length is returned, as a size query; otherwise the number of
// characters copied, not counting the terminator. "Open\tCtrl+O" has 11 characters: a null buffer
// gives 11, and a buffer of 5 receives "Open" and gives 4.
int copyString(const std::string& text, LPSTR buffer, int bufferSize)
{
    if (!buffer || bufferSize <= 0)
        return int(text.size());
    int n = std::min(int(text.size()), bufferSize - 1);
    std::memcpy(buffer, text.data(), std::size_t(n));
    buffer[n] = '\0';
    return n;
}

// The structure once ended just before hbmpItem, and callers may still pass that shorter size.
// Code that touches hbmpItem has to check for the full size first.
bool validItemInfoSize(UINT cbSize)
{
    return cbSize == sizeof(MENUITEMINFO) || cbSize == offsetof(MENUITEMINFO, hbmpItem);
}

}  // namespace

// Without a tab, find gives npos and substr takes the whole text.
std::string MenuItem::label() const
{
    return text.substr(0, text.find('\t'));
}

// Splits at the first tab, so a further tab stays part of the hint.
std::string MenuItem::shortcutHint() const
{
    std::size_t tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

// Only the label is searched, so an '&' in the shortcut hint doesn't count.
char MenuItem::mnemonic() const
{
    return mnemonicOf(label());
}

UINT MenuItem::flags() const
{
    return type | state | (isPopup() ? MF_POPUP : 0);
}

// The pointer holds only until the item list grows or shrinks. Positions outside 0 to count() - 1,
// and so every position in an empty menu, give null.
const MenuItem* Menu::itemAt(int position) const
{
    return position >= 0 && position < count() ? &m_items[std::size_t(position)] : nullptr;
}

MenuItem* Menu::itemAt(int position)
{
    return position >= 0 && position < count() ? &m_items[std::size_t(position)] : nullptr;
}

const Menu* menuObject(HMENU menu)
{
    return menuTable().get(menu);
}

Menu* mutableMenuObject(HMENU menu)
{
    return menuTable().get(menu);
}

// Position look-up stays within this menu, while command look-up may end in a sub-menu. Callers
// must therefore go on with ref.menu and ref.object, not with the handle they passed.
MenuItemRef findMenuItem(HMENU menu, UINT idOrPosition, UINT flags)
{
    Menu* object = menuTable().get(menu);
    if (!object)
        return {};
    if (flags & MF_BYPOSITION) {
        // The comparison is unsigned, so a position of -1 becomes a huge number and is refused.
        if (idOrPosition >= UINT(object->count()))
            return {};
        return {menu, object, int(idOrPosition)};
    }
    return findByCommand(menu, idOrPosition, 0);
}

int positionInParent(HMENU parent, HMENU subMenu)
{
    const Menu* object = menuTable().get(parent);
    // Plain items hold a null subMenu, so a null argument would match the first of them if it
    // weren't refused here.
    if (!object || !subMenu)
        return -1;
    for (int i = 0; i < object->count(); ++i)
        if (object->items()[std::size_t(i)].subMenu == subMenu)
            return i;
    return -1;
}

std::size_t liveMenuCount()
{
    return menuTable().size();
}

}  // namespace win

using win::findMenuItem;
using win::menuTable;
using win::MenuItem;
using win::MenuItemRef;

HMENU CreateMenu()
{
    return menuTable().add(std::make_unique<win::Menu>(false));
}

HMENU CreatePopupMenu()
{
    return menuTable().add(std::make_unique<win::Menu>(true));
}

// Destroys the sub-menus along with the menu. A parent that still refers to the destroyed menu
// keeps a stale handle, which the look-ups treat as no menu.
BOOL DestroyMenu(HMENU menu)
{
    // Taking the object out first stops the walk at any cycle.
    std::unique_ptr<win::Menu> object = menuTable().remove(menu);
    if (!object)
        return FALSE;
    for (MenuItem& item : object->items())
        if (item.subMenu)
            DestroyMenu(item.subMenu);
    return TRUE;
}

BOOL IsMenu(HMENU menu)
{
    return menuTable().contains(menu) ? TRUE : FALSE;
}

HMENU LoadMenu(HINSTANCE instance, LPCSTR name)
{
    HRSRC resource = FindResource(instance, name, RT_MENU);
    if (!resource)
        return nullptr;
    HGLOBAL data = LoadResource(instance, resource);
    const void* bytes = data ? LockResource(data) : nullptr;
    if (!bytes)
        return nullptr;
    // The resource's size bounds the parser's reads. The caller owns the menu that comes back.
    return win::menuFromTemplate(bytes, SizeofResource(instance, resource));
}

HMENU LoadMenuIndirect(const void* menuTemplate)
{
    if (!menuTemplate)
        return nullptr;
    // The caller vouches for the template; its end is found by the MF_END marks.
    constexpr std::size_t unbounded = std::size_t(1) << 30;
    return win::menuFromTemplate(menuTemplate, unbounded);
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    const win::Menu* object = win::menuObject(menu);
    if (!object)
        return FALSE;
    return win::insertItem(menu, object->count(), flags, idOrPopup, text) ? TRUE : FALSE;
}

// By command, the new item goes in front of the item found, in whichever menu of the tree holds
// it.
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    const win::Menu* object = win::menuObject(menu);
    if (!object)
        return FALSE;
    if (flags & MF_BYPOSITION) {
        // A position at or past the end appends; -1, seen as unsigned, falls under this too.
        int at = position >= UINT(object->count()) ? object->count() : int(position);
        return win::insertItem(menu, at, flags, idOrPopup, text) ? TRUE : FALSE;
    }
    MenuItemRef ref = findMenuItem(menu, position, MF_BYCOMMAND);
    if (!ref) {
        // Classic special case: -1 by command appends.
        if (position == win::kNotFound)
            return win::insertItem(menu, object->count(), flags, idOrPopup, text) ? TRUE : FALSE;
        return FALSE;
    }
    // The holding menu is passed rather than the one asked about, so both the insertion and the
    // containment check apply to the right menu.
    return win::insertItem(ref.menu, ref.position, flags, idOrPopup, text) ? TRUE : FALSE;
}

// Type and state are replaced as a whole: flags without MF_CHECKED remove an existing check mark.
// What setItemData doesn't write, such as the tip and the check bitmaps, is carried over by the
// copy.
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    MenuItemRef ref = findMenuItem(menu, position, flags);
    if (!ref)
        return FALSE;
    // Work on a copy so a refused sub-menu leaves the item as it was.
    MenuItem changed = *ref.item();
    HMENU oldSub = changed.subMenu;
    // Cleared on the copy so that setItemData finds nothing to destroy. The old sub-menu is then
    // dealt with in one place, after the change has been accepted, and survives if the same handle
    // was passed again.
    changed.subMenu = nullptr;
    if (!win::setItemData(ref.menu, changed, flags, idOrPopup, text))
        return FALSE;
    // The replaced sub-menu dies with the change, as the classic function documents.
    if (oldSub && oldSub != changed.subMenu)
        DestroyMenu(oldSub);
    *ref.item() = std::move(changed);
    return TRUE;
}

namespace win {

bool setMenuItemTip(HMENU menu, UINT idOrPosition, UINT flags, const std::string& tip)
{
    MenuItemRef ref = findMenuItem(menu, idOrPosition, flags);
    if (!ref)
        return false;
    ref.item()->tip = tip;
    return true;
}

}  // namespace win

// A sub-menu of the removed item stays alive, and the caller must attach it elsewhere or destroy
// it. DeleteMenu is the call that destroys it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    MenuItemRef ref = findMenuItem(menu, position, flags);
    if (!ref)
        return FALSE;
    ref.object->items().erase(ref.object->items().begin() + ref.position);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    MenuItemRef ref = findMenuItem(menu, position, flags);
    if (!ref)
        return FALSE;
    // Read before the erase, since afterwards the same position names the next item or none.
    HMENU sub = ref.item()->subMenu;
    ref.object->items().erase(ref.object->items().begin() + ref.position);
    if (sub)
        DestroyMenu(sub);
    return TRUE;
}

int GetMenuItemCount(HMENU menu)
{
    const win::Menu* object = win::menuObject(menu);
    return object ? object->count() : -1;
}

// A popup gives the failure value even when it has an id of its own.
UINT GetMenuItemID(HMENU menu, int position)
{
    const win::Menu* object = win::menuObject(menu);
    const MenuItem* item = object ? object->itemAt(position) : nullptr;
    if (!item || item->isPopup())
        return win::kNotFound;
    return item->id;
}

UINT GetMenuState(HMENU menu, UINT id, UINT flags)
{
    MenuItemRef ref = findMenuItem(menu, id, flags);
    if (!ref)
        return win::kNotFound;
    const MenuItem& item = *ref.item();
    if (item.isPopup()) {
        const win::Menu* sub = win::menuObject(item.subMenu);
        UINT count = sub ? UINT(sub->count()) : 0;
        // The item count sits above the low byte, so flags beyond 0xFF are cut off to keep them
        // out of it. A grayed popup with 3 items gives 0x300 | MF_POPUP (0x10) | MF_GRAYED (0x01)
        // = 0x311.
        return (count << 8) | (item.flags() & 0xFF);
    }
    return item.flags();
}

// Returns 0 both for a missing item and for one with empty text. The buffer is emptied on a failed
// look-up, so the caller doesn't read old contents.
int GetMenuString(HMENU menu, UINT id, LPSTR buffer, int bufferSize, UINT flags)
{
    MenuItemRef ref = findMenuItem(menu, id, flags);
    if (!ref) {
        if (buffer && bufferSize > 0)
            buffer[0] = '\0';
        return 0;
    }
    return win::copyString(ref.item()->text, buffer, bufferSize);
}

HMENU GetSubMenu(HMENU menu, int position)
{
    const win::Menu* object = win::menuObject(menu);
    const MenuItem* item = object ? object->itemAt(position) : nullptr;
    return item ? item->subMenu : nullptr;
}

// Only the fields chosen by fMask are written; the rest of the caller's structure stays as it was.
BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFO* info)
{
    if (!info || !win::validItemInfoSize(info->cbSize))
        return FALSE;
    MenuItemRef ref = findMenuItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!ref)
        return FALSE;
    const MenuItem& it = *ref.item();
    const UINT mask = info->fMask;
    // Under MIIM_TYPE, dwTypeData means text only for string items; for a bitmap item it carries
    // the handle instead.
    const bool stringItem = !(it.type & (MF_BITMAP | MF_SEPARATOR | MF_OWNERDRAW));
    if (mask & (MIIM_TYPE | MIIM_FTYPE))
        info->fType = it.type;
    if ((mask & MIIM_TYPE) && (it.type & MF_BITMAP))
        info->dwTypeData = reinterpret_cast<LPSTR>(it.bitmap);
    if ((mask & MIIM_STRING) || ((mask & MIIM_TYPE) && stringItem)) {
        // A cch of 0 asks for the length alone, whatever dwTypeData holds. The usual pair of calls
        // reads 11 from the first and passes 12 to the second, leaving room for the terminator.
        int length = win::copyString(it.text, info->cch > 0 ? info->dwTypeData : nullptr, int(info->cch));
        info->cch = UINT(length);
    }
    if (mask & MIIM_STATE)
        info->fState = it.state;
    if (mask & MIIM_ID)
        info->wID = it.id;
    if (mask & MIIM_SUBMENU)
        info->hSubMenu = it.subMenu;
    if (mask & MIIM_CHECKMARKS) {
        info->hbmpChecked = it.checkedBitmap;
        info->hbmpUnchecked = it.uncheckedBitmap;
    }
    if (mask & MIIM_DATA)
        info->dwItemData = it.data;
    // With the shorter structure hbmpItem lies past the caller's memory, so it must not be
    // written.
    if ((mask & MIIM_BITMAP) && info->cbSize == sizeof(MENUITEMINFO))
        info->hbmpItem = it.bitmap;
    return TRUE;
}

BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info)
{
    if (!info || !win::validItemInfoSize(info->cbSize))
        return FALSE;
    MenuItemRef ref = findMenuItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!ref)
        return FALSE;
    const UINT mask = info->fMask;
    // Checked before the first write, so a refused sub-menu leaves the item unchanged. A null
    // handle is accepted and turns a popup back into a plain item.
    if ((mask & MIIM_SUBMENU) && info->hSubMenu && !win::acceptableSubMenu(ref.menu, info->hSubMenu))
        return FALSE;
    MenuItem& it = *ref.item();
    if (mask & (MIIM_TYPE | MIIM_FTYPE))
        it.type = info->fType & win::kTypeMask;
    // The branches go by the type stored just above, so that assignment has to come first.
    if (mask & MIIM_TYPE) {
        if (it.type & MF_BITMAP) {
            it.bitmap = reinterpret_cast<HBITMAP>(info->dwTypeData);
            it.text.clear();
        } else if (it.type & MF_SEPARATOR) {
            it.text.clear();
        } else if (!(it.type & MF_OWNERDRAW)) {
            // Null text gives an empty string item here, not a separator as in setItemData.
            it.text = info->dwTypeData ? info->dwTypeData : "";
        }
    }
    if (mask & MIIM_STRING)
        it.text = info->dwTypeData ? info->dwTypeData : "";
    if (mask & MIIM_STATE)
        it.state = info->fState & win::kStateMask;
    if (mask & MIIM_ID)
        it.id = info->wID;
    if (mask & MIIM_SUBMENU)
        it.subMenu = info->hSubMenu;
    if (mask & MIIM_CHECKMARKS) {
        it.checkedBitmap = info->hbmpChecked;
        it.uncheckedBitmap = info->hbmpUnchecked;
    }
    if (mask & MIIM_DATA)
        it.data = info->dwItemData;
    if ((mask & MIIM_BITMAP) && info->cbSize == sizeof(MENUITEMINFO))
        it.bitmap = info->hbmpItem;
    return TRUE;
}

UINT EnableMenuItem(HMENU menu, UINT id, UINT enable)
{
    // One argument carries both the look-up mode and the new state. MF_BYCOMMAND and MF_ENABLED
    // are both zero, so passing neither state bit enables the item.
    MenuItemRef ref = findMenuItem(menu, id, enable);
    if (!ref)
        return win::kNotFound;
    MenuItem& item = *ref.item();
    // The old bits are taken before the overwrite, so a caller can pass them back later to restore
    // the state.
    UINT previous = item.state & (MF_GRAYED | MF_DISABLED);
    item.state = (item.state & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return previous;
}

DWORD CheckMenuItem(HMENU menu, UINT id, UINT check)
{
    MenuItemRef ref = findMenuItem(menu, id, check);
    if (!ref)
        return win::kNotFound;
    MenuItem& item = *ref.item();
    DWORD previous = item.state & MF_CHECKED;
    // Only the check bit is replaced; graying and the default mark stay.
    item.state = (item.state & ~MF_CHECKED) | (check & MF_CHECKED);
    return previous;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags)
{
    MenuItemRef firstRef = findMenuItem(menu, first, flags);
    MenuItemRef lastRef = findMenuItem(menu, last, flags);
    MenuItemRef checkRef = findMenuItem(menu, check, flags);
    if (!firstRef || !lastRef || !checkRef)
        return FALSE;
    // By command the three items may turn up in different sub-menus, where their positions can't
    // be compared, so that is refused before the range is formed.
    if (firstRef.object != lastRef.object || firstRef.object != checkRef.object)
        return FALSE;
    // The ends may be given in either order: first 3 and last 0 cover positions 0 to 3.
    int from = std::min(firstRef.position, lastRef.position);
    int to = std::max(firstRef.position, lastRef.position);
    if (checkRef.position < from || checkRef.position > to)
        return FALSE;
    for (int i = from; i <= to; ++i) {
        MenuItem& item = *firstRef.object->itemAt(i);
        if (i == checkRef.position) {
            item.type |= MFT_RADIOCHECK;
            item.state |= MF_CHECKED;
        } else {
            // The others keep their radio look; only the mark moves.
            item.state &= ~MF_CHECKED;
        }
    }
    return TRUE;
}

BOOL SetMenuItemBitmaps(HMENU menu, UINT position, UINT flags, HBITMAP unchecked, HBITMAP checked)
{
    MenuItemRef ref = findMenuItem(menu, position, flags);
    if (!ref)
        return FALSE;
    ref.item()->uncheckedBitmap = unchecked;
    ref.item()->checkedBitmap = checked;
    return TRUE;
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition)
{
    win::Menu* object = win::mutableMenuObject(menu);
    if (!object)
        return FALSE;
    int target = -1;
    // For -1 the target stays -1, which matches no position, so the loop below only clears the
    // mark.
    if (item != win::kNotFound) {
        // Only this menu's own items can be its default.
        for (int i = 0; i < object->count() && target < 0; ++i)
            if (byPosition ? UINT(i) == item : (object->items()[std::size_t(i)].id == item))
                target = i;
        // Leaving here, before the loop below, keeps the former default when the item doesn't
        // exist.
        if (target < 0)
            return FALSE;
    }
    // One pass sets the new mark and clears the others, so the menu ends with at most one default.
    for (int i = 0; i < object->count(); ++i) {
        MenuItem& it = object->items()[std::size_t(i)];
        it.state = i == target ? (it.state | MF_DEFAULT) : (it.state & ~MF_DEFAULT);
    }
    return TRUE;
}

// Looks only at this menu's own items and reports the first marked one, without going into
// sub-menus. By command, a default popup without an id gives 0.
UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT /*flags*/)
{
    const win::Menu* object = win::menuObject(menu);
    if (!object)
        return win::kNotFound;
    for (int i = 0; i < object->count(); ++i) {
        const MenuItem& it = object->items()[std::size_t(i)];
        if (it.isDefault())
            return byPosition ? UINT(i) : it.id;
    }
    return win::kNotFound;
}

namespace win {

namespace {

// Declared ahead because the builders call each other: items create popups, and popups append
// items.
bool appendTemplateItems(HMENU menu, const std::vector<MenuTemplateItem>& items, bool extended);

HMENU popupFromTemplate(const MenuTemplateItem& item, bool extended)
{
    HMENU sub = CreatePopupMenu();
    // A failure at any depth destroys the half-built popup with the sub-menus already attached to
    // it, then passes null up so that each level above does the same.
    if (!appendTemplateItems(sub, item.children, extended)) {
        DestroyMenu(sub);
        return nullptr;
    }
    return sub;
}

bool appendClassicItem(HMENU menu, const MenuTemplateItem& item)
{
    if (!item.popup) {
        // An item without text is a separator, as the resource compiler writes one.
        AppendMenu(menu, item.flags, item.id, item.text.empty() ? nullptr : item.text.c_str());
        return true;
    }
    HMENU sub = popupFromTemplate(item, false);
    if (!sub)
        return false;
    // Until AppendMenu succeeds the popup belongs to no menu, so on refusal it has to be destroyed
    // here.
    if (!AppendMenu(menu, item.flags | MF_POPUP, UINT_PTR(sub), item.text.c_str())) {
        DestroyMenu(sub);
        return false;
    }
    return true;
}

// Extended items carry their type and state as they are, so they go into
// the menu object directly rather than through AppendMenu's flags.
bool appendExtendedItem(HMENU menu, const MenuTemplateItem& templateItem)
{
    MenuItem item;
    item.type = templateItem.type & kTypeMask;
    item.state = templateItem.state & kStateMask;
    // An extended popup keeps its own id and can be found by command, unlike a classic one, which
    // gets 0.
    item.id = templateItem.id;
    if (templateItem.popup) {
        item.subMenu = popupFromTemplate(templateItem, true);
        if (!item.subMenu)
            return false;
    }
    if (!(item.type & (MF_BITMAP | MF_OWNERDRAW))) {
        // Empty text means a separator only for a plain item; a popup without text stays a popup.
        if (templateItem.text.empty() && !item.subMenu)
            item.type |= MF_SEPARATOR;
        else
            item.text = templateItem.text;
    }
    menuTable().get(menu)->items().push_back(std::move(item));
    return true;
}

// Stops at the first failure and leaves the items appended so far in place; the caller destroys
// the menu that holds them.
bool appendTemplateItems(HMENU menu, const std::vector<MenuTemplateItem>& items, bool extended)
{
    for (const MenuTemplateItem& item : items) {
        if (!(extended ? appendExtendedItem(menu, item) : appendClassicItem(menu, item)))
            return false;
    }
    return true;
}

}  // namespace

// The template is parsed completely before a menu is created, so malformed data leaves nothing to
// undo. The top menu is made as a menu bar and the nested ones as popups; the caller owns the
// result.
HMENU menuFromTemplate(const void* data, std::size_t size)
{
    MenuTemplate parsed = parseMenuTemplate(data, size);
    if (!parsed.valid)
        return nullptr;
    HMENU menu = CreateMenu();
    if (!appendTemplateItems(menu, parsed.items, parsed.extended)) {
        DestroyMenu(menu);
        return nullptr;
    }
    return menu;
}

}  // namespace win
