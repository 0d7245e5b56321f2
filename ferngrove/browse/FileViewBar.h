// The docking "All Folders" bar: it holds the shell's folder tree and
// passes the tree's notifications to it. A folder selected in the tree is
// listed in the file list; anything else empties the list.
#pragma once

#include "app/StdAfx.h"

class CFileViewBar : public CTarnExplorerBar {
    DECLARE_DYNAMIC(CFileViewBar)

public:
    CFileViewBar();
    ~CFileViewBar() override;

    CShellTree m_wndShellTree;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnTreeItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeDeleteItem(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()
};
