#include "tarn/ShellTree.h"

#include "framework/CMenu.h"
#include "tarn/SHFileInfo.h"
#include "tarn/ShellNamespace.h"

#include <sys/stat.h>

#include <vector>

IMPLEMENT_DYNAMIC(CShellTree, CTreeCtrl)

// What an item stands for. Children of a file-system folder are read the
// first time it opens; a virtual folder's are inserted with it.
struct CShellTree::ShellItem {
    std::string path;
    bool isFileSystemFolder = true;
    bool childrenLoaded = false;
};

CShellTree::CShellTree() = default;

CShellTree::~CShellTree()
{
    // The system list belongs to the program.
    m_smallImages.Detach();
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
    for (const win::ShellFolder& root : win::ShellNamespace::fromEnvironment().roots()) {
        HTREEITEM item = insertFolder(root.name, root.path, root.isFileSystemFolder, TVI_ROOT);
        for (const win::ShellFolder& child : root.children)
            insertFolder(child.name, child.path, child.isFileSystemFolder, item);
    }
}

HTREEITEM CShellTree::insertFolder(const std::string& name, const std::string& path, bool isFileSystemFolder,
                                   HTREEITEM parent)
{
    auto record = std::make_unique<ShellItem>();
    record->path = path;
    record->isFileSystemFolder = isFileSystemFolder;
    record->childrenLoaded = !isFileSystemFolder;

    TVINSERTSTRUCT insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
    insert.item.pszText = const_cast<LPTSTR>(name.c_str());
    insert.item.iImage = m_nFolderImage;
    insert.item.iSelectedImage = m_nFolderImage;
    insert.item.lParam = reinterpret_cast<LPARAM>(record.get());
    // A folder may have subfolders until it is opened; reading them all
    // now would read every folder of the level below.
    insert.item.cChildren = 1;
    HTREEITEM item = InsertItem(&insert);
    if (item)
        m_records.emplace(record.get(), std::move(record));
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
    const std::vector<win::ShellFolder> children = win::ShellNamespace::subfolders(record->path);
    for (const win::ShellFolder& child : children)
        insertFolder(child.name, child.path, true, item);
    if (children.empty()) {
        TVITEM tv{};
        tv.mask = TVIF_HANDLE | TVIF_CHILDREN;
        tv.hItem = item;
        tv.cChildren = 0;
        SetItem(&tv);
    }
}

void CShellTree::OnFolderExpanding(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* tv = reinterpret_cast<const NMTREEVIEW*>(pNMHDR);
    if ((tv->action & TVE_ACTIONMASK) == TVE_EXPAND)
        loadChildren(tv->itemNew.hItem);
    *pResult = 0;
}

BOOL CShellTree::OnFolderSelected(NMHDR* pNMHDR, LRESULT* pResult, CString& strPath)
{
    const auto* tv = reinterpret_cast<const NMTREEVIEW*>(pNMHDR);
    *pResult = 0;
    const ShellItem* record = recordOf(tv->itemNew.hItem);
    if (!record || !record->isFileSystemFolder)
        return FALSE;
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
    m_records.erase(reinterpret_cast<const ShellItem*>(tv->itemOld.lParam));
    *pResult = 0;
}

void CShellTree::openItem(HTREEITEM item)
{
    // The children go in first, so the expansion works even where the
    // parent does not pass TVN_ITEMEXPANDING on.
    loadChildren(item);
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
        if (record && record->isFileSystemFolder && win::ShellNamespace::isPathPrefix(record->path, path))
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
        if (record && record->isFileSystemFolder && win::ShellNamespace::isPathPrefix(record->path, path)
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
    const std::string path = win::ShellNamespace::normalized(strPath.GetString());
    HTREEITEM item = rootForPath(path);
    if (!item)
        return FALSE;
    bool reached = true;
    while (recordOf(item)->path != path) {
        loadChildren(item);
        HTREEITEM next = findChildByPath(item, path);
        // The tree is not told of folders removed since it read them: one
        // that is gone ends the way at its parent.
        if (!next || !isFolderOnDisk(recordOf(next)->path)) {
            reached = false;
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
