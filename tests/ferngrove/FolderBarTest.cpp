// The "All Folders" bar of a running Ferngrove: the shell tree as the
// bar's child, expansion and deletion routed to the tree, and the file
// list following the tree's selection.
#include "BrowsingRun.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using FolderBar = ferngrove_testing::BrowsingRun;

// Checks the folder tree inside its bar and the link from the tree's selection to the file list.
// The first test looks at the tree's window, its place in the bar and the starting state, in which
// nothing is listed. The others drive the tree by selecting, expanding and deleting items, then
// read the outcome from the view's list and path or from the tree's own counts.
TEST_F(FolderBar, TheShellTreeFillsTheBarBelowItsCaption)
{
    CFileViewBar& bar = mainFrame().m_wndFileViewBar;
    ASSERT_TRUE(::IsWindow(tree().m_hWnd));
    EXPECT_EQ(bar.GetChild(), &tree());
    EXPECT_EQ(::GetParent(tree().m_hWnd), bar.m_hWnd);
    EXPECT_EQ(tree().GetDlgCtrlID(), IDC_FOLDER_TREE);
    char className[32] = {};
    ::GetClassName(tree().m_hWnd, className, int(sizeof className));
    EXPECT_STREQ(className, "SysTreeView32");
    const DWORD style = tree().GetStyle();
    for (DWORD bit : {DWORD(WS_CHILD), DWORD(WS_VISIBLE), DWORD(TVS_HASBUTTONS), DWORD(TVS_HASLINES),
                      DWORD(TVS_LINESATROOT)})
        EXPECT_EQ(style & bit, bit) << std::hex << bit;

    CRect inBar;
    // The rectangle comes in screen coordinates and is mapped as two points into the bar's, the
    // system GetChildRect is compared in.
    tree().GetWindowRect(&inBar);
    ::MapWindowPoints(nullptr, bar.m_hWnd, reinterpret_cast<LPPOINT>(&inBar), 2);
    EXPECT_EQ(inBar, bar.GetChildRect());
    EXPECT_GE(inBar.top, bar.GetCaptionRect().bottom);
    EXPECT_GT(inBar.Height(), 0);

    ASSERT_TRUE(topItem("Home"));
    EXPECT_EQ(std::string(tree().GetItemPath(topItem("Home"))), home.path().toStdString());
    EXPECT_TRUE(topItem("Computer"));
    EXPECT_EQ(view()->m_pListCtrl->GetItemCount(), 0) << "nothing is listed before the first selection";
}

TEST_F(FolderBar, SelectingAFolderListsItAndAnythingElseEmptiesTheList)
{
    const std::string folder = home.filePath("docs/deep").toStdString();
    ASSERT_TRUE(tree().TunnelTree(folder.c_str()));
    EXPECT_EQ(std::string(tree().GetItemPath(tree().GetSelectedItem())), folder);
    std::vector<std::string> shown = listNames();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown.front(), "inner") << "folders first";
    // The order of the two files is up to the search, so they are sorted before the comparison.
    // The folder stays out of the sort because its first place is what counts.
    std::sort(shown.begin() + 1, shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"inner", "one.txt", "two.txt"}));
    EXPECT_EQ(std::string(view()->GetPath()), folder);

    tree().SelectItem(topItem("Computer"));
    EXPECT_EQ(view()->m_pListCtrl->GetItemCount(), 0);
    EXPECT_EQ(std::string(view()->GetPath()), folder) << "the remembered path stays";

    tree().SelectItem(topItem("Home"));
    EXPECT_EQ(listNames(), (std::vector<std::string>{"docs"}));
}

TEST_F(FolderBar, ExpansionAndDeletionReachTheTreeThroughTheBar)
{
    HTREEITEM homeItem = topItem("Home");
    ASSERT_TRUE(homeItem);
    tree().Expand(homeItem, TVE_EXPAND);
    HTREEITEM docs = tree().GetChildItem(homeItem);
    ASSERT_TRUE(docs);
    EXPECT_STREQ(tree().GetItemText(docs).GetString(), "docs");
    // One shell item is kept for each tree item. The same equality after the deletion shows that
    // removing Home drops the records of its children too.
    EXPECT_EQ(tree().GetShellItemCount(), size_t(tree().GetCount()));

    tree().DeleteItem(homeItem);
    EXPECT_FALSE(topItem("Home"));
    EXPECT_EQ(tree().GetShellItemCount(), size_t(tree().GetCount()));
}

TEST_F(FolderBar, WithoutAMainWindowASelectionChangesNothing)
{
    CWnd* mainWnd = theApp.m_pMainWnd;
    // View, tree and item are fetched while the main window is still set, and the pointer is put
    // back before the checks run.
    CFerngroveView* listView = view();
    CShellTree& shellTree = tree();
    HTREEITEM homeItem = topItem("Home");
    theApp.m_pMainWnd = nullptr;
    shellTree.SelectItem(homeItem);
    theApp.m_pMainWnd = mainWnd;
    EXPECT_EQ(listView->m_pListCtrl->GetItemCount(), 0);
    EXPECT_TRUE(listView->GetPath().IsEmpty());
    EXPECT_EQ(shellTree.GetSelectedItem(), homeItem);
}

}  // namespace
