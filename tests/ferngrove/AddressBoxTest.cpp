// The address box of a running Ferngrove: the folder bar puts each folder
// the tree selects into it, once, newest first; choosing an entry takes the
// tree and the list there; each drop-down makes room for the list.
#include "BrowsingRun.h"

#include "win/WindowHost.h"

#include <QAbstractItemView>
#include <QComboBox>

#include <string>
#include <vector>

namespace {

// Adds reading and driving of the address box to the running program of BrowsingRun. The tests
// move the tree with TunnelTree or the box with choose, then compare three readings: entries for
// the box's list, current for its selection and selectedFolder for the tree. All three give full
// path strings, so they compare directly.
class AddressBox : public ferngrove_testing::BrowsingRun {
protected:
    CAddressComboBox& box() { return mainFrame().m_wndRebar.m_wndAddressBox; }

    // Builds the full path from the relative one as text, without looking at the disk, so it still
    // names a folder after that folder has been removed.
    std::string path(const char* relative) { return home.filePath(relative).toStdString(); }

    std::vector<std::string> entries()
    {
        std::vector<std::string> texts;
        for (int i = 0; i < box().GetCount(); ++i) {
            CString text;
            box().GetLBText(i, text);
            texts.push_back(text.GetString());
        }
        return texts;
    }

    // Reads the list's selected entry, not the text in the edit field, so typed text does not show
    // up here. With no selection the index is negative and the result is empty, which equals no
    // folder's path.
    std::string current()
    {
        const int index = box().GetCurSel();
        if (index < 0)
            return {};
        CString text;
        box().GetLBText(index, text);
        return text.GetString();
    }

    std::string selectedFolder() { return tree().GetItemPath(tree().GetSelectedItem()).GetString(); }

    // What the box sends when the user picks an entry from its list.
    void choose(int index)
    {
        // Setting the selection from code does not notify the parent, so the message after it must
        // be sent by hand. The selection comes first, so that it is in place when the parent
        // handles the message. SendMessage returns only after that, so callers can check the tree
        // at once.
        box().SetCurSel(index);
        ::SendMessage(::GetParent(box().m_hWnd), WM_COMMAND, MAKEWPARAM(IDC_ADDRESS_BOX, CBN_SELENDOK),
                      reinterpret_cast<LPARAM>(box().m_hWnd));
    }

    // Compares exactly, case included, which the test with Music and music relies on. Gives -1 for
    // a missing entry; passed on to choose, that would clear the box's selection.
    int indexOf(const std::string& text)
    {
        const std::vector<std::string> all = entries();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i] == text)
                return int(i);
        return -1;
    }
};

TEST_F(AddressBox, EachFolderGoesInOnceNewestFirstAndTheSelectionFollowsTheTree)
{
    const std::string a = path("docs"), b = path("docs/deep");
    ASSERT_TRUE(tree().TunnelTree(a.c_str()));
    EXPECT_EQ(entries(), (std::vector<std::string>{a}));
    ASSERT_TRUE(tree().TunnelTree(b.c_str()));
    // The second visit to a finds it at index 1, behind b, and selects it there. Moving it to the
    // front would give {a, b} and index 0.
    ASSERT_TRUE(tree().TunnelTree(a.c_str()));
    EXPECT_EQ(entries(), (std::vector<std::string>{b, a})) << "a known folder keeps its place";
    EXPECT_EQ(current(), a);
    EXPECT_EQ(box().GetCurSel(), 1);

    HTREEITEM computer = nullptr;
    for (HTREEITEM item = tree().GetRootItem(); item; item = tree().GetNextSiblingItem(item))
        if (tree().GetItemText(item) == "Computer")
            computer = item;
    tree().SelectItem(computer);
    EXPECT_EQ(entries(), (std::vector<std::string>{b, a})) << "no folder, no change";
    EXPECT_EQ(current(), a);
}

TEST_F(AddressBox, ChoosingAnEntryTakesTheTreeAndTheListThere)
{
    const std::string a = path("docs"), b = path("docs/deep");
    tree().TunnelTree(a.c_str());
    tree().TunnelTree(b.c_str());
    // Ends on a, so that b is in the list but not current, and choosing it has to move the tree.
    tree().TunnelTree(a.c_str());
    ASSERT_EQ(entries(), (std::vector<std::string>{b, a}));

    choose(indexOf(b));
    EXPECT_EQ(selectedFolder(), b);
    EXPECT_EQ(std::string(view()->GetPath()), b);
    EXPECT_EQ(view()->m_pListCtrl->GetItemCount(), 3) << "inner, one.txt, two.txt";
    EXPECT_EQ(entries(), (std::vector<std::string>{b, a})) << "the chosen entry keeps its place";
    EXPECT_EQ(current(), b);

    // The current entry chosen again still goes to the tree.
    tree().SelectItem(tree().GetRootItem());
    // Without this check the next choice could pass while doing nothing, because the tree would
    // already be at b.
    ASSERT_NE(selectedFolder(), b);
    choose(indexOf(b));
    EXPECT_EQ(selectedFolder(), b);
    EXPECT_EQ(current(), b);
}

