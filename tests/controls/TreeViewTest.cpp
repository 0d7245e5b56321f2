// The tree-view control through its messages, real input and the window
// dump: insertion places, navigation, lazy expansion and its veto,
// selection notifications from messages and from the mouse, deletion of
// subtrees and at destruction, stale item handles, image lists, check
// boxes, callbacks, the right button, single expand and large refills.
#include "controls/CommCtrl.h"
#include "win/Icon.h"
#include "win/ImageList.h"
#include "win/Win32.h"
#include "win/WindowDump.h"
#include "win/WindowHost.h"
#include "TreeViewFixture.h"
#include "support/NoticeLog.h"
#include "support/Pump.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QImage>
#include <QItemSelectionModel>
#include <QPalette>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace tree_view_test;

// --- Insertion ---

// Where each new item goes: "F" first, "L" last, "S" sorted, or the index
// of an earlier insert to go after.
struct InsertCase {
    // The name serves twice, as the suffix of the generated test name and through PrintTo in
    // failure messages, so it has to be unique in the table and made of letters, digits or
    // underscores, as gtest requires.
    const char* name;
    // An index counts the entries of this list from 0 and leaves out the "top" item the test makes
    // itself. It must point to an earlier entry, because the test looks it up among the handles
    // made so far.
    std::vector<std::pair<const char*, std::string>> inserts;
    std::vector<std::string> expected;
};

// gtest finds this overload by argument-dependent lookup, so it has to stay in the namespace of
// the struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const InsertCase& c, std::ostream* os) { *os << c.name; }

// TEST_P needs a class that is both the tree fixture and a parameter source. The mix-in is added
// here, and TreeViewTest itself stays free for the plain TEST_F tests.
class TreeInsertOrderTest : public TreeViewTest, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(TreeInsertOrderTest, ChildrenLandWhereTheInsertAfterValueSays)
{
    const InsertCase& c = GetParam();
    HTREEITEM top = insert("top");
    std::vector<HTREEITEM> made;
    for (const auto& [label, place] : c.inserts) {
        // Anything but the three letters is parsed as a number, and std::stoul throws on text that
        // is none. In "afterItem", "b" with "0" goes after made[0], which is "a", giving a, b, c;
        // then "d" with "1" goes after made[1], which is "c", giving a, b, c, d.
        HTREEITEM after = place == "F" ? TVI_FIRST : place == "L" ? TVI_LAST : place == "S" ? TVI_SORT
                                                                                       : made[std::stoul(place)];
        made.push_back(insert(label, top, after));
        // A failed insert ends the test here, because its null handle would otherwise be used as
        // the place of a later insert.
        ASSERT_NE(made.back(), nullptr);
    }
    EXPECT_EQ(childTexts(top), c.expected);
}

// Two cases traced: in "sortedIgnoringCase" the last "alpha" equals "Alpha" when case is ignored
// and so lands right behind it, before "BRAVO". In "sortedAmongFirstAndLast" the list is a, m, z
// when "q" arrives, which puts it between "m" and "z".
INSTANTIATE_TEST_SUITE_P(
    Places, TreeInsertOrderTest,
    ::testing::Values(
        InsertCase{"last", {{"a", "L"}, {"b", "L"}, {"c", "L"}}, {"a", "b", "c"}},
        InsertCase{"first", {{"a", "F"}, {"b", "F"}, {"c", "F"}}, {"c", "b", "a"}},
        InsertCase{"afterItem", {{"a", "L"}, {"c", "L"}, {"b", "0"}, {"d", "1"}}, {"a", "b", "c", "d"}},
        // Sorting ignores case and places equal texts after their equals.
        InsertCase{"sortedIgnoringCase",
                   {{"delta", "S"}, {"Alpha", "S"}, {"charlie", "S"}, {"BRAVO", "S"}, {"alpha", "S"}},
                   {"Alpha", "alpha", "BRAVO", "charlie", "delta"}},
        InsertCase{"sortedAmongFirstAndLast", {{"m", "L"}, {"a", "F"}, {"z", "L"}, {"q", "S"}}, {"a", "m", "q", "z"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(TreeViewTest, InsertUnderAStaleOrForeignParentFails)
{
    HTREEITEM gone = insert("gone");
    // The variable keeps the old handle value after the item is gone, which is what makes it a
    // stale parent for the next insert.
    send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(gone));
    EXPECT_EQ(insert("child", gone), nullptr);
    // The count shows that the refused child was not quietly put somewhere else, such as at the
    // top level.
    EXPECT_EQ(send(TVM_GETCOUNT), 0);
}

// --- Navigation ---

TEST_F(TreeViewTest, GetNextItemWalksTheTree)
{
    // The tree is "a" with the children "a1" and "a2", followed by "b" at the top level. Every
    // expected handle below follows from this shape.
    HTREEITEM a = insert("a");
    HTREEITEM a1 = insert("a1", a);
    HTREEITEM a2 = insert("a2", a);
    HTREEITEM b = insert("b");
    struct Step {
        HTREEITEM from;
        UINT code;
        HTREEITEM expected;
    };
    // Some edges worth knowing: the parent of a top-level item is reported as null and not as
    // TVI_ROOT, while TVI_ROOT is accepted as a start for TVGN_CHILD and gives the first top-level
    // item. The caret is null because nothing has been selected yet.
    const Step steps[] = {
        {nullptr, TVGN_ROOT, a},       {a, TVGN_NEXT, b},         {b, TVGN_NEXT, nullptr},
        {b, TVGN_PREVIOUS, a},         {a, TVGN_PREVIOUS, nullptr}, {a, TVGN_CHILD, a1},
        {TVI_ROOT, TVGN_CHILD, a},     {a1, TVGN_NEXT, a2},        {a2, TVGN_PARENT, a},
        {a, TVGN_PARENT, nullptr},     {b, TVGN_CHILD, nullptr},   {nullptr, TVGN_CARET, nullptr},
        // Collapsed: the children are not visible.
        {a, TVGN_NEXTVISIBLE, b},      {a1, TVGN_NEXTVISIBLE, nullptr},
    };
    // The steps only read the tree, so one failing step does not spoil the next; the code in the
    // message tells which one failed.
    for (const Step& s : steps)
        EXPECT_EQ(next(s.from, s.code), s.expected) << "code " << s.code;

    // With "a" open the visible order is a, a1, a2, b. The next visible item after "a2" is
    // therefore found by climbing to its parent's sibling, and the one before "b" by going down to
    // the last child of the open "a".
    ASSERT_TRUE(send(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(a)));
    EXPECT_EQ(next(a, TVGN_NEXTVISIBLE), a1);
    EXPECT_EQ(next(a2, TVGN_NEXTVISIBLE), b);
    EXPECT_EQ(next(b, TVGN_PREVIOUSVISIBLE), a2);
    EXPECT_EQ(next(nullptr, TVGN_LASTVISIBLE), b);
    ASSERT_TRUE(send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(a2)));
    EXPECT_EQ(next(nullptr, TVGN_CARET), a2);
    // The count takes in items at every level, so it is 4 here and not the 2 at the top.
    EXPECT_EQ(send(TVM_GETCOUNT), 4);
}

// --- Expansion ---

TEST_F(TreeViewTest, ExpandingAsksTheParentWhichMayInsertTheChildrenThen)
{
    // The 77 is the item's lParam, which the notice must carry back, and the final 1 is its
    // cChildren: the item claims to have children although none is inserted yet.
    HTREEITEM folder = insert("folder", TVI_ROOT, TVI_LAST, 77, 1);
    // The handler inserts into the tree while the expand message is still being handled, so the
    // control has to look at the children again after the parent has answered. "sub2" goes in last
    // and "sub1" then first, giving sub1, sub2. The test of the action keeps a collapse from
    // filling the folder, and returning 0 lets the expansion go on.
    log.answer = [&](NMHDR* h) -> LRESULT {
        if (h->code == TVN_ITEMEXPANDING && reinterpret_cast<NMTREEVIEW*>(h)->action == TVE_EXPAND) {
            insert("sub2", folder);
            insert("sub1", folder, TVI_FIRST);
        }
        return 0;
    };
    // Shows an expander before any child exists.
    EXPECT_TRUE(view()->model()->hasChildren(view()->model()->index(0, 0)));

    ASSERT_TRUE(send(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(folder)));
    EXPECT_EQ(childTexts(folder), (std::vector<std::string>{"sub1", "sub2"}));
    EXPECT_TRUE(state(folder) & TVIS_EXPANDED);
    EXPECT_TRUE(view()->isExpanded(view()->model()->index(0, 0)));
    auto expanding = log.withCode(TVN_ITEMEXPANDING);
    auto expanded = log.withCode(TVN_ITEMEXPANDED);
    ASSERT_EQ(expanding.size(), 1u);
    ASSERT_EQ(expanded.size(), 1u);
    EXPECT_EQ(expanding[0].action, TVE_EXPAND);
    EXPECT_EQ(expanding[0].newItem, folder);
    EXPECT_EQ(expanding[0].newParam, 77);
    // Comparing the whole log, not just the two codes, also proves that the inserts and the
    // question about the expander sent the parent nothing.
    EXPECT_EQ(log.codes(), (std::vector<UINT>{TVN_ITEMEXPANDING, TVN_ITEMEXPANDED}));
}

TEST_F(TreeViewTest, ParentCanRefuseAnExpansion)
{
    // The folder gets a real child, so that a refusal can only come from the parent's answer and
    // not from there being nothing to open.
    HTREEITEM folder = insert("folder", TVI_ROOT, TVI_LAST, 0, 1);
    insert("child", folder);
    // Nonzero in answer to TVN_ITEMEXPANDING is the veto. The control must then return FALSE,
    // leave the state bit alone and not send TVN_ITEMEXPANDED.
    log.answer = [](NMHDR* h) -> LRESULT { return h->code == TVN_ITEMEXPANDING ? TRUE : 0; };
    EXPECT_FALSE(send(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(folder)));
    EXPECT_FALSE(state(folder) & TVIS_EXPANDED);
    EXPECT_TRUE(log.withCode(TVN_ITEMEXPANDED).empty());
}

// With cChildren 1 or I_CHILDRENCALLBACK (the parent answers 1).
class TreeCollapseResetTest : public TreeViewTest, public ::testing::WithParamInterface<int> {};

// The first expansion fills the folder on demand. Collapsing with TVE_COLLAPSERESET must delete
// that child and clear both expansion bits, so that the second expansion asks the parent again and
// the folder is filled afresh instead of staying empty or getting a second "child".
TEST_P(TreeCollapseResetTest, RemovesTheChildrenAndAsksAgainNextTime)
{
    HTREEITEM folder = insert("folder", TVI_ROOT, TVI_LAST, 0, GetParam());
    int fills = 0;
    // One handler serves both parameters. TVN_GETDISPINFO matters to the I_CHILDRENCALLBACK case,
    // where the child count is not stored but asked for; each expansion adds one to the fill count
    // and inserts one child.
    log.answer = [&](NMHDR* h) -> LRESULT {
        if (h->code == TVN_GETDISPINFO)
            reinterpret_cast<NMTVDISPINFO*>(h)->item.cChildren = 1;
        if (h->code == TVN_ITEMEXPANDING && reinterpret_cast<NMTREEVIEW*>(h)->action == TVE_EXPAND) {
            ++fills;
            insert("child", folder, TVI_LAST, 5);
        }
        return 0;
    };
    send(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(folder));
    // The handle is read while the child still exists, to be compared later with the one in the
    // deletion notice.
    HTREEITEM child = next(folder, TVGN_CHILD);
    // Drops the notices of the first expansion, so that the deletions counted below belong to the
    // collapse alone.
    log.notices.clear();
    ASSERT_TRUE(send(TVM_EXPAND, TVE_COLLAPSE | TVE_COLLAPSERESET, reinterpret_cast<LPARAM>(folder)));
    EXPECT_EQ(next(folder, TVGN_CHILD), nullptr);
    // TVIS_EXPANDEDONCE has to go along with TVIS_EXPANDED: the folder is to be as if it had never
    // been opened.
    EXPECT_EQ(state(folder) & (TVIS_EXPANDED | TVIS_EXPANDEDONCE), 0u);
    auto deleted = log.withCode(TVN_DELETEITEM);
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].oldItem, child);
    EXPECT_EQ(deleted[0].oldParam, 5);

    send(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(folder));
    EXPECT_EQ(fills, 2);
    EXPECT_EQ(childTexts(folder), std::vector<std::string>{"child"});
}

