// The shell tree in a window whose parent passes the tree's notifications
// to it, as a bar does, over a generated home folder: the top level,
// expansion on demand, what selection reports, tunnelling to a path, the
// context menu, and the records released with the items.
#include "framework/CMenu.h"
#include "framework/afxcmn.h"
#include "tarn/ShellTree.h"

#include "win/PopupMenu.h"
#include "win/WindowHost.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr UINT ID_TREE = 104;

// A parent that hands the tree's notifications to the tree's handlers
// and remembers what each selection reported.
class CTreeHost : public CWnd {
public:
    CShellTree* m_pTree = nullptr;
    std::vector<std::pair<BOOL, std::string>> m_selections;
    int m_expandings = 0;

    void OnExpanding(NMHDR* nm, LRESULT* result)
    {
        ++m_expandings;
        m_pTree->OnFolderExpanding(nm, result);
    }
    void OnSelChanged(NMHDR* nm, LRESULT* result)
    {
        CString path;
        const BOOL folder = m_pTree->OnFolderSelected(nm, result, path);
        m_selections.emplace_back(folder, path.GetString());
    }
    void OnRightClick(NMHDR* nm, LRESULT* result) { m_pTree->GetContextMenu(nm, result); }
    void OnDeleteItem(NMHDR* nm, LRESULT* result) { m_pTree->OnDeleteShellItem(nm, result); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTreeHost, CWnd)
    ON_NOTIFY(TVN_ITEMEXPANDING, ID_TREE, OnExpanding)
    ON_NOTIFY(TVN_SELCHANGED, ID_TREE, OnSelChanged)
    ON_NOTIFY(NM_RCLICK, ID_TREE, OnRightClick)
    ON_NOTIFY(TVN_DELETEITEM, ID_TREE, OnDeleteItem)
END_MESSAGE_MAP()

// Sets an environment variable for a test's length.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value) : m_name(name), m_had(qEnvironmentVariableIsSet(name))
    {
        m_old = qgetenv(name);
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

class ShellTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        for (const char* folder : {"home/Desktop", "home/b", "home/C/deep/er", "home/a/x/y/z", "home/.dot", "homex"})
            ASSERT_TRUE(QDir().mkpath(temp.filePath(folder)));
        home = temp.filePath("home").toStdString();
        homeEnv = std::make_unique<ScopedEnv>("HOME", QByteArray::fromStdString(home));
        configEnv = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", temp.filePath("config").toUtf8());

        host.m_pTree = &tree;
        ASSERT_TRUE(host.CreateEx(0, AFX_WND, "Tree", WS_POPUP | WS_VISIBLE, 0, 0, 300, 400, nullptr, nullptr));
        ASSERT_TRUE(tree.Create(WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, CRect(0, 0, 0, 0), &host,
                                ID_TREE));
        tree.MoveWindow(0, 0, 300, 400);
        tree.EnableImages();
        tree.PopulateTree();
    }
    void TearDown() override
    {
        win::setPopupMenuDriver(nullptr);
        if (::IsWindow(host.m_hWnd))
            host.DestroyWindow();
    }

    std::vector<std::string> texts(HTREEITEM parent)
    {
        std::vector<std::string> out;
        for (HTREEITEM c = parent == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(parent); c;
             c = tree.GetNextSiblingItem(c))
            out.push_back(tree.GetItemText(c).GetString());
        return out;
    }

    HTREEITEM child(HTREEITEM parent, const std::string& text)
    {
        for (HTREEITEM c = parent == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(parent); c;
             c = tree.GetNextSiblingItem(c))
            if (tree.GetItemText(c).GetString() == text)
                return c;
        return nullptr;
    }

    HTREEITEM topOf(HTREEITEM item)
    {
        while (HTREEITEM parent = tree.GetParentItem(item))
            item = parent;
        return item;
    }