// On this system folders whose names differ only in case are two folders:
// each gets its own entry, and each entry leads to its own folder.
TEST_F(AddressBox, FoldersDifferingOnlyInCaseKeepEntriesOfTheirOwn)
{
    QDir(home.path()).mkpath("Music");
    QDir(home.path()).mkpath("music");
    makeFile("Music/upper.txt");
    makeFile("music/lower.txt");
    const std::string upper = path("Music"), lower = path("music");
    tree().TunnelTree(upper.c_str());
    tree().TunnelTree(lower.c_str());
    tree().TunnelTree(upper.c_str());
    // Upper goes in first and lower in front of it; the third visit finds upper at index 1. A
    // lookup that ignored case would have kept a single entry for both.
    EXPECT_EQ(entries(), (std::vector<std::string>{lower, upper}));
    EXPECT_EQ(current(), upper);

    choose(indexOf(lower));
    EXPECT_EQ(selectedFolder(), lower);
    // Must hold before row 0 is read. The file names differ by more than case, so they show which
    // of the two folders was really listed.
    ASSERT_EQ(view()->m_pListCtrl->GetItemCount(), 1);
    EXPECT_STREQ(view()->m_pListCtrl->GetItemText(0, 0).GetString(), "lower.txt");
    choose(indexOf(upper));
    EXPECT_EQ(selectedFolder(), upper);
    EXPECT_STREQ(view()->m_pListCtrl->GetItemText(0, 0).GetString(), "upper.txt");
    EXPECT_EQ(entries(), (std::vector<std::string>{lower, upper}));
}

TEST_F(AddressBox, AFolderRemovedMeanwhileLeavesTheDeepestFolderStillThere)
{
    QDir(home.path()).mkpath("old/gone");
    const std::string gone = path("old/gone"), old = path("old");
    tree().TunnelTree(gone.c_str());
    // Moves the tree off the folder before it is removed, so the later choice starts from
    // elsewhere. The entry for the removed folder stays in the list.
    tree().TunnelTree(path("docs").c_str());
    ASSERT_TRUE(QDir(home.path()).rmdir("old/gone"));

    choose(indexOf(gone));
    EXPECT_EQ(selectedFolder(), old) << "the tree stops at the deepest folder it still finds";
    EXPECT_EQ(std::string(view()->GetPath()), old);
    EXPECT_EQ(current(), old);
}

TEST_F(AddressBox, TypedTextAloneDoesNothing)
{
    const std::string a = path("docs");
    tree().TunnelTree(a.c_str());
    auto* widget = static_cast<QComboBox*>(win::nativeWidget(box().m_hWnd));
    ASSERT_TRUE(widget);
    widget->setFocus();
    // This folder exists, so if the tree stays at docs it is because typed text is not acted on,
    // not because the path is bad.
    const std::string typed = path("docs/deep");
    box().SetWindowText(typed.c_str());
    sendKey(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(selectedFolder(), a);
    EXPECT_EQ(entries(), (std::vector<std::string>{a}));
}

TEST_F(AddressBox, EachDropDownMakesTheBox200PixelsTallInPlace)
{
    tree().TunnelTree(path("docs").c_str());
    // The second round shows that the drop height survives the layout done at the end of the
    // first.
    for (int drop = 0; drop < 2; ++drop) {
        SCOPED_TRACE(drop);
        CRect before;
        box().GetWindowRect(&before);
        box().SendMessage(CB_SHOWDROPDOWN, TRUE);
        CRect after, dropped;
        box().GetWindowRect(&after);
        // This rectangle is in screen coordinates, like those from GetWindowRect, so the two
        // compare without conversion.
        box().SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        EXPECT_EQ(dropped.left, before.left);
        EXPECT_EQ(dropped.top, before.top);
        EXPECT_EQ(dropped.Width(), before.Width());
        EXPECT_EQ(dropped.Height(), 200);
        EXPECT_EQ(after, before) << "the field itself stays as it was";
        box().SendMessage(CB_SHOWDROPDOWN, FALSE);
        QCoreApplication::processEvents();
        // The rebar lays the box out again, as on a resize, between drops.
        mainFrame().RecalcLayout();
    }
}

// The real list, opened and answered by keys: F4, Down, Enter.
TEST_F(AddressBox, AChoiceMadeWithTheKeyboardReachesTheTree)
{
    const std::string a = path("docs"), b = path("docs/deep");
    tree().TunnelTree(b.c_str());
    // Visited last, a is current at index 0 and b lies just below it, so a single Down reaches b.
    tree().TunnelTree(a.c_str());
    ASSERT_EQ(entries(), (std::vector<std::string>{a, b}));
    auto* widget = static_cast<QComboBox*>(win::nativeWidget(box().m_hWnd));
    ASSERT_TRUE(widget);
    auto key = [](QWidget* target, int qtKey, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
    };
    key(widget, Qt::Key_F4);
    // The list opens in a window of its own. It must be showing before the next keys, which go to
    // the list's view and not to the box.
    ASSERT_TRUE(widget->view()->window()->isVisible());
    key(widget->view(), Qt::Key_Down);
    key(widget->view(), Qt::Key_Return, QStringLiteral("\r"));
    QCoreApplication::processEvents();
    EXPECT_EQ(selectedFolder(), b);
    EXPECT_EQ(current(), b);
}

}  // namespace