// The generator turns the values into words because gtest names may not hold a minus sign, and
// I_CHILDRENCALLBACK is a negative number.
INSTANTIATE_TEST_SUITE_P(ChildCounts, TreeCollapseResetTest, ::testing::Values(1, I_CHILDRENCALLBACK),
                         [](const ::testing::TestParamInfo<int>& testCase) {
                             return std::string(testCase.param == 1 ? "One" : "Callback");
                         });

// Right on the selected item opens it, Right again steps into it, Left
// steps back out and Left again closes it.
TEST_F(TreeViewTest, KeyboardOpensClosesAndStepsThroughTheTree)
{
    HTREEITEM folder = insert("folder", TVI_ROOT, TVI_LAST, 0, 1);
    HTREEITEM child = insert("child", folder);
    // The selection is made by message and its notices are dropped, so that the TVN_SELCHANGED
    // counted below can come only from a key.
    send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(folder));
    log.notices.clear();

    key(Qt::Key_Right);
    EXPECT_TRUE(state(folder) & TVIS_EXPANDED);
    ASSERT_EQ(log.withCode(TVN_ITEMEXPANDING).size(), 1u);
    key(Qt::Key_Right);
    EXPECT_EQ(next(nullptr, TVGN_CARET), child);
    auto changed = log.withCode(TVN_SELCHANGED);
    // One change after two presses of Right shows that the first press opened the folder without
    // moving the selection.
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].action, TVC_BYKEYBOARD);
    key(Qt::Key_Left);
    EXPECT_EQ(next(nullptr, TVGN_CARET), folder);
    key(Qt::Key_Left);
    EXPECT_FALSE(state(folder) & TVIS_EXPANDED);
    // The folder is selected and closed at this point. The modifier marks the key as the plus of
    // the numeric keypad, which opens the selected item.
    key(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_TRUE(state(folder) & TVIS_EXPANDED);
}

TEST_F(TreeViewTest, ClickOnTheExpanderTogglesWithoutSelecting)
{
    // The selected item is a different one from the folder clicked, so that a selection wrongly
    // moved by the expander would show. The folder becomes row 1.
    HTREEITEM other = insert("other");
    HTREEITEM folder = insert("folder", TVI_ROOT, TVI_LAST, 0, 1);
    insert("child", folder);
    send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(other));
    // Lets pending work run first, so that the positions read from the view below are those of the
    // rows as shown.
    QApplication::processEvents();
    QPoint label = center(folder);
    TVHITTESTINFO hit{};
    QRect rect = view()->visualRect(view()->model()->index(1, 0));
    // In a QTreeView the expander is drawn in the indentation left of the item's rectangle. Half
    // an indentation to the left is its middle: with an indentation of 20 and a rectangle starting
    // at 20, x is 10.
    hit.pt = POINT{rect.left() - view()->indentation() / 2, rect.center().y()};
    ASSERT_EQ(reinterpret_cast<HTREEITEM>(send(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit))), folder);
    ASSERT_EQ(hit.flags, TVHT_ONITEMBUTTON);
    // The structure is used again: only the point is set, and the control overwrites the flags
    // left from the first question.
    hit.pt = POINT{label.x(), label.y()};
    send(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    EXPECT_EQ(hit.flags, TVHT_ONITEMLABEL);

    click(QPoint(rect.left() - view()->indentation() / 2, rect.center().y()));
    EXPECT_TRUE(state(folder) & TVIS_EXPANDED);
    EXPECT_EQ(next(nullptr, TVGN_CARET), other);
    EXPECT_EQ(log.withCode(TVN_ITEMEXPANDED).size(), 1u);
}

// A double click on the label toggles the item unless the parent answers
// NM_DBLCLK with nonzero.
TEST_F(TreeViewTest, DoubleClickTogglesUnlessTheParentTakesIt)
{
    HTREEITEM folder = insert("folder", TVI_ROOT, TVI_LAST, 0, 1);
    insert("child", folder);
    QApplication::processEvents();
    // Qt delivers a double click as press, release, double-click press, release. The second press
    // arrives as MouseButtonDblClick in place of an ordinary press, so the handler of that event
    // is what has to do the toggling.
    auto doubleClick = [&] {
        QPoint at = center(folder);
        click(at);
        mouse(QEvent::MouseButtonDblClick, at);
        mouse(QEvent::MouseButtonRelease, at);
    };
    doubleClick();
    EXPECT_EQ(log.withCode(NM_DBLCLK).size(), 1u);
    EXPECT_TRUE(state(folder) & TVIS_EXPANDED);
    doubleClick();
    EXPECT_FALSE(state(folder) & TVIS_EXPANDED);

    log.answer = [](NMHDR* h) -> LRESULT { return h->code == NM_DBLCLK ? TRUE : 0; };
    // The item is closed before this third double click, so a toggle that ignored the parent's
    // answer would leave it open.
    doubleClick();
    EXPECT_FALSE(state(folder) & TVIS_EXPANDED);
}

// Nothing is open at the start, and "c" lies two levels down. The notices must come for "a" before
// "b", since a parent that fills its items on demand has to open the outer one first.
TEST_F(TreeViewTest, EnsureVisibleOpensEveryClosedAncestorTopDown)
{
    HTREEITEM a = insert("a", TVI_ROOT, TVI_LAST, 1);
    HTREEITEM b = insert("b", a, TVI_LAST, 2);
    HTREEITEM c = insert("c", b, TVI_LAST, 3);
    ASSERT_TRUE(send(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(c)));
    auto expanding = log.withCode(TVN_ITEMEXPANDING);
    // Two and not three: the item to be shown is not itself opened, only its ancestors.
    ASSERT_EQ(expanding.size(), 2u);
    EXPECT_EQ(expanding[0].newItem, a);
    EXPECT_EQ(expanding[1].newItem, b);
    EXPECT_TRUE(state(a) & TVIS_EXPANDED);
    EXPECT_TRUE(state(b) & TVIS_EXPANDED);
    RECT r{};
    // TVM_GETITEMRECT takes its item handle from the first bytes of the very rectangle it then
    // fills. Copying the bytes avoids writing a handle through a RECT pointer cast to another
    // type.
    std::memcpy(&r, &c, sizeof(c));
    EXPECT_TRUE(send(TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&r)));
    // "c" is the third row of the opened tree, so its top must lie below 0; a rectangle left at
    // zero, or that of the first row, would fail.
    EXPECT_GT(r.top, 0);
}

// --- Selection ---