    // Whether the test's file system is one whose folder link counts are
    // trusted.
    bool keepsLinkCounts() const
    {
        const int folder = ::open(temp.path().toUtf8().constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        const bool keeps = folder >= 0 && tarn::ShellNamespace::countsFolderLinks(folder);
        if (folder >= 0)
            ::close(folder);
        return keeps;
    }

    // Opens or closes an item as the user does, with the arrow keys on it.
    void userExpand(HTREEITEM item, bool open)
    {
        tree.SelectItem(item);
        tree.SetFocus();
        QWidget* widget = win::nativeWidget(tree.m_hWnd);
        QKeyEvent press(QEvent::KeyPress, open ? Qt::Key_Right : Qt::Key_Left, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, open ? Qt::Key_Right : Qt::Key_Left, Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
        ASSERT_EQ((tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0, open);
    }

    // Runs the event loop until the condition holds. The watcher reports
    // a change within a fraction of a second; the bound is generous for a
    // loaded machine.
    bool eventually(const std::function<bool()>& condition)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > 10000)
                return false;
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    QTemporaryDir temp;
    std::string home;
    std::unique_ptr<ScopedEnv> homeEnv, configEnv;
    CTreeHost host;
    CShellTree tree;
};

TEST_F(ShellTreeTest, TopLevelIsHomeDesktopAndComputerWithTheFileSystem)
{
    EXPECT_EQ(texts(TVI_ROOT), (std::vector<std::string>{"Home", "Desktop", "Computer"}));
    HTREEITEM homeItem = child(TVI_ROOT, "Home");
    HTREEITEM computer = child(TVI_ROOT, "Computer");
    EXPECT_EQ(tree.GetItemPath(homeItem).GetString(), home);
    EXPECT_EQ(tree.GetItemPath(child(TVI_ROOT, "Desktop")).GetString(), home + "/Desktop");
    EXPECT_TRUE(tree.GetItemPath(computer).IsEmpty());
    ASSERT_FALSE(texts(computer).empty());
    EXPECT_EQ(texts(computer).front(), "File System");
    EXPECT_STREQ(tree.GetItemPath(child(computer, "File System")).GetString(), "/");
    // Folders show an expander before their children are read.
    EXPECT_TRUE(tree.ItemHasChildren(homeItem));
    EXPECT_EQ(tree.GetChildItem(homeItem), nullptr);
    EXPECT_NE(tree.GetImageList(TVSIL_NORMAL), nullptr);

    // Populating again replaces the items instead of adding to them.
    tree.PopulateTree();
    EXPECT_EQ(texts(TVI_ROOT), (std::vector<std::string>{"Home", "Desktop", "Computer"}));
}

TEST_F(ShellTreeTest, ExpandingAFolderInsertsItsSubfoldersOnce)
{
    HTREEITEM homeItem = child(TVI_ROOT, "Home");
    tree.Expand(homeItem, TVE_EXPAND);
    EXPECT_GT(host.m_expandings, 0);
    EXPECT_EQ(texts(homeItem), (std::vector<std::string>{"a", "b", "C", "Desktop"}));
    EXPECT_EQ(tree.GetItemPath(child(homeItem, "C")).GetString(), home + "/C");

    tree.Expand(homeItem, TVE_COLLAPSE);
    tree.Expand(homeItem, TVE_EXPAND);
    EXPECT_EQ(texts(homeItem).size(), 4u);

}

// The stat that read a level tells which of its folders have subfolders:
// those show an expander, the others none, and nothing below is read.
TEST_F(ShellTreeTest, ExpandersFollowTheLinkCounts)
{
    if (!keepsLinkCounts())
        GTEST_SKIP() << "the test folder's file system is not one whose link counts are trusted";
    HTREEITEM homeItem = child(TVI_ROOT, "Home");
    tree.Expand(homeItem, TVE_EXPAND);
    for (const char* name : {"a", "C"}) {
        EXPECT_TRUE(tree.ItemHasChildren(child(homeItem, name))) << name;
        EXPECT_EQ(tree.GetChildItem(child(homeItem, name)), nullptr) << name;
    }
    for (const char* name : {"b", "Desktop"})
        EXPECT_FALSE(tree.ItemHasChildren(child(homeItem, name))) << name;
    EXPECT_EQ(tree.GetShellItemCount(), size_t(tree.GetCount()));
}

// Where the file system does not count folder links every folder shows an
// expander, and opening one settles it.
TEST_F(ShellTreeTest, WhereLinkCountsSayNothingOpeningSettlesTheExpander)
{
    tree.SetEntryStat([](int folder, const char* name, struct stat* info) {
        const int result = ::fstatat(folder, name, info, 0);
        if (result == 0 && S_ISDIR(info->st_mode))
            info->st_nlink = 1;
        return result;
    });
    HTREEITEM homeItem = child(TVI_ROOT, "Home");
    tree.Expand(homeItem, TVE_EXPAND);
    for (const std::string& name : texts(homeItem))
        EXPECT_TRUE(tree.ItemHasChildren(child(homeItem, name))) << name;

    HTREEITEM b = child(homeItem, "b");
    tree.Expand(b, TVE_EXPAND);
    EXPECT_EQ(tree.GetChildItem(b), nullptr);
    EXPECT_FALSE(tree.ItemHasChildren(b));
    HTREEITEM a = child(homeItem, "a");
    tree.Expand(a, TVE_EXPAND);
    EXPECT_EQ(texts(a), std::vector<std::string>{"x"});
    EXPECT_TRUE(tree.ItemHasChildren(child(a, "x")));
}

// A folder read as empty gains its expander when it gets a subfolder: when
// its level is read again on a change there, or when it is selected.
TEST_F(ShellTreeTest, ExpandersCatchUpWithFoldersGainingSubfolders)
{
    if (!keepsLinkCounts())
        GTEST_SKIP() << "the test folder's file system is not one whose link counts are trusted";
    HTREEITEM homeItem = child(TVI_ROOT, "Home");
    userExpand(homeItem, true);
    HTREEITEM b = child(homeItem, "b");
    HTREEITEM desktop = child(homeItem, "Desktop");
    ASSERT_FALSE(tree.ItemHasChildren(b));
    ASSERT_FALSE(tree.ItemHasChildren(desktop));

    ASSERT_TRUE(QDir().mkpath(temp.filePath("home/b/new")));
    tree.SelectItem(b);
    EXPECT_TRUE(tree.ItemHasChildren(b));

    ASSERT_TRUE(QDir().mkpath(temp.filePath("home/Desktop/new")));
    ASSERT_TRUE(QDir().mkpath(temp.filePath("home/made")));
    EXPECT_TRUE(eventually([&] { return tree.ItemHasChildren(desktop) != FALSE; }));
    EXPECT_FALSE(tree.ItemHasChildren(child(homeItem, "made")));
}

TEST_F(ShellTreeTest, SelectionReportsFileSystemFoldersOnly)
{
    tree.SelectItem(child(TVI_ROOT, "Computer"));
    tree.SelectItem(child(TVI_ROOT, "Home"));
    tree.SelectItem(child(child(TVI_ROOT, "Computer"), "File System"));
    const std::vector<std::pair<BOOL, std::string>> expected{{FALSE, ""}, {TRUE, home}, {TRUE, "/"}};
    EXPECT_EQ(host.m_selections, expected);
}

TEST_F(ShellTreeTest, TunnelTreeOpensFromTheLongestPrefixAndSelectsTheFolder)
{
    const std::string deep = home + "/a/x/y/z";
    ASSERT_TRUE(tree.TunnelTree((deep + "/").c_str()));
    HTREEITEM selected = tree.GetSelectedItem();
    EXPECT_STREQ(tree.GetItemText(selected).GetString(), "z");
    EXPECT_STREQ(tree.GetItemText(topOf(selected)).GetString(), "Home");
    ASSERT_FALSE(host.m_selections.empty());
    EXPECT_EQ(host.m_selections.back(), std::make_pair(BOOL(TRUE), deep));
    // The path that selection produced leads back to the same item.
    EXPECT_TRUE(tree.TunnelTree(host.m_selections.back().second.c_str()));
    EXPECT_EQ(tree.GetSelectedItem(), selected);
    EXPECT_TRUE(tree.GetItemState(tree.GetParentItem(selected), TVIS_EXPANDED) & TVIS_EXPANDED);

    // A sibling whose name only starts like the home folder comes from "/".
    const std::string homex = temp.filePath("homex").toStdString();
    EXPECT_TRUE(tree.TunnelTree(homex.c_str()));
    EXPECT_EQ(tree.GetItemPath(tree.GetSelectedItem()).GetString(), homex);
    EXPECT_STREQ(tree.GetItemText(topOf(tree.GetSelectedItem())).GetString(), "Computer");
}

TEST_F(ShellTreeTest, TunnelTreeStopsAtTheDeepestExistingFolder)
{
    struct Case {
        std::string path;
        std::string selected;
    };
    const Case cases[] = {
        {home + "/C/deep/missing/more", home + "/C/deep"},
        {home + "/.dot", home},
        {home + "/b/file", home + "/b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(tree.TunnelTree(c.path.c_str()));
        EXPECT_EQ(tree.GetItemPath(tree.GetSelectedItem()).GetString(), c.selected);
    }
    HTREEITEM before = tree.GetSelectedItem();
    EXPECT_FALSE(tree.TunnelTree("relative/path"));
    EXPECT_EQ(tree.GetSelectedItem(), before);
}

TEST_F(ShellTreeTest, ContextMenuOpensOrExpandsTheItemUnderThePointer)
{
    HTREEITEM homeItem = child(TVI_ROOT, "Home");
    CRect label;
    ASSERT_TRUE(tree.GetItemRect(homeItem, &label, TRUE));
    CPoint point = label.CenterPoint();
    tree.ClientToScreen(&point);
    ::SetCursorPos(point.x, point.y);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    if (cursor.x != point.x || cursor.y != point.y)
        GTEST_SKIP() << "this platform does not move the pointer";

    std::vector<std::string> offered;
    UINT answer = CShellTree::ID_SHELLTREE_EXPAND;
    win::setPopupMenuDriver([&](HMENU menu, HWND) {
        offered.clear();
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            char text[64] = {};
            ::GetMenuString(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
            offered.push_back(text);
        }
        return answer;
    });
    NMHDR header{tree.m_hWnd, ID_TREE, NM_RCLICK};
    LRESULT result = 1;
    tree.GetContextMenu(&header, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(offered, (std::vector<std::string>{"&Open", "&Expand"}));
    EXPECT_TRUE(tree.GetItemState(homeItem, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(texts(homeItem).size(), 4u);

    answer = CShellTree::ID_SHELLTREE_OPEN;
    tree.GetContextMenu(&header, &result);
    EXPECT_EQ(tree.GetSelectedItem(), homeItem);
}

TEST_F(ShellTreeTest, DeletedItemsReleaseTheirRecords)
{
    ASSERT_TRUE(tree.TunnelTree((home + "/C/deep/er").c_str()));
    EXPECT_EQ(tree.GetShellItemCount(), size_t(tree.GetCount()));

    HTREEITEM homeItem = child(TVI_ROOT, "Home");
    tree.DeleteItem(homeItem);
    EXPECT_EQ(tree.GetShellItemCount(), size_t(tree.GetCount()));
    EXPECT_GT(tree.GetShellItemCount(), 0u);

    host.DestroyWindow();
    EXPECT_EQ(tree.GetShellItemCount(), 0u);
}

// Closing and opening a folder again shows what is on disk now.
TEST_F(ShellTreeTest, ExpandingAgainReadsTheFolderAgain)
{
    HTREEITEM homeItem = child(TVI_ROOT, "Home");
    userExpand(homeItem, true);
    userExpand(homeItem, false);
    ASSERT_TRUE(QDir().mkpath(temp.filePath("home/made later")));
    ASSERT_TRUE(QDir(temp.filePath("home/b")).removeRecursively());
    userExpand(homeItem, true);
    EXPECT_EQ(texts(homeItem), (std::vector<std::string>{"a", "C", "Desktop", "made later"}));
    // TunnelTree's way, on which the control reopens the item without asking.
    userExpand(homeItem, false);
    ASSERT_TRUE(QDir().mkpath(temp.filePath("home/B2")));
    ASSERT_TRUE(tree.TunnelTree((home + "/B2").c_str()));
    EXPECT_STREQ(tree.GetItemText(tree.GetSelectedItem()).GetString(), "B2");
}

// While a level is open, folders made, removed and renamed on disk appear,
// go and move while it stays open; the open levels and the selection stay.
TEST_F(ShellTreeTest, OpenLevelsFollowTheDisk)
{
    ASSERT_TRUE(tree.TunnelTree((home + "/a/x").c_str()));
    HTREEITEM homeItem = child(TVI_ROOT, "Home");
    HTREEITEM a = child(homeItem, "a");
    HTREEITEM selected = tree.GetSelectedItem();
    HTREEITEM deep = child(child(homeItem, "C"), "deep");
    EXPECT_EQ(deep, nullptr) << "C was never opened";

    ASSERT_TRUE(QDir().mkpath(temp.filePath("home/Made")));
    ASSERT_TRUE(QDir(temp.filePath("home/b")).removeRecursively());
    ASSERT_TRUE(QDir(temp.filePath("home")).rename("C", "zeta"));
    ASSERT_TRUE(QDir().mkpath(temp.filePath("home/a/new inside")));
    const std::vector<std::string> expected{"a", "Desktop", "Made", "zeta"};
    EXPECT_TRUE(eventually([&] { return texts(homeItem) == expected; })) << "got " << texts(homeItem).size();
    EXPECT_TRUE(eventually([&] { return texts(a) == std::vector<std::string>{"new inside", "x"}; }));
    EXPECT_EQ(child(homeItem, "a"), a);
    EXPECT_TRUE(tree.GetItemState(a, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(tree.GetSelectedItem(), selected);
    EXPECT_EQ(tree.GetItemPath(child(homeItem, "zeta")).GetString(), home + "/zeta");
    EXPECT_TRUE(tree.ItemHasChildren(child(homeItem, "zeta")));
}

TEST_F(ShellTreeTest, RemovingTheSelectedFolderSelectsItsParent)
{
    ASSERT_TRUE(tree.TunnelTree((home + "/a/x/y").c_str()));
    HTREEITEM x = tree.GetParentItem(tree.GetSelectedItem());
    ASSERT_TRUE(QDir(temp.filePath("home/a/x/y")).removeRecursively());
    EXPECT_TRUE(eventually([&] { return tree.GetSelectedItem() == x; }));
    ASSERT_FALSE(host.m_selections.empty());
    EXPECT_EQ(host.m_selections.back(), std::make_pair(BOOL(TRUE), home + "/a/x"));
    // The folder lost its last subfolder and with it its expander.
    EXPECT_FALSE(tree.ItemHasChildren(x));
}

// Only open levels are watched; closing a level ends the watches below it,
// and deleted items end theirs.
TEST_F(ShellTreeTest, OnlyOpenLevelsAreWatched)
{
    EXPECT_EQ(tree.GetWatchedFolderCount(), 0u);
    ASSERT_TRUE(tree.TunnelTree((home + "/a/x/y").c_str()));
    EXPECT_EQ(tree.GetWatchedFolderCount(), 3u) << "Home, a and x";
    HTREEITEM homeItem = child(TVI_ROOT, "Home");
    userExpand(homeItem, false);
    EXPECT_EQ(tree.GetWatchedFolderCount(), 0u);
    userExpand(homeItem, true);
    EXPECT_EQ(tree.GetWatchedFolderCount(), 3u) << "the open levels below show again";
    tree.DeleteItem(child(homeItem, "a"));
    EXPECT_EQ(tree.GetWatchedFolderCount(), 1u);
}

}  // namespace
