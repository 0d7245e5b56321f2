// The shell's folder tree: the top-level folders of the shell namespace
// (home, desktop, the virtual "Computer" with the file system and the
// volumes), each folder's subfolders read when it is expanded and kept
// current while it stays open, and the system's folder icons. Each item carries a record of its folder
// that the tree owns; the parent passes the tree's notifications to the
// handlers below, which is how expansion, selection and deletion reach it.
#pragma once

#include "framework/CImageList.h"
#include "framework/CTreeCtrl.h"
#include "tarn/ShellNamespace.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace win {
class FolderWatcher;
}

class CShellTree : public CTreeCtrl {
    DECLARE_DYNAMIC(CShellTree)
public:
    CShellTree();
    ~CShellTree() override;

    // Shows the system's small file icons (borrowed, TVSIL_NORMAL).
    void EnableImages();
    // Replaces the items with the namespace's top level.
    void PopulateTree();

    // TVN_ITEMEXPANDING: a folder expanded for the first time gets its
    // subfolders, or loses its expander when it has none.
    void OnFolderExpanding(NMHDR* pNMHDR, LRESULT* pResult);
    // TVN_SELCHANGED: nonzero, with the folder's path, when the new item is
    // a folder of the file system; zero for anything else.
    BOOL OnFolderSelected(NMHDR* pNMHDR, LRESULT* pResult, CString& strPath);
    // NM_RCLICK: a small menu for the item under the pointer ("Open"
    // selects it, "Expand" opens it).
    void GetContextMenu(NMHDR* pNMHDR, LRESULT* pResult);
    // TVN_DELETEITEM: releases the deleted item's record.
    void OnDeleteShellItem(NMHDR* pNMHDR, LRESULT* pResult);

    // Opens the tree down to a folder, from the top-level folder whose path
    // is its longest prefix, and selects it. A path that goes beyond what
    // exists selects the deepest folder on the way and answers FALSE, as
    // does a path under no top-level folder.
    BOOL TunnelTree(CString strPath);

    // The folder path of an item; empty for a virtual folder or no item.
    CString GetItemPath(HTREEITEM item) const;
    // Records currently attached to items.
    size_t GetShellItemCount() const { return m_records.size(); }
    // Folders watched now: those of the open levels.
    size_t GetWatchedFolderCount() const;
    // How the entries of a level being read are stat'ed; a test puts in a
    // file system that does not count folder links.
    void SetEntryStat(tarn::ShellNamespace::EntryStat stat) { m_entryStat = stat; }

    // The context menu's commands.
    static constexpr UINT ID_SHELLTREE_OPEN = 1;
    static constexpr UINT ID_SHELLTREE_EXPAND = 2;

private:
    struct ShellItem;

    HTREEITEM insertFolder(const std::string& name, std::string path, bool isFileSystemFolder,
                           tarn::Subfolders subfolders, HTREEITEM parent, HTREEITEM after = TVI_LAST);
    void showSubfolders(ShellItem& record, tarn::Subfolders subfolders);
    ShellItem* recordOf(HTREEITEM item) const;
    ShellItem* recordOfParam(LPARAM param) const;
    void loadChildren(HTREEITEM item);
    void readLevel(HTREEITEM item);
    void refreshChildren(HTREEITEM item);
    void removeChild(HTREEITEM parent, HTREEITEM child);
    void setHasChildren(HTREEITEM item, bool hasChildren);
    void openLevel(HTREEITEM item);
    void closeLevel(HTREEITEM item);
    void stopWatching(ShellItem& record);
    void onFolderChanged(const std::string& folder);
    win::FolderWatcher& watcher();
    HTREEITEM findChildByPath(HTREEITEM parent, const std::string& path) const;
    static bool isFolderOnDisk(const std::string& path);
    HTREEITEM rootForPath(const std::string& path) const;
    void openItem(HTREEITEM item);

    // The records of all items, by address, which is each item's data.
    std::unordered_map<const ShellItem*, std::unique_ptr<ShellItem>> m_records;
    std::unique_ptr<win::FolderWatcher> m_watcher;  // the open levels' watches, made on first use
    CImageList m_smallImages;   // the shared system list, borrowed
    int m_nFolderImage = 0;     // the folder icon in that list
    tarn::ShellNamespace::EntryStat m_entryStat = &tarn::ShellNamespace::statEntry;
};