TEST_F(TreeViewTest, SelectItemReportsOldAndNewItemsWithTheirData)
{
    HTREEITEM a = insert("a", TVI_ROOT, TVI_LAST, 10);
    HTREEITEM b = insert("b", TVI_ROOT, TVI_LAST, 20);
    ASSERT_TRUE(send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(a)));
    // Selecting "a" sent notices of its own; without this the exact list compared below would hold
    // four codes instead of two.
    log.notices.clear();
    ASSERT_TRUE(send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(b)));
    EXPECT_EQ(log.codes(), (std::vector<UINT>{TVN_SELCHANGING, TVN_SELCHANGED}));
    // The check of the codes above does not stop the test when it fails, so at() is used, which
    // throws on an empty list where an index would read past its end.
    Notice n = log.withCode(TVN_SELCHANGED).at(0);
    // A selection made by message is reported as TVC_UNKNOWN; the mouse and keyboard tests expect
    // their own action codes.
    EXPECT_EQ(n.action, TVC_UNKNOWN);
    EXPECT_EQ(n.oldItem, a);
    EXPECT_EQ(n.oldParam, 10);
    EXPECT_EQ(n.newItem, b);
    EXPECT_EQ(n.newParam, 20);
    EXPECT_TRUE(state(b) & TVIS_SELECTED);
    EXPECT_FALSE(state(a) & TVIS_SELECTED);
    // The Qt view's own current index has to follow the control's caret, as the two are kept side
    // by side.
    EXPECT_EQ(view()->currentIndex().row(), 1);

    // Selecting the selected item again says nothing.
    log.notices.clear();
    EXPECT_TRUE(send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(b)));
    EXPECT_TRUE(log.notices.empty());
}

TEST_F(TreeViewTest, SelChangingVetoKeepsTheSelection)
{
    HTREEITEM a = insert("a");
    HTREEITEM b = insert("b");
    send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(a));
    log.notices.clear();
    log.answer = [](NMHDR* h) -> LRESULT { return h->code == TVN_SELCHANGING ? TRUE : 0; };
    // The message must report the veto as failure, not just skip the change.
    EXPECT_FALSE(send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(b)));
    EXPECT_EQ(next(nullptr, TVGN_CARET), a);

    // A vetoed click leaves the view on the old item too.
    QApplication::processEvents();
    // On a click the view tends to move its current index by itself, so a veto from the parent has
    // to be carried over to the view as well. Checking both the caret and row 0 catches the two
    // drifting apart.
    click(center(b));
    EXPECT_EQ(next(nullptr, TVGN_CARET), a);
    EXPECT_EQ(view()->currentIndex().row(), 0);
    EXPECT_TRUE(log.withCode(TVN_SELCHANGED).empty());
}

TEST_F(TreeViewTest, MouseClickSelectsAndReportsByMouse)
{
    HTREEITEM a = insert("a", TVI_ROOT, TVI_LAST, 10);
    HTREEITEM b = insert("b", TVI_ROOT, TVI_LAST, 20);
    send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(a));
    QApplication::processEvents();
    // Clearing as late as this leaves just the notices of the click, so the counts of one below
    // are exact.
    log.notices.clear();
    click(center(b));
    auto changed = log.withCode(TVN_SELCHANGED);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].action, TVC_BYMOUSE);
    EXPECT_EQ(changed[0].oldItem, a);
    EXPECT_EQ(changed[0].oldParam, 10);
    EXPECT_EQ(changed[0].newItem, b);
    EXPECT_EQ(changed[0].newParam, 20);
    EXPECT_EQ(next(nullptr, TVGN_CARET), b);
    EXPECT_EQ(log.withCode(NM_CLICK).size(), 1u);
}

// The right press captures the mouse and drop-highlights the item under
// it; NM_RCLICK and then WM_CONTEXTMENU come only when the button goes up,
// the highlight goes once they are answered, and the selection stays
// where it was.
TEST_F(TreeViewTest, RightClickTracksTheButtonThenTellsTheParent)
{
    HTREEITEM a = insert("a");
    HTREEITEM b = insert("b");
    send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(a));
    QApplication::processEvents();
    log.notices.clear();
    // Press and release are sent one at a time here, because the test is about what holds between
    // them: capture and highlight are on, and the parent has been told nothing yet.
    mouse(QEvent::MouseButtonPress, center(b), Qt::RightButton);
    EXPECT_EQ(GetCapture(), tree);
    EXPECT_EQ(next(nullptr, TVGN_DROPHILITE), b);
    // The second argument limits the answer to the given bits, which allows an exact comparison.
    EXPECT_EQ(state(b, TVIS_DROPHILITED), TVIS_DROPHILITED);
    EXPECT_TRUE(log.withCode(NM_RCLICK).empty());
    EXPECT_TRUE(log.contextMenus.empty());

    // The parent finds the clicked item as the drop target while told.
    HTREEITEM dropDuringClick = nullptr;
    // The handler asks the tree while NM_RCLICK is still being sent. This fixes the order on
    // release: send the notice first, clear the highlight afterwards. The other way round,
    // dropDuringClick would stay null.
    log.answer = [&](NMHDR* h) -> LRESULT {
        if (h->code == NM_RCLICK)
            dropDuringClick = next(nullptr, TVGN_DROPHILITE);
        return 0;
    };
    QPoint at = center(b);
    mouse(QEvent::MouseButtonRelease, at, Qt::RightButton);
    EXPECT_EQ(dropDuringClick, b);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(state(b, TVIS_DROPHILITED), 0u);
    EXPECT_EQ(next(nullptr, TVGN_DROPHILITE), nullptr);
    EXPECT_EQ(log.withCode(NM_RCLICK).size(), 1u);
    ASSERT_EQ(log.contextMenus.size(), 1u);
    // The context menu position is in screen coordinates, while the mouse events use those of the
    // viewport, hence the mapping.
    QPoint screen = view()->viewport()->mapToGlobal(at);
    EXPECT_EQ(log.contextMenus[0].x, screen.x());
    EXPECT_EQ(log.contextMenus[0].y, screen.y());
    EXPECT_EQ(next(nullptr, TVGN_CARET), a);
    // Not even the asking notice may come: a right click never tries to move the selection, so no
    // veto is involved.
    EXPECT_TRUE(log.withCode(TVN_SELCHANGING).empty());

    // An NM_RCLICK answered nonzero means the parent handled it.
    log.answer = [](NMHDR* h) -> LRESULT { return h->code == NM_RCLICK ? TRUE : 0; };
    click(center(b), Qt::RightButton);
    // The log was not cleared, so the counts run on from the first click: the second NM_RCLICK has
    // arrived, but the number of context menus stays at 1.
    EXPECT_EQ(log.withCode(NM_RCLICK).size(), 2u);
    EXPECT_EQ(log.contextMenus.size(), 1u);
}

TEST_F(TreeViewTest, RightDragBeginsARightDragInsteadOfAClick)
{
    insert("a");
    HTREEITEM b = insert("b", TVI_ROOT, TVI_LAST, 22);
    QApplication::processEvents();
    QPoint at = center(b);
    mouse(QEvent::MouseButtonPress, at, Qt::RightButton);
    // A move of one pixel each way is ordinary jitter and must not start a drag; the press stays a
    // possible click.
    mouse(QEvent::MouseMove, at + QPoint(1, 1), Qt::RightButton);
    EXPECT_TRUE(log.withCode(TVN_BEGINRDRAG).empty()) << "within the drag distance";
    // Four pixels past the system's drag width is beyond the limit whichever way the edge itself
    // is treated.
    mouse(QEvent::MouseMove, at + QPoint(GetSystemMetrics(SM_CXDRAG) + 4, 0), Qt::RightButton);
    auto drags = log.withCode(TVN_BEGINRDRAG);
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].newItem, b);
    EXPECT_EQ(drags[0].newParam, 22);
    // Starting the drag ends the tracking of the button: capture and highlight are given up before
    // the release. That release then must produce neither NM_RCLICK nor a context menu.
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(state(b, TVIS_DROPHILITED), 0u);
    mouse(QEvent::MouseButtonRelease, at, Qt::RightButton);
    EXPECT_TRUE(log.withCode(NM_RCLICK).empty());
    EXPECT_TRUE(log.contextMenus.empty());
}

// A left drag from an item is the parent's (TVN_BEGINDRAG): the selection
// does not follow the mouse, no NM_CLICK comes, and a later click selects
// as ever. (The press itself selected the item, as the view does.)
TEST_F(TreeViewTest, LeftDragBeginsADragAndLeavesTheSelection)
{
    HTREEITEM a = insert("a");
    HTREEITEM b = insert("b", TVI_ROOT, TVI_LAST, 33);
    HTREEITEM c = insert("c");
    send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(a));
    QApplication::processEvents();
    log.notices.clear();
    QPoint from = center(b);
    mouse(QEvent::MouseButtonPress, from);
    mouse(QEvent::MouseMove, from + QPoint(1, 0));
    EXPECT_TRUE(log.withCode(TVN_BEGINDRAG).empty()) << "within the drag distance";
    // This one move both passes the drag distance and ends over another item, so the notice has to
    // name the item pressed, "b", and not the one under the mouse.
    mouse(QEvent::MouseMove, center(c));
    auto drags = log.withCode(TVN_BEGINDRAG);
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].newItem, b);
    EXPECT_EQ(drags[0].newParam, 33);
    // Further moves with the button down belong to the same drag and must not send TVN_BEGINDRAG
    // again.
    mouse(QEvent::MouseMove, center(c) + QPoint(0, 3));
    mouse(QEvent::MouseButtonRelease, center(c));
    EXPECT_EQ(log.withCode(TVN_BEGINDRAG).size(), 1u);
    EXPECT_TRUE(log.withCode(NM_CLICK).empty());
    // The caret is on "b" from the press. Were the view still following the mouse it would be on
    // "c", and a second TVN_SELCHANGED would have come.
    EXPECT_EQ(next(nullptr, TVGN_CARET), b);
    EXPECT_EQ(log.withCode(TVN_SELCHANGED).size(), 1u);

    click(center(c));
    EXPECT_EQ(next(nullptr, TVGN_CARET), c);
    // Still one NM_CLICK in a log not cleared since the drag: it is from this click, and it shows
    // that the control no longer thinks a drag is going on.
    EXPECT_EQ(log.withCode(NM_CLICK).size(), 1u);

    // TVS_DISABLEDRAGDROP: no drag.
    SetWindowLong(tree, GWL_STYLE, GetWindowLong(tree, GWL_STYLE) | LONG(TVS_DISABLEDRAGDROP));
    mouse(QEvent::MouseButtonPress, center(b));
    mouse(QEvent::MouseMove, center(a));
    mouse(QEvent::MouseButtonRelease, center(a));
    // The count remains that of the first drag, so the same gesture under TVS_DISABLEDRAGDROP
    // added nothing.
    EXPECT_EQ(log.withCode(TVN_BEGINDRAG).size(), 1u);
}

