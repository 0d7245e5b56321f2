#include "tarn/ShellTree.h"

#include "framework/CMenu.h"
#include "tarn/SHFileInfo.h"
#include "tarn/ShellNamespace.h"
#include "win/FolderWatcher.h"

#include <sys/stat.h>

#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

IMPLEMENT_DYNAMIC(CShellTree, CTreeCtrl)

// What an item stands for. Children of a file-system folder are read the
// first time it opens; a virtual folder's are inserted with it. While a
// folder is open its children are kept current by a watch on it; a level
// read but not watched since (closed, or the watch refused) is read again
// when it opens.
struct CShellTree::ShellItem {
    std::string path;
    HTREEITEM item = nullptr;        // the tree item that carries this record
    bool isFileSystemFolder = true;
    bool childrenLoaded = false;
    bool fresh = false;              // the children are as read, and no change can have been missed since
    bool watched = false;            // holds a use of the folder watcher
    tarn::Subfolders subfolders = tarn::Subfolders::Unknown;  // as last stat'ed, until the children are read
};

CShellTree::CShellTree() = default;

CShellTree::~CShellTree()
{
    // The system list belongs to the program.
    m_smallImages.Detach();
    m_watcher.reset();
}

void CShellTree::EnableImages()
{
    CSHFileInfo info(nullptr);
    if (!m_smallImages.GetSafeHandle())
        info.GetSystemImageList(&m_smallImages, nullptr);
    m_nFolderImage = CSHFileInfo("/").GetIconIndex();
    if (m_nFolderImage < 0)
        m_nFolderImage = 0;
    SetImageList(&m_smallImages, TVSIL_NORMAL);
}

void CShellTree::PopulateTree()
{
    DeleteAllItems();
    for (const tarn::ShellFolder& root : tarn::ShellNamespace::fromEnvironment().roots()) {
        // No open level above the top-level folders would correct their
        // expanders, so each keeps one until it is opened.
        HTREEITEM item = insertFolder(root.name, root.path, root.isFileSystemFolder, tarn::Subfolders::Unknown,
                                      TVI_ROOT);
        for (const tarn::ShellFolder& child : root.children)
            insertFolder(child.name, child.path, child.isFileSystemFolder, tarn::Subfolders::Unknown, item);
    }
}

HTREEITEM CShellTree::insertFolder(const std::string& name, std::string path, bool isFileSystemFolder,
                                   tarn::Subfolders subfolders, HTREEITEM parent, HTREEITEM after)
{
    auto record = std::make_unique<ShellItem>();
    record->path = std::move(path);
    record->isFileSystemFolder = isFileSystemFolder;
    record->childrenLoaded = !isFileSystemFolder;
    record->subfolders = subfolders;

    TVINSERTSTRUCT insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
    insert.item.pszText = const_cast<LPTSTR>(name.c_str());
    insert.item.iImage = m_nFolderImage;
    insert.item.iSelectedImage = m_nFolderImage;
    insert.item.lParam = reinterpret_cast<LPARAM>(record.get());
    // The folder's link count, from the stat its level was read with, tells
    // whether it has subfolders; where it says nothing the expander shows
    // and the first expansion settles it. Reading the folders of the level
    // below to be sure would read every one of them.
    insert.item.cChildren = subfolders == tarn::Subfolders::None ? 0 : 1;
    HTREEITEM item = InsertItem(&insert);
    if (item) {
        record->item = item;
        m_records.emplace(record.get(), std::move(record));
    }
    return item;
}

CShellTree::ShellItem* CShellTree::recordOfParam(LPARAM param) const
{
    auto found = m_records.find(reinterpret_cast<const ShellItem*>(param));
    return found == m_records.end() ? nullptr : found->second.get();
}

CShellTree::ShellItem* CShellTree::recordOf(HTREEITEM item) const
{
    return item ? recordOfParam(LPARAM(GetItemData(item))) : nullptr;
}

void CShellTree::loadChildren(HTREEITEM item)
{
    ShellItem* record = recordOf(item);
    if (!record || record->childrenLoaded)
        return;
    record->childrenLoaded = true;
    record->fresh = true;
    std::vector<tarn::ShellFolder> children = tarn::ShellNamespace::subfolders(record->path, m_entryStat);
    m_records.reserve(m_records.size() + children.size());
    for (tarn::ShellFolder& child : children)
        insertFolder(child.name, std::move(child.path), true, child.subfolders, item);
    if (children.empty())
        setHasChildren(item, false);
}

// A folder not read yet shows an expander unless its link count says it
// has no subfolders.
void CShellTree::showSubfolders(ShellItem& record, tarn::Subfolders subfolders)
{
    if (record.childrenLoaded || record.subfolders == subfolders)
        return;
    const bool before = record.subfolders != tarn::Subfolders::None;
    record.subfolders = subfolders;
    if (before != (subfolders != tarn::Subfolders::None))
        setHasChildren(record.item, subfolders != tarn::Subfolders::None);
}

