#include "browse/FileViewBar.h"

#include "browse/FerngroveView.h"
#include "mainframe/MainFrm.h"

IMPLEMENT_DYNAMIC(CFileViewBar, CTarnExplorerBar)

BEGIN_MESSAGE_MAP(CFileViewBar, CTarnExplorerBar)
    ON_WM_CREATE()
    ON_NOTIFY(TVN_ITEMEXPANDING, IDC_FOLDER_TREE, OnTreeItemExpanding)
    ON_NOTIFY(TVN_SELCHANGED, IDC_FOLDER_TREE, OnTreeSelChanged)
    ON_NOTIFY(NM_RCLICK, IDC_FOLDER_TREE, OnTreeRightClick)
    ON_NOTIFY(TVN_DELETEITEM, IDC_FOLDER_TREE, OnTreeDeleteItem)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kTreeStyle = WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;

// The entry whose text is exactly path, or CB_ERR. The box's exact search
// ignores case, but folders whose names differ only in case are different
// folders here: a match that differs in case is skipped and the search goes
// on after it, until it comes round to the first match again.
int findExactEntry(CComboBox& box, const CString& path)
{
    const auto text = reinterpret_cast<LPARAM>(path.GetString());
    const int first = int(box.SendMessage(CB_FINDSTRINGEXACT, WPARAM(-1), text));
    int found = first;
    while (found != CB_ERR) {
        CString entry;
        box.GetLBText(found, entry);
        if (entry == path)
            return found;
        found = int(box.SendMessage(CB_FINDSTRINGEXACT, WPARAM(found), text));
        if (found == first)
            break;
    }
    return CB_ERR;
}

// A new path goes in at the top and is selected; a known one is selected
// where it stands.
void showInAddressBox(CComboBox& box, const CString& path)
{
    const int found = findExactEntry(box, path);
    if (found == CB_ERR) {
        box.SendMessage(CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(path.GetString()));
        box.SendMessage(CB_SETCURSEL, 0);
    } else {
        box.SendMessage(CB_SETCURSEL, WPARAM(found));
    }
}

}  // namespace

CFileViewBar::CFileViewBar() = default;

CFileViewBar::~CFileViewBar() = default;

int CFileViewBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CTarnExplorerBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndShellTree.Create(kTreeStyle, CRect(0, 0, 0, 0), this, IDC_FOLDER_TREE))
        return -1;
    m_wndShellTree.EnableImages();
    m_wndShellTree.PopulateTree();
    SetChild(&m_wndShellTree);
    return 0;
}

void CFileViewBar::OnTreeItemExpanding(NMHDR* pNMHDR, LRESULT* pResult)
{
    m_wndShellTree.OnFolderExpanding(pNMHDR, pResult);
    ::InvalidateRect(m_wndShellTree.m_hWnd, nullptr, TRUE);
    *pResult = 0;
}

void CFileViewBar::OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    // Selections made while the main window is being created are ignored.
    CWnd* pMainWnd = AfxGetApp()->m_pMainWnd;
    if (!pMainWnd)
        return;
    auto* pView = static_cast<CFerngroveView*>(static_cast<CMainFrame*>(pMainWnd)->GetActiveView());

    CString strPath;
    if (m_wndShellTree.OnFolderSelected(pNMHDR, pResult, strPath)) {
        // While the windows are torn down there may be no view left.
        if (pView)
            pView->FillFileList(strPath);
        showInAddressBox(static_cast<CMainFrame*>(pMainWnd)->m_wndRebar.m_wndAddressBox, strPath);
    } else if (pView && pView->m_pListCtrl) {
        pView->m_pListCtrl->SendMessage(LVM_DELETEALLITEMS);
    }
    *pResult = 0;
}

void CFileViewBar::OnTreeRightClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    m_wndShellTree.GetContextMenu(pNMHDR, pResult);
    *pResult = 0;
}

void CFileViewBar::OnTreeDeleteItem(NMHDR* pNMHDR, LRESULT* pResult)
{
    m_wndShellTree.OnDeleteShellItem(pNMHDR, pResult);
    *pResult = 0;
}