// TVM_SELECTITEM with TVGN_DROPHILITE marks a drop target, drawn as the
// selection, without moving the caret or telling the parent.
TEST_F(TreeViewTest, DropHighlightIsDrawnAsTheSelectionWithoutMovingTheCaret)
{
    HTREEITEM a = insert("a");
    HTREEITEM b = insert("b");
    // With nothing selected too.
    send(TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(a));
    // The drawn selection is checked after the event loop has run, so the highlight need not reach
    // the view within the message itself.
    QApplication::processEvents();
    EXPECT_TRUE(view()->selectionModel()->isSelected(view()->model()->index(0, 0)));

    send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(a));
    log.notices.clear();
    EXPECT_TRUE(send(TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(b)));
    EXPECT_EQ(next(nullptr, TVGN_DROPHILITE), b);
    EXPECT_EQ(next(nullptr, TVGN_CARET), a);
    // The mask asks for both bits and just one may come back: the drop target looks selected but
    // does not have TVIS_SELECTED.
    EXPECT_EQ(state(b, TVIS_DROPHILITED | TVIS_SELECTED), TVIS_DROPHILITED);
    EXPECT_TRUE(log.notices.empty());
    QApplication::processEvents();
    // The Qt selection model stands for what is drawn, not for the caret. While a drop target is
    // set the two differ: "b" is drawn as selected and "a" keeps the caret.
    QItemSelectionModel* selection = view()->selectionModel();
    EXPECT_TRUE(selection->isSelected(view()->model()->index(1, 0)));
    EXPECT_FALSE(selection->isSelected(view()->model()->index(0, 0)));
    // ... in the highlight even while the tree lacks the focus.
    SetFocus(parent);
    QImage image = view()->viewport()->grab().toImage();
    QRect row = view()->visualRect(view()->model()->index(1, 0));
    // The pixel is taken 2 in from the right end of the row, away from the label. It must have the
    // highlight of the active palette group, although a view without the focus would normally use
    // the inactive one.
    EXPECT_EQ(image.pixelColor(row.right() - 2, row.center().y()),
              view()->palette().color(QPalette::Active, QPalette::Highlight));

    // A null item ends the highlight, and the drawn selection goes back to the caret item "a"
    // without a new selection message.
    send(TVM_SELECTITEM, TVGN_DROPHILITE, 0);
    EXPECT_EQ(next(nullptr, TVGN_DROPHILITE), nullptr);
    EXPECT_EQ(state(b, TVIS_DROPHILITED), 0u);
    EXPECT_TRUE(selection->isSelected(view()->model()->index(0, 0)));
}

// TVS_SINGLEEXPAND: "A" (with "a1" under it) is open and selected;
// selecting another item (a click, TVM_SELECTITEM, a key) sends
// TVN_SINGLEEXPAND, opens that item and closes the branch it left, as the
// parent's answer, Ctrl and TVSI_NOSINGLEEXPAND allow.
enum class SelectBy { Click, Message, MessageNoExpand, DownKey };

// One way of moving the selection off the open item "A", with the parent's answer, and what must
// be open afterwards.
struct SingleExpandCase {
    const char* name;
    const char* target;  // "B" or "a1"
    SelectBy by;
    // Returned for TVN_SINGLEEXPAND alone; every other notice is answered with 0.
    LRESULT answer;
    Qt::KeyboardModifiers modifiers;
    // Whether "A", the item left, is still open at the end. It stays open for TVNRET_SKIPOLD, with
    // Ctrl, without single expansion, and when the target lies inside it.
    bool aOpen;
    bool targetOpen;
};

void PrintTo(const SingleExpandCase& c, std::ostream* os) { *os << c.name; }

class TreeSingleExpandTest : public TreeViewTest, public ::testing::WithParamInterface<SingleExpandCase> {};

// Builds A with a1 and a1x below it, and B with b1, so that both possible targets have a child and
// can really open. "A" is opened and selected before the log is cleared and the answer installed,
// so the setup neither counts nor is steered by the case.
TEST_P(TreeSingleExpandTest, ClickOpensTheItemAndClosesTheBranchLeft)
{
    const SingleExpandCase& c = GetParam();
    createTree(kFolderTreeStyle | TVS_SINGLEEXPAND);
    HTREEITEM itemA = insert("A");
    HTREEITEM a1 = insert("a1", itemA);
    insert("a1x", a1);
    HTREEITEM itemB = insert("B");
    insert("b1", itemB);
    send(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(itemA));
    send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(itemA));
    QApplication::processEvents();
    log.notices.clear();
    log.answer = [&c](NMHDR* h) -> LRESULT { return h->code == TVN_SINGLEEXPAND ? c.answer : 0; };
    // Converted to std::string because comparing the two character pointers directly would compare
    // addresses, not text.
    HTREEITEM target = std::string(c.target) == "B" ? itemB : a1;
    switch (c.by) {
    case SelectBy::Click: click(center(target), Qt::LeftButton, c.modifiers); break;
    case SelectBy::Message: send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(target)); break;
    case SelectBy::MessageNoExpand:
        send(TVM_SELECTITEM, TVGN_CARET | TVSI_NOSINGLEEXPAND, reinterpret_cast<LPARAM>(target));
        break;
    // Down goes to the next visible row. With "A" open that is "a1", so a case that uses this key
    // has to name "a1" as its target.
    case SelectBy::DownKey: key(Qt::Key_Down); break;
    }
    EXPECT_EQ(next(nullptr, TVGN_CARET), target);
    auto single = log.withCode(TVN_SINGLEEXPAND);
    // With TVSI_NOSINGLEEXPAND the selection moves but nothing else may happen: no notice, the old
    // branch open, the target closed. The return skips the checks that need a notice.
    if (c.by == SelectBy::MessageNoExpand) {
        EXPECT_TRUE(single.empty());
        EXPECT_TRUE(state(itemA, TVIS_EXPANDED));
        EXPECT_FALSE(state(target, TVIS_EXPANDED));
        return;
    }
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].oldItem, itemA);
    EXPECT_EQ(single[0].newItem, target);
    EXPECT_EQ(state(itemA, TVIS_EXPANDED) != 0, c.aOpen);
    EXPECT_EQ(state(target, TVIS_EXPANDED) != 0, c.targetOpen);
}

// The answers work on the two halves separately: TVNRET_SKIPOLD keeps "A" open while "B" still
// opens, and TVNRET_SKIPNEW leaves "B" closed while "A" still closes. For the target "a1" the
// default answer must not close "A", since that would hide the item just selected.
INSTANTIATE_TEST_SUITE_P(
    Cases, TreeSingleExpandTest,
    ::testing::Values(
        SingleExpandCase{"Default", "B", SelectBy::Click, TVNRET_DEFAULT, Qt::NoModifier, false, true},
        SingleExpandCase{"SkipOld", "B", SelectBy::Click, TVNRET_SKIPOLD, Qt::NoModifier, true, true},
        SingleExpandCase{"SkipNew", "B", SelectBy::Click, TVNRET_SKIPNEW, Qt::NoModifier, false, false},
        SingleExpandCase{"CtrlKeepsTheOld", "B", SelectBy::Click, TVNRET_DEFAULT, Qt::ControlModifier, true, true},
        SingleExpandCase{"IntoTheOpenBranch", "a1", SelectBy::Click, TVNRET_DEFAULT, Qt::NoModifier, true, true},
        SingleExpandCase{"ByMessage", "B", SelectBy::Message, TVNRET_DEFAULT, Qt::NoModifier, false, true},
        SingleExpandCase{"ByMessageWithout", "B", SelectBy::MessageNoExpand, TVNRET_DEFAULT, Qt::NoModifier, true,
                         false},
        SingleExpandCase{"ByKey", "a1", SelectBy::DownKey, TVNRET_DEFAULT, Qt::NoModifier, true, true}),
    [](const ::testing::TestParamInfo<SingleExpandCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(TreeViewTest, SingleExpandOpensTheSelectedItemWhenClickedAgain)
{
    createTree(kFolderTreeStyle | TVS_SINGLEEXPAND);
    HTREEITEM itemA = insert("A");
    insert("a1", itemA);
    send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(itemA));
    QApplication::processEvents();
    click(center(itemA));
    EXPECT_EQ(state(itemA, TVIS_EXPANDED), TVIS_EXPANDED);
    // The count covers the selection by message and the click after it. Together they send one
    // notice, and the item must end up open rather than be toggled shut.
    EXPECT_EQ(log.withCode(TVN_SINGLEEXPAND).size(), 1u);

    // Without the style a click only selects.
    createTree(kFolderTreeStyle);
    HTREEITEM itemC = insert("C");
    insert("c1", itemC);
    QApplication::processEvents();
    click(center(itemC));
    EXPECT_EQ(next(nullptr, TVGN_CARET), itemC);
    EXPECT_EQ(state(itemC, TVIS_EXPANDED), 0u);
}

// --- Deletion ---

TEST_F(TreeViewTest, DeletingASubtreeReportsEachItemChildrenFirst)
{
    // The lParam values spell out the position, 111 being the first child of 11, which is the
    // first child of 1, so a wrong order can be read off the failure message.
    HTREEITEM a = insert("a", TVI_ROOT, TVI_LAST, 1);
    HTREEITEM a1 = insert("a1", a, TVI_LAST, 11);
    HTREEITEM a1x = insert("a1x", a1, TVI_LAST, 111);
    HTREEITEM a2 = insert("a2", a, TVI_LAST, 12);
    HTREEITEM b = insert("b", TVI_ROOT, TVI_LAST, 2);
    ASSERT_TRUE(send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(a)));
    auto deleted = log.withCode(TVN_DELETEITEM);
    ASSERT_EQ(deleted.size(), 4u);
    // Each item comes after all of its own children, and siblings keep their order. A parent that
    // frees data on TVN_DELETEITEM thus still has the data of the item above while it handles a
    // child.
    const HTREEITEM order[] = {a1x, a1, a2, a};
    const LPARAM params[] = {111, 11, 12, 1};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(deleted[i].oldItem, order[i]) << i;
        EXPECT_EQ(deleted[i].oldParam, params[i]) << i;
    }
    EXPECT_EQ(send(TVM_GETCOUNT), 1);
    EXPECT_EQ(next(nullptr, TVGN_ROOT), b);
}