void CShellTree::setHasChildren(HTREEITEM item, bool hasChildren)
{
    TVITEM tv{};
    tv.mask = TVIF_HANDLE | TVIF_CHILDREN;
    tv.hItem = item;
    tv.cChildren = hasChildren ? 1 : 0;
    SetItem(&tv);
}

void CShellTree::readLevel(HTREEITEM item)
{
    const ShellItem* record = recordOf(item);
    if (!record)
        return;
    if (!record->childrenLoaded)
        loadChildren(item);
    else if (!record->fresh)
        refreshChildren(item);
}

// Reads the folder's subfolders again and brings the children in line: the
// ones gone are deleted (a selection in them moves to this folder first,
// and the parent hears of it as of any selection), new ones go in at their
// place in the order, and the ones that stay keep their state.
void CShellTree::refreshChildren(HTREEITEM item)
{
    ShellItem* record = recordOf(item);
    if (!record || !record->isFileSystemFolder || !record->childrenLoaded)
        return;
    record->fresh = true;
    std::vector<tarn::ShellFolder> now = tarn::ShellNamespace::subfolders(record->path, m_entryStat);
    std::unordered_set<std::string_view> stays;
    stays.reserve(now.size());
    for (const tarn::ShellFolder& folder : now)
        stays.insert(folder.path);

    // The children that stay, by path (the folder's as read now: a record
    // may go with a selection change below).
    std::unordered_map<std::string_view, std::pair<HTREEITEM, const ShellItem*>> present;
    present.reserve(now.size());
    for (HTREEITEM child = GetChildItem(item); child;) {
        HTREEITEM next = GetNextSiblingItem(child);
        const ShellItem* childRecord = recordOf(child);
        const auto stay = childRecord ? stays.find(childRecord->path) : stays.end();
        if (stay != stays.end())
            present.emplace(*stay, std::make_pair(child, childRecord));
        else
            removeChild(item, child);
        child = next;
    }
    if (!IsWindow(m_hWnd) || recordOf(item) != record)
        return;
    HTREEITEM previous = TVI_FIRST;
    for (tarn::ShellFolder& folder : now) {
        auto found = present.find(folder.path);
        if (found != present.end()) {
            previous = found->second.first;
            // A record still attached to the same item: the selection
            // changes above may have deleted some.
            ShellItem* stayed = recordOfParam(reinterpret_cast<LPARAM>(found->second.second));
            if (stayed && stayed->item == previous)
                showSubfolders(*stayed, folder.subfolders);
        } else if (HTREEITEM added =
                       insertFolder(folder.name, std::move(folder.path), true, folder.subfolders, item, previous)) {
            previous = added;
        }
    }
    setHasChildren(item, !now.empty());
}

void CShellTree::removeChild(HTREEITEM parent, HTREEITEM child)
{
    for (HTREEITEM selected = GetSelectedItem(); selected; selected = GetParentItem(selected))
        if (selected == child) {
            SelectItem(parent);
            break;
        }
    DeleteItem(child);
}

win::FolderWatcher& CShellTree::watcher()
{
    if (!m_watcher)
        m_watcher = std::make_unique<win::FolderWatcher>([this](const std::string& folder) { onFolderChanged(folder); });
    return *m_watcher;
}

// Opens a level: its children current, the folder watched while it stays
// open, and the same for the open levels below, which show again with it.
void CShellTree::openLevel(HTREEITEM item)
{
    ShellItem* record = recordOf(item);
    if (!record)
        return;
    // Watched before it is read, so no change after the read goes unseen.
    if (record->isFileSystemFolder && !record->watched)
        record->watched = watcher().watch(record->path);
    // Children read just now are all closed.
    const bool firstRead = !record->childrenLoaded;
    readLevel(item);
    if (firstRead || !recordOf(item))
        return;
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
        if (GetItemState(child, TVIS_EXPANDED) & TVIS_EXPANDED)
            openLevel(child);
}

// Closes a level: no watches below it any more, so every level read below
// is read again when it next shows.
void CShellTree::closeLevel(HTREEITEM item)
{
    ShellItem* record = recordOf(item);
    if (!record)
        return;
    stopWatching(*record);
    record->fresh = false;
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
        closeLevel(child);
}

size_t CShellTree::GetWatchedFolderCount() const { return m_watcher ? m_watcher->count() : 0; }

void CShellTree::stopWatching(ShellItem& record)
{
    if (record.watched && m_watcher)
        m_watcher->unwatch(record.path);
    record.watched = false;
}

// A watched folder's entries changed. One that is gone itself is left to
// its parent's report, which removes it.
void CShellTree::onFolderChanged(const std::string& folder)
{
    if (!IsWindow(m_hWnd) || !isFolderOnDisk(folder))
        return;
    std::vector<HTREEITEM> items;
    for (const auto& entry : m_records)
        if (entry.second->watched && entry.second->path == folder)
            items.push_back(entry.second->item);
    for (HTREEITEM item : items)
        if (recordOf(item))
            refreshChildren(item);
}