TEST_F(TreeViewTest, StaleHandlesAreRejectedAfterDelete)
{
    HTREEITEM a = insert("a");
    // The child is never deleted by name; it goes with "a", so its handle must become stale as
    // well.
    HTREEITEM child = insert("child", a);
    send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(a));
    // New items may take the old slots; the old handles still fail.
    insert("new1");
    insert("new2");
    // Each message that takes an item is tried with both handles. A handle that merely pointed at
    // a reused slot would reach "new1" or "new2" here and succeed.
    for (HTREEITEM stale : {a, child}) {
        char buffer[16];
        TVITEM it{};
        it.mask = TVIF_TEXT;
        it.hItem = stale;
        it.pszText = buffer;
        it.cchTextMax = 16;
        EXPECT_FALSE(send(TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&it)));
        EXPECT_FALSE(send(TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&it)));
        EXPECT_FALSE(send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(stale)));
        EXPECT_FALSE(send(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(stale)));
        EXPECT_FALSE(send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(stale)));
        EXPECT_EQ(next(stale, TVGN_NEXT), nullptr);
    }
    // Both new items are still there, so none of the refused messages, the delete above all, hit
    // one of them.
    EXPECT_EQ(send(TVM_GETCOUNT), 2);
}

TEST_F(TreeViewTest, DeletingTheSelectedItemMovesTheSelection)
{
    HTREEITEM a = insert("a");
    HTREEITEM b = insert("b", TVI_ROOT, TVI_LAST, 2);
    HTREEITEM c = insert("c", TVI_ROOT, TVI_LAST, 3);
    send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(b));
    log.notices.clear();
    send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(b));
    // The selection moves while the item still exists, then it goes.
    EXPECT_EQ(log.codes(), (std::vector<UINT>{TVN_SELCHANGING, TVN_SELCHANGED, TVN_DELETEITEM}));
    Notice n = log.withCode(TVN_SELCHANGED).at(0);
    EXPECT_EQ(n.oldItem, b);
    EXPECT_EQ(n.oldParam, 2);
    // The selection goes to the next sibling, "c", when there is one. Deleting "c", the last,
    // sends it back to "a", and deleting "a" leaves nothing selected.
    EXPECT_EQ(n.newItem, c);
    EXPECT_EQ(next(nullptr, TVGN_CARET), c);

    send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(c));
    EXPECT_EQ(next(nullptr, TVGN_CARET), a);
    send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(a));
    EXPECT_EQ(next(nullptr, TVGN_CARET), nullptr);
}

TEST_F(TreeViewTest, DeleteAllAndDestroyReportEveryItem)
{
    HTREEITEM a = insert("a", TVI_ROOT, TVI_LAST, 1);
    insert("a1", a, TVI_LAST, 2);
    insert("b", TVI_ROOT, TVI_LAST, 3);
    send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(a));
    // TVI_ROOT in place of an item stands for the whole tree. Each of the three items still gets
    // its own notice, the nested one included.
    ASSERT_TRUE(send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)));
    EXPECT_EQ(log.withCode(TVN_DELETEITEM).size(), 3u);
    EXPECT_EQ(send(TVM_GETCOUNT), 0);
    EXPECT_EQ(next(nullptr, TVGN_CARET), nullptr);

    // The same control is filled again, which also shows that it is usable after being emptied.
    a = insert("a", TVI_ROOT, TVI_LAST, 1);
    insert("a1", a, TVI_LAST, 2);
    insert("b", TVI_ROOT, TVI_LAST, 3);
    send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(a));
    log.notices.clear();
    DestroyWindow(tree);
    auto deleted = log.withCode(TVN_DELETEITEM);
    std::vector<LPARAM> params;
    for (const Notice& n : deleted)
        params.push_back(n.oldParam);
    // The order is again children first: a1 with 2, then a with 1, then b with 3. Destroying the
    // window has to report the items just as a delete does, since this is the parent's last chance
    // to free what it hung on them.
    EXPECT_EQ(params, (std::vector<LPARAM>{2, 1, 3}));
    // No selection changes while the window goes away.
    EXPECT_TRUE(log.withCode(TVN_SELCHANGED).empty());
}

// --- Images ---

TEST_F(TreeViewTest, ImageListIsBorrowedAndSurvivesTheControl)
{
    HIMAGELIST first = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 2);
    HIMAGELIST second = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 2);
    // The message returns the list that was set before: none at first, then the first list when
    // the second replaces it. The caller needs that to destroy the old one.
    EXPECT_EQ(send(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(first)), 0);
    EXPECT_EQ(send(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(second)),
              reinterpret_cast<LRESULT>(first));
    EXPECT_EQ(send(TVM_GETIMAGELIST, TVSIL_NORMAL), reinterpret_cast<LRESULT>(second));
    DestroyWindow(tree);
    // Qt objects released with deleteLater are destroyed only when this event is handled. Sending
    // it now makes their destructors run before the checks, so a list wrongly destroyed by one of
    // them would be noticed.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(win::isImageList(first));
    EXPECT_TRUE(win::isImageList(second));
    EXPECT_TRUE(ImageList_Destroy(first));
    EXPECT_TRUE(ImageList_Destroy(second));
}

// The picture follows the selection: image 0 exists in the list, the
// selected image 5 does not, so only the unselected item shows one.
TEST_F(TreeViewTest, SelectedItemShowsItsSelectedImage)
{
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR24, 1, 1);
    // Gives the list one image without drawing any, which is enough to make index 0 valid and
    // index 5 not.
    ASSERT_TRUE(ImageList_SetImageCount(list, 1));
    send(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(list));
    TVINSERTSTRUCT is{};
    is.hParent = TVI_ROOT;
    is.hInsertAfter = TVI_LAST;
    is.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    is.item.pszText = const_cast<char*>("x");
    is.item.iImage = 0;
    is.item.iSelectedImage = 5;
    auto item = reinterpret_cast<HTREEITEM>(send(TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&is)));
    QModelIndex at = view()->model()->index(0, 0);
    EXPECT_TRUE(at.data(Qt::DecorationRole).isValid());
    send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    // The same model index is read again, as selecting adds and removes no rows. The picture has
    // to vanish rather than fall back to image 0.
    EXPECT_FALSE(at.data(Qt::DecorationRole).isValid());
    DestroyWindow(tree);
    ImageList_Destroy(list);
}

// --- Items ---

TEST_F(TreeViewTest, SetItemAndGetItemRoundTrip)
{
    HTREEITEM a = insert("a");
    char newText[] = "renamed";
    TVITEM set{};
    set.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_STATE;
    set.hItem = a;
    set.pszText = newText;
    set.lParam = 99;
    set.iImage = 3;
    set.state = TVIS_BOLD;
    // The mask names the bits of the state that the message may change, so the other state bits of
    // the item stay as they are.
    set.stateMask = TVIS_BOLD;
    ASSERT_TRUE(send(TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&set)));
    // Too small on purpose: four bytes leave room for three characters and the terminating zero,
    // so "renamed" comes back as "ren".
    char buffer[4];
    TVITEM get{};
    get.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_STATE;
    get.hItem = a;
    get.pszText = buffer;
    get.cchTextMax = int(sizeof(buffer));
    ASSERT_TRUE(send(TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&get)));
    EXPECT_STREQ(buffer, "ren");  // cut to the buffer
    EXPECT_EQ(get.lParam, 99);
    EXPECT_EQ(get.iImage, 3);
    // The stateMask of the reading structure was left at 0, so TVM_GETITEM must return the state
    // without being limited by it.
    EXPECT_TRUE(get.state & TVIS_BOLD);
}

TEST_F(TreeViewTest, CallbackTextsAskTheParent)
{
    TVINSERTSTRUCT is{};
    is.hParent = TVI_ROOT;
    is.hInsertAfter = TVI_LAST;
    is.item.mask = TVIF_TEXT | TVIF_PARAM;
    // LPSTR_TEXTCALLBACK is a marker value and not a pointer to text. The control must recognise
    // it and never read through it.
    is.item.pszText = LPSTR_TEXTCALLBACK;
    is.item.lParam = 42;
    auto item = reinterpret_cast<HTREEITEM>(send(TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&is)));
    // The answer is written into the buffer that comes with the notice, within its cchTextMax. The
    // lParam of 42 is copied into the text, which proves that the notice carries the item's own
    // data.
    log.answer = [](NMHDR* h) -> LRESULT {
        if (h->code == TVN_GETDISPINFO) {
            auto* info = reinterpret_cast<NMTVDISPINFO*>(h);
            if (info->item.mask & TVIF_TEXT)
                std::snprintf(info->item.pszText, std::size_t(info->item.cchTextMax), "item %ld",
                              long(info->item.lParam));
        }
        return 0;
    };
    // Once through the message and once through the model that feeds the view: both ways have to
    // ask the parent.
    EXPECT_EQ(text(item), "item 42");
    EXPECT_EQ(view()->model()->index(0, 0).data().toString(), "item 42");
}

// I_IMAGECALLBACK and I_CHILDRENCALLBACK fields are asked of the parent,
// one field per question, for TVM_GETITEM and for the picture; with
// TVIF_DI_SETITEM the item keeps the answer.
TEST_F(TreeViewTest, CallbackImagesAndChildrenAskTheParent)
{
    // Room for eight images, all filled below, so that the answers 4 and 6 given by the parent are
    // valid indexes.
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32, 8, 0);
    for (int i = 0; i < 8; ++i)
        ImageList_AddIcon(images, LoadIcon(nullptr, IDI_APPLICATION));
    send(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
    TVINSERTSTRUCT is{};
    is.hParent = TVI_ROOT;
    is.hInsertAfter = TVI_LAST;
    is.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_PARAM;
    is.item.pszText = const_cast<char*>("item");
    is.item.iImage = I_IMAGECALLBACK;
    is.item.iSelectedImage = I_IMAGECALLBACK;
    is.item.cChildren = I_CHILDRENCALLBACK;
    is.item.lParam = 7;
    auto item = reinterpret_cast<HTREEITEM>(send(TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&is)));
    // The masks of the questions in the order they come, taken before the handler adds anything to
    // them. The variable after it is added to each answer and lets the test switch on
    // TVIF_DI_SETITEM without a new handler.
    std::vector<UINT> asked;
    UINT keep = 0;
    log.answer = [&](NMHDR* h) -> LRESULT {
        if (h->code != TVN_GETDISPINFO)
            return 0;
        auto& info = reinterpret_cast<NMTVDISPINFO*>(h)->item;
        asked.push_back(info.mask);
        EXPECT_EQ(info.lParam, 7);
        // All three fields are filled whatever was asked. The control has to take just the field
        // named in its own question.
        info.iImage = 4;
        info.iSelectedImage = 6;
        info.cChildren = 1;
        info.mask |= keep;
        return 0;
    };
    auto get = [&](UINT mask) {
        TVITEM it{};
        it.mask = mask;
        it.hItem = item;
        // -99 is neither an answer of the parent nor a callback marker, so a field that still
        // holds it was not touched by the control.
        it.iImage = it.iSelectedImage = it.cChildren = -99;
        EXPECT_TRUE(send(TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&it)));
        return it;
    };
    EXPECT_EQ(get(TVIF_IMAGE).iImage, 4);
    EXPECT_EQ(get(TVIF_SELECTEDIMAGE).iSelectedImage, 6);
    EXPECT_EQ(get(TVIF_CHILDREN).cChildren, 1);
    EXPECT_EQ(asked, (std::vector<UINT>{TVIF_IMAGE, TVIF_SELECTEDIMAGE, TVIF_CHILDREN}));

    // Only the fields the mask names are filled, and nothing else is asked.
    asked.clear();
    TVITEM param = get(TVIF_PARAM);
    EXPECT_EQ(param.lParam, 7);
    EXPECT_EQ(param.iImage, -99);
    EXPECT_EQ(param.cChildren, -99);
    EXPECT_TRUE(asked.empty());

    // The picture comes from the answer too.
    QApplication::processEvents();
    // Cleared after the pending events, because painting may have asked for pictures by itself.
    asked.clear();
    EXPECT_FALSE(view()->model()->index(0, 0).data(Qt::DecorationRole).isNull());
    // Looks for the image question among all that were asked instead of comparing the list, as the
    // view may ask for other fields too.
    EXPECT_NE(std::find(asked.begin(), asked.end(), TVIF_IMAGE), asked.end());

    // One question with this flag set makes the item store the 4. The handler is then removed, so
    // the 4 read afterwards can only come from the item, and the empty list confirms that nobody
    // was asked.
    keep = TVIF_DI_SETITEM;
    get(TVIF_IMAGE);
    keep = 0;
    asked.clear();
    log.answer = nullptr;
    EXPECT_EQ(get(TVIF_IMAGE).iImage, 4) << "the item kept the answer";
    EXPECT_TRUE(asked.empty());
    // The control is still alive and only borrows the list, so the list is taken away from it
    // before being destroyed.
    send(TVM_SETIMAGELIST, TVSIL_NORMAL, 0);
    ImageList_Destroy(images);
}

// --- Check boxes, state images and overlays ---

// TVS_CHECKBOXES given after creation makes the check-box state list
// (blank, unchecked, checked); every item starts unchecked, and a click on
// the box (after NM_CLICK, unless answered nonzero) or Space turns it
// without selecting.
TEST_F(TreeViewTest, CheckBoxesSetAfterCreationWork)
{
    // Inserted before the style is set, to show that existing items are given the unchecked state
    // along with later ones.
    HTREEITEM before = insert("before");
    EXPECT_EQ(send(TVM_GETIMAGELIST, TVSIL_STATE), 0);
    SetWindowLong(tree, GWL_STYLE, GetWindowLong(tree, GWL_STYLE) | LONG(TVS_CHECKBOXES));
    auto states = reinterpret_cast<HIMAGELIST>(send(TVM_GETIMAGELIST, TVSIL_STATE));
    ASSERT_NE(states, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(states), 3);
    HTREEITEM after = insert("after");
    EXPECT_EQ(state(before, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
    EXPECT_EQ(state(after, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
    send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(after));
    QApplication::processEvents();
    log.notices.clear();

    QRect row = view()->visualRect(view()->model()->index(0, 0));
    // The state image starts at the left edge of the item's rectangle and is 16 wide, so 6 pixels
    // in is well inside the box.
    QPoint box(row.left() + 6, row.center().y());
    TVHITTESTINFO hit{};
    // The rectangle is in viewport coordinates, but TVM_HITTEST takes those of the control's
    // client area, so the point is mapped first.
    QPoint client = view()->viewport()->mapTo(view(), box);
    hit.pt = POINT{client.x(), client.y()};
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(send(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit))), before);
    EXPECT_EQ(hit.flags, TVHT_ONITEMSTATEICON);

    // Cuts out just the box, 16 pixels from the row's left edge. The label and the rest of the row
    // then cannot cause the difference checked after the click.
    QImage unchecked = view()->viewport()->grab().toImage().copy(row.left(), row.top(), 16, row.height());
    click(box);
    EXPECT_EQ(state(before, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    EXPECT_EQ(log.withCode(NM_CLICK).size(), 1u);
    EXPECT_EQ(next(nullptr, TVGN_CARET), after) << "a click on the box does not select";
    QApplication::processEvents();
    QImage checked = view()->viewport()->grab().toImage().copy(row.left(), row.top(), 16, row.height());
    EXPECT_NE(unchecked, checked) << "the box is drawn in its state";

    // The box is checked at this point, index 2. With the click taken by the parent it must stay
    // so; the next click, with no handler, turns it back to 1.
    log.answer = [](NMHDR* h) -> LRESULT { return h->code == NM_CLICK ? TRUE : 0; };
    click(box);
    EXPECT_EQ(state(before, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2)) << "the parent took the click";
    log.answer = nullptr;
    click(box);
    EXPECT_EQ(state(before, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));

    // Space works on the selected item, which is still "after", and not on "before", whose box was
    // clicked last.
    key(Qt::Key_Space);
    EXPECT_EQ(state(after, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));

    // The control leaves its state list to the caller to destroy.
    DestroyWindow(tree);
    tree = nullptr;
    EXPECT_TRUE(win::isImageList(states));
    ImageList_Destroy(states);
}

// Paints the given part of a 16 by 16 image and leaves the rest transparent. The bottom and right
// of a QRect are the last pixels inside it, hence the "<=" in the loops: QRect(0, 10, 6, 6) fills
// x 0 to 5 and y 10 to 15. The part must lie within the image.
QImage filledSquare(QColor colour, QRect part = QRect(0, 0, 16, 16))
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            image.setPixelColor(x, y, colour);
    return image;
}

// ImageList_AddIcon copies the picture into the list, so the icon made for it can be destroyed at
// once.
void addImage(HIMAGELIST list, const QImage& image)
{
    HICON icon = win::createIconFromImage(image);
    ImageList_AddIcon(list, icon);
    DestroyIcon(icon);
}

// An item's overlay bits draw the list's overlay image over its image, and
// a state list's image comes before it.
TEST_F(TreeViewTest, OverlaysAndStateImagesAreDrawn)
{
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32, 2, 0);
    addImage(images, filledSquare(QColor(0, 0, 255)));
    addImage(images, filledSquare(QColor(255, 0, 0), QRect(0, 10, 6, 6)));
    // Makes image 1, the red corner, overlay number 1. Overlay numbers start at 1, since 0 in an
    // item's overlay bits means none.
    ASSERT_TRUE(ImageList_SetOverlayImage(images, 1, 1));
    send(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
    HTREEITEM plain = insert("plain");
    HTREEITEM marked = insert("marked");
    TVITEM it{};
    it.mask = TVIF_STATE;
    it.hItem = marked;
    it.state = INDEXTOOVERLAYMASK(1);
    it.stateMask = TVIS_OVERLAYMASK;
    send(TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&it));
    QApplication::processEvents();
    // The colours at the icon's lower left corner and at its upper right
    // part; the icon begins where the row's middle line turns from the
    // background.
    auto iconAt = [this](int row) {
        QRect r = view()->visualRect(view()->model()->index(row, 0));
        QImage shot = view()->viewport()->grab().toImage();
        // The image is centred in the row: with a row 20 high it starts 2 pixels below the row's
        // top.
        int top = r.top() + (r.height() - 16) / 2;
        QColor background = shot.pixelColor(r.left(), r.center().y());
        int left = r.left();
        // The scan runs 3 pixels below the image's top, where the overlay is transparent, so both
        // rows are measured by the blue image. The limit on the right ends the loop if no image
        // was drawn.
        while (left < r.right() && shot.pixelColor(left, top + 3) == background)
            ++left;
        // Relative to the image, the first point (2, 13) lies in the overlay's corner and the
        // second (12, 3) outside it. One shows that the overlay is on top, the other that the
        // image below is not covered.
        return std::pair{shot.pixelColor(left + 2, top + 13), shot.pixelColor(left + 12, top + 3)};
    };
    EXPECT_EQ(iconAt(0).first, QColor(0, 0, 255));
    EXPECT_EQ(iconAt(1).first, QColor(255, 0, 0)) << "the overlay's corner";
    EXPECT_EQ(iconAt(1).second, QColor(0, 0, 255)) << "the image beside it";

    // A state list's image goes left of the item's image.
    HIMAGELIST states = ImageList_Create(16, 16, ILC_COLOR32, 2, 0);
    // State index 0 means no state image, so the first picture of the list is never shown and is
    // left transparent. The green one is index 1.
    addImage(states, filledSquare(Qt::transparent));
    addImage(states, filledSquare(QColor(0, 255, 0)));
    send(TVM_SETIMAGELIST, TVSIL_STATE, reinterpret_cast<LPARAM>(states));
    it.hItem = plain;
    it.state = INDEXTOSTATEIMAGEMASK(1);
    it.stateMask = TVIS_STATEIMAGEMASK;
    send(TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&it));
    QApplication::processEvents();
    QRect r = view()->visualRect(view()->model()->index(0, 0));
    QImage shot = view()->viewport()->grab().toImage();
    int middle = r.top() + r.height() / 2;
    // Both pictures are 16 wide and side by side, so 8 is the middle of the state image and 16 + 8
    // = 24 the middle of the item's own.
    EXPECT_EQ(shot.pixelColor(r.left() + 8, middle), QColor(0, 255, 0));
    EXPECT_EQ(shot.pixelColor(r.left() + 24, middle), QColor(0, 0, 255));
    send(TVM_SETIMAGELIST, TVSIL_NORMAL, 0);
    send(TVM_SETIMAGELIST, TVSIL_STATE, 0);
    ImageList_Destroy(images);
    ImageList_Destroy(states);
}