void CShellTree::OnFolderExpanding(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* tv = reinterpret_cast<const NMTREEVIEW*>(pNMHDR);
    switch (tv->action & TVE_ACTIONMASK) {
    case TVE_EXPAND: openLevel(tv->itemNew.hItem); break;
    case TVE_COLLAPSE: closeLevel(tv->itemNew.hItem); break;
    default: break;
    }
    *pResult = 0;
}

BOOL CShellTree::OnFolderSelected(NMHDR* pNMHDR, LRESULT* pResult, CString& strPath)
{
    const auto* tv = reinterpret_cast<const NMTREEVIEW*>(pNMHDR);
    *pResult = 0;
    ShellItem* record = recordOf(tv->itemNew.hItem);
    if (!record || !record->isFileSystemFolder)
        return FALSE;
    // A subfolder made in a folder not read yet does not reach the watch
    // on its parent; the folder being looked at is stat'ed again.
    showSubfolders(*record, tarn::ShellNamespace::subfoldersOf(record->path));
    strPath = record->path.c_str();
    return TRUE;
}

void CShellTree::GetContextMenu(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    POINT point{};
    ::GetCursorPos(&point);
    CPoint client = point;
    ScreenToClient(&client);
    HTREEITEM item = HitTest(client);
    if (!item)
        return;

    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    menu.AppendMenu(MF_STRING, ID_SHELLTREE_OPEN, "&Open");
    menu.AppendMenu(MF_STRING | (ItemHasChildren(item) ? 0 : MF_GRAYED), ID_SHELLTREE_EXPAND, "&Expand");
    const UINT command = UINT(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                                                  point.x, point.y, this));
    if (command == ID_SHELLTREE_OPEN)
        SelectItem(item);
    else if (command == ID_SHELLTREE_EXPAND)
        openItem(item);
}

void CShellTree::OnDeleteShellItem(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* tv = reinterpret_cast<const NMTREEVIEW*>(pNMHDR);
    if (ShellItem* record = recordOfParam(tv->itemOld.lParam))
        stopWatching(*record);
    m_records.erase(reinterpret_cast<const ShellItem*>(tv->itemOld.lParam));
    *pResult = 0;
}

void CShellTree::openItem(HTREEITEM item)
{
    // The children go in first, so the expansion works even where the
    // parent does not pass TVN_ITEMEXPANDING on, or where the control
    // reopens the item without asking.
    openLevel(item);
    Expand(item, TVE_EXPAND);
}

bool CShellTree::isFolderOnDisk(const std::string& path)
{
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

HTREEITEM CShellTree::findChildByPath(HTREEITEM parent, const std::string& path) const
{
    for (HTREEITEM child = GetChildItem(parent); child; child = GetNextSiblingItem(child)) {
        const ShellItem* record = recordOf(child);
        if (record && record->isFileSystemFolder && tarn::ShellNamespace::isPathPrefix(record->path, path))
            return child;
    }
    return nullptr;
}

HTREEITEM CShellTree::rootForPath(const std::string& path) const
{
    // The top-level folders and the folders inside the top-level virtual ones.
    HTREEITEM best = nullptr;
    size_t bestLength = 0;
    const auto consider = [&](HTREEITEM item) {
        const ShellItem* record = recordOf(item);
        if (record && record->isFileSystemFolder && tarn::ShellNamespace::isPathPrefix(record->path, path)
            && (!best || record->path.size() > bestLength)) {
            best = item;
            bestLength = record->path.size();
        }
    };
    for (HTREEITEM top = GetRootItem(); top; top = GetNextSiblingItem(top)) {
        consider(top);
        const ShellItem* record = recordOf(top);
        if (record && !record->isFileSystemFolder)
            for (HTREEITEM child = GetChildItem(top); child; child = GetNextSiblingItem(child))
                consider(child);
    }
    return best;
}

BOOL CShellTree::TunnelTree(CString strPath)
{
    const std::string path = tarn::ShellNamespace::normalized(strPath.GetString());
    HTREEITEM item = rootForPath(path);
    if (!item)
        return FALSE;
    bool reached = true;
    while (recordOf(item)->path != path) {
        readLevel(item);
        HTREEITEM next = findChildByPath(item, path);
        // A folder removed since its level was read (a change not reported
        // yet) ends the way at its parent.
        if (!next || !isFolderOnDisk(recordOf(next)->path)) {
            reached = false;
            // A level read here but left closed is not watched.
            if (!(GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED))
                recordOf(item)->fresh = false;
            break;
        }
        openItem(item);
        item = next;
    }
    SelectItem(item);
    EnsureVisible(item);
    return reached ? TRUE : FALSE;
}

CString CShellTree::GetItemPath(HTREEITEM item) const
{
    const ShellItem* record = recordOf(item);
    return record ? CString(record->path) : CString();
}