// TVM_CREATEDRAGIMAGE: a new list of one image, the item's picture and
// label, as wide as both; the caller destroys it.
TEST_F(TreeViewTest, DragImageShowsThePictureAndTheLabel)
{
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32, 1, 0);
    addImage(images, filledSquare(QColor(0, 0, 255)));
    send(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
    HTREEITEM item = insert("dragged");
    QApplication::processEvents();
    auto drag = reinterpret_cast<HIMAGELIST>(send(TVM_CREATEDRAGIMAGE, 0, reinterpret_cast<LPARAM>(item)));
    ASSERT_NE(drag, nullptr);
    EXPECT_NE(drag, images);
    EXPECT_EQ(ImageList_GetImageCount(drag), 1);
    RECT label{};
    std::memcpy(&label, &item, sizeof(item));
    // TRUE asks for the rectangle of the label alone, whose width is needed for the check of the
    // drag image below.
    ASSERT_TRUE(send(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label)));
    int cx = 0;
    int cy = 0;
    ImageList_GetIconSize(drag, &cx, &cy);
    // The width is made up of 16 for the picture, a gap of 4 and the label. A label 40 wide gives
    // 60.
    EXPECT_EQ(cx, 16 + 4 + (label.right - label.left));
    QImage picture = win::imageListPixmap(drag, 0).toImage();
    EXPECT_EQ(picture.pixelColor(4, cy / 2), QColor(0, 0, 255)) << "the item's picture";
    QColor text = view()->palette().color(QPalette::Text);
    bool written = false;
    // The search begins at 20, just past picture and gap, so only the label can supply the colour.
    // One pixel of exactly the text colour is enough; the edges of the letters may be blended.
    for (int x = 20; x < cx && !written; ++x)
        for (int y = 0; y < cy && !written; ++y)
            written = picture.pixelColor(x, y) == text;
    EXPECT_TRUE(written) << "the label";
    ImageList_Destroy(drag);

    send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item));
    // A handle gone stale gives no list at all, which leaves the caller nothing to destroy.
    EXPECT_EQ(send(TVM_CREATEDRAGIMAGE, 0, reinterpret_cast<LPARAM>(item)), 0);
    send(TVM_SETIMAGELIST, TVSIL_NORMAL, 0);
    ImageList_Destroy(images);
}

TEST_F(TreeViewTest, SortChildrenOrdersByTextOrByCallback)
{
    HTREEITEM top = insert("top");
    insert("b", top, TVI_LAST, 2);
    insert("C", top, TVI_LAST, 3);
    insert("a", top, TVI_LAST, 1);
    ASSERT_TRUE(send(TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(top)));
    // Ignoring case gives a, b, C; comparing the bytes would put the capital "C" first.
    EXPECT_EQ(childTexts(top), (std::vector<std::string>{"a", "b", "C"}));
    TVSORTCB sort{};
    sort.hParent = top;
    // The comparison gets the lParam values, not the handles. The difference is turned round, so
    // larger values come first: 3, 2, 1 is C, b, a.
    sort.lpfnCompare = [](LPARAM x, LPARAM y, LPARAM) { return int(y - x); };
    ASSERT_TRUE(send(TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort)));
    EXPECT_EQ(childTexts(top), (std::vector<std::string>{"C", "b", "a"}));
}

// Thousands of children under an open node reach the view as one batch,
// and the view still shows the node open afterwards.
TEST_F(TreeViewTest, LargeRefillReachesTheViewInABatch)
{
    HTREEITEM folder = insert("folder", TVI_ROOT, TVI_LAST, 0, 1);
    // The folder is opened while it has no children, so that the inserts below go under an open
    // node, where the view would normally hear of every single one.
    send(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(folder));
    QApplication::processEvents();
    int rowSignals = 0;
    int resets = 0;
    // Counts what the model tells the view. Announced one by one, the 5000 inserts would raise
    // this to 5000.
    QObject::connect(view()->model(), &QAbstractItemModel::rowsInserted, [&] { ++rowSignals; });
    QObject::connect(view()->model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    constexpr int kChildren = 5000;
    for (int i = 0; i < kChildren; ++i)
        insert(("child " + std::to_string(i)).c_str(), folder, TVI_SORT);
    QApplication::processEvents();
    // A few single announcements are tolerated before the control changes over to batching; the
    // rest must arrive as the one reset checked next.
    EXPECT_LE(rowSignals, 16);
    EXPECT_EQ(resets, 1);
    // Fetched after the reset, because model indexes taken before one are no longer valid.
    QModelIndex folderIndex = view()->model()->index(0, 0);
    EXPECT_EQ(view()->model()->rowCount(folderIndex), kChildren);
    // A QTreeView forgets which rows are open when its model is reset, so the control has to open
    // the folder again itself.
    EXPECT_TRUE(view()->isExpanded(folderIndex));
    EXPECT_EQ(send(TVM_GETCOUNT), kChildren + 1);
    EXPECT_EQ(text(next(folder, TVGN_CHILD)), "child 0");
}

// Typing names selects by the typed beginning; TVM_GETISEARCHSTRING
// answers what was typed until the time between keys runs out.
TEST_F(TreeViewTest, IncrementalSearchStringIsAnswered)
{
    insert("alpha");
    // "beta" also begins with "b" and comes first, so just the second letter leads to "bravo".
    insert("beta");
    HTREEITEM bravo = insert("bravo");
    SetFocus(tree);
    QApplication::processEvents();
    // The interval belongs to the whole application, so it is kept here and put back at the end;
    // otherwise the short one set below would affect later tests.
    const int interval = QApplication::keyboardInputInterval();
    // The search uses the text of the key event, so both key and text are passed. Press and
    // release go straight to the view.
    auto type = [this](Qt::Key k, const char* text) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(view(), &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(view(), &release);
    };
    EXPECT_EQ(send(TVM_GETISEARCHSTRING, 0, 0), 0);
    type(Qt::Key_B, "b");
    type(Qt::Key_R, "r");
    // The old content makes it visible that the buffer is really written, first with the search
    // string and later with an empty one.
    char buffer[16] = "unchanged";
    // The return value is the length without the terminating zero: 2 for "br".
    EXPECT_EQ(send(TVM_GETISEARCHSTRING, 0, reinterpret_cast<LPARAM>(buffer)), 2);
    EXPECT_STREQ(buffer, "br");
    EXPECT_EQ(next(nullptr, TVGN_CARET), bravo);
    EXPECT_EQ(log.withCode(TVN_SELCHANGED).back().action, TVC_BYKEYBOARD);
    QApplication::setKeyboardInputInterval(30);
    // Waits 60 ms with the interval at 30 ms, which lets the typed string expire while events go
    // on being handled.
    testing_support::pumpFor(60);
    EXPECT_EQ(send(TVM_GETISEARCHSTRING, 0, reinterpret_cast<LPARAM>(buffer)), 0);
    EXPECT_STREQ(buffer, "");
    QApplication::setKeyboardInputInterval(interval);
}

// --- Dump ---

TEST_F(TreeViewTest, DumpShowsOpenItemsNestedAndTheSelection)
{
    HTREEITEM home = insert("Home", TVI_ROOT, TVI_LAST, 0, 1);
    HTREEITEM docs = insert("Documents", home, TVI_LAST, 0, 1);
    // Put under a closed item, this one must not appear in the dump at all.
    insert("hidden", docs);
    insert("Computer", TVI_ROOT, TVI_LAST, 0, 1);
    send(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(home));
    send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(docs));
    QJsonObject contents = dumpedContents();
    QJsonArray items = contents["items"].toArray();
    ASSERT_EQ(items.size(), 2);
    QJsonObject homeItem = items[0].toObject();
    EXPECT_EQ(homeItem["text"].toString(), "Home");
    EXPECT_TRUE(homeItem["expanded"].toBool());
    QJsonArray homeChildren = homeItem["children"].toArray();
    ASSERT_EQ(homeChildren.size(), 1);
    EXPECT_EQ(homeChildren[0].toObject()["text"].toString(), "Documents");
    // A closed item has no "children" entry at all, although "Documents" does have a child.
    EXPECT_FALSE(homeChildren[0].toObject().contains("children"));
    EXPECT_TRUE(homeChildren[0].toObject()["selected"].toBool());
    EXPECT_EQ(items[1].toObject()["text"].toString(), "Computer");
    // The selection is given as the path of texts from the top level down to the selected item.
    EXPECT_EQ(contents["selection"].toArray(), (QJsonArray{"Home", "Documents"}));
}

// --- Answers as the classic control gives them ---

TEST_F(TreeViewTest, ExpandedNoticeComesBeforeTheItemIsMarkedOpenedOnce)
{
    HTREEITEM folder = insert("folder", TVI_ROOT, TVI_LAST, 0, 1);
    insert("child", folder);
    ASSERT_TRUE(send(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(folder)));
    auto expanded = log.withCode(TVN_ITEMEXPANDED);
    ASSERT_EQ(expanded.size(), 1u);
    // The notice must show the item open but not yet marked as opened once. Read after the message
    // has returned, the item has both bits, so the second is set only after the parent has been
    // told.
    EXPECT_EQ(expanded[0].newState & (TVIS_EXPANDED | TVIS_EXPANDEDONCE), UINT(TVIS_EXPANDED));
    EXPECT_EQ(state(folder) & (TVIS_EXPANDED | TVIS_EXPANDEDONCE), UINT(TVIS_EXPANDED | TVIS_EXPANDEDONCE));

    // Expanding what is open, or collapsing what is closed, says nothing.
    log.notices.clear();
    send(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(folder));
    EXPECT_TRUE(log.notices.empty());
    send(TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(folder));
    // Drops the notices of the real collapse, so that the second one, on a closed item, is judged
    // alone.
    log.notices.clear();
    send(TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(folder));
    EXPECT_TRUE(log.notices.empty());
}

TEST_F(TreeViewTest, ItemsOfAnotherTreeAreRejected)
{
    HTREEITEM mine = insert("mine");
    // A second tree under the same parent, in the same process. Its items are alive, so what is
    // tested is that a handle belongs to one tree, not that it is stale.
    HWND other = CreateWindowEx(0, WC_TREEVIEW, "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, parent, nullptr, nullptr,
                                nullptr);
    ASSERT_NE(other, nullptr);
    TVINSERTSTRUCT ins{};
    ins.hParent = TVI_ROOT;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT;
    ins.item.pszText = const_cast<char*>("theirs");
    // Sent directly to the other window, since the fixture's send() talks to its own tree.
    auto theirs = reinterpret_cast<HTREEITEM>(SendMessage(other, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&ins)));
    ASSERT_NE(theirs, nullptr);
    EXPECT_NE(theirs, mine) << "the first item of each tree has a handle of its own";
    TVITEM item{};
    item.mask = TVIF_PARAM;
    item.hItem = theirs;
    EXPECT_FALSE(send(TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_FALSE(send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(theirs)));
    // The item in the other tree is still there, so the refused delete did not reach across.
    EXPECT_EQ(SendMessage(other, TVM_GETCOUNT, 0, 0), 1);
    DestroyWindow(other);
}

TEST_F(TreeViewTest, SortingTheWholeTreeAndItemHeights)
{
    EXPECT_EQ(send(TVM_SORTCHILDREN, TRUE, 0), 0) << "an empty tree has nothing to sort";
    HTREEITEM b = insert("b");
    insert("a");
    insert("d", b);
    insert("c", b);
    // TRUE sorts at every level, not only the top: "c" and "d" under "b" change places too.
    EXPECT_TRUE(send(TVM_SORTCHILDREN, TRUE, 0));
    EXPECT_EQ(childTexts(TVI_ROOT), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(childTexts(b), (std::vector<std::string>{"c", "d"}));

    // The usual height depends on font and style, so it is read first and compared with later
    // instead of being written down as a number.
    const LRESULT natural = send(TVM_GETITEMHEIGHT);
    EXPECT_EQ(send(TVM_SETITEMHEIGHT, 21), natural);
    EXPECT_EQ(send(TVM_GETITEMHEIGHT), 20) << "odd heights round down to even";
    QApplication::processEvents();
    RECT row{};
    std::memcpy(&row, &b, sizeof(b));
    ASSERT_TRUE(send(TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&row)));
    EXPECT_EQ(row.bottom - row.top, 20) << "the rows take the height";
    // -1 asks for the usual height again, and the message returns the height it replaces, the
    // rounded 20.
    EXPECT_EQ(send(TVM_SETITEMHEIGHT, WPARAM(-1)), 20);
    EXPECT_EQ(send(TVM_GETITEMHEIGHT), natural);
    QApplication::processEvents();
    // The previous answer has overwritten the handle in the rectangle, so it has to be put in
    // again before each question.
    std::memcpy(&row, &b, sizeof(b));
    ASSERT_TRUE(send(TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&row)));
    EXPECT_EQ(row.bottom - row.top, natural);
    SetWindowLong(tree, GWL_STYLE, GetWindowLong(tree, GWL_STYLE) | LONG(TVS_NONEVENHEIGHT));
    send(TVM_SETITEMHEIGHT, 21);
    EXPECT_EQ(send(TVM_GETITEMHEIGHT), 21);

    // The message returns the time it replaces, so this line also fixes the starting value at 300.
    EXPECT_EQ(send(TVM_SETSCROLLTIME, 150), 300);
    EXPECT_EQ(send(TVM_GETSCROLLTIME), 150);
}

TEST_F(TreeViewTest, CustomDrawColoursOrLeavesItemsToTheOwner)
{
    HTREEITEM top = insert("top");
    HTREEITEM inner = insert("inner", top);
    send(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(top));
    HBRUSH red = CreateSolidBrush(RGB(220, 0, 0));
    // At the start of a painting the handler asks to be told of each item and of the end. "top"
    // then only has its background changed and is drawn by the control; any other item is filled
    // red by the handler, and CDRF_SKIPDEFAULT keeps the control from drawing over it.
    log.answer = [&](NMHDR* h) -> LRESULT {
        if (h->code != NM_CUSTOMDRAW)
            return 0;
        auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(h);
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT)
            return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        if (cd->nmcd.dwDrawStage != CDDS_ITEMPREPAINT)
            return CDRF_DODEFAULT;
        if (reinterpret_cast<HTREEITEM>(cd->nmcd.dwItemSpec) == top) {
            cd->clrTextBk = RGB(0, 200, 0);
            return CDRF_DODEFAULT;
        }
        FillRect(cd->nmcd.hdc, &cd->nmcd.rc, red);
        return CDRF_SKIPDEFAULT;
    };
    QApplication::processEvents();
    // Pending paints have already run and sent their notices; only those of the grab below are
    // wanted.
    log.notices.clear();
    QImage image = view()->viewport()->grab().toImage();

    std::vector<Notice> draws;
    // Keeps the notices up to the first CDDS_POSTPAINT, that is one complete painting, in case the
    // grab paints more than once.
    for (const Notice& n : log.withCode(NM_CUSTOMDRAW)) {
        draws.push_back(n);
        if (n.action == CDDS_POSTPAINT)
            break;
    }
    // Four notices: the start, one for each of the two visible items, and the end.
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].action, CDDS_PREPAINT);
    EXPECT_EQ(draws[1].action, CDDS_ITEMPREPAINT);
    EXPECT_EQ(draws[1].newItem, top);
    // For custom draw notices the log keeps the item's level here: 0 at the top, 1 for its child.
    EXPECT_EQ(draws[1].newParam, 0);
    EXPECT_EQ(draws[2].newItem, inner);
    EXPECT_EQ(draws[2].newParam, 1) << "one level down";
    EXPECT_EQ(draws[3].action, CDDS_POSTPAINT);

    QRect topRect = view()->visualRect(view()->model()->index(0, 0));
    // Near the right end of the row, away from the text, so just the background colour set by the
    // handler is read.
    EXPECT_EQ(image.pixelColor(topRect.right() - 2, topRect.center().y()), QColor(0, 200, 0));
    QRect innerRect = view()->visualRect(view()->model()->index(0, 0, view()->model()->index(0, 0)));
    EXPECT_EQ(image.pixelColor(innerRect.left() + 3, innerRect.center().y()), QColor(220, 0, 0));
    DeleteObject(red);
}

}  // namespace
