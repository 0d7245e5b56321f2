// In-place label editing of the tree-view control: the "Edit" child window
// the parent reaches during TVN_BEGINLABELEDIT, how an edit ends (Enter,
// Esc, focus loss, TVM_ENDEDITLABELNOW) and what the item keeps.
#include "TreeViewFixture.h"
#include "support/LabelEditing.h"
#include "support/Pump.h"

#include <QImage>
#include <QPalette>
#include <QScrollBar>

namespace {

using namespace tree_view_test;

// --- Label editing ---

using testing_support::countingEditorProc;
using testing_support::g_editorEnters;
using testing_support::g_editorNext;
using testing_support::typeKey;
using testing_support::windowClass;

// The editor is an "Edit" child window that exists while
// TVN_BEGINLABELEDIT is out, so the parent can reach and subclass it there.
TEST_F(TreeViewTest, EditLabelOpensAnEditWindowTheParentCanSubclass)
{
    // SetUp has already made a tree without TVS_EDITLABELS, so createTree destroys that one first.
    // Items must be inserted after this call.
    createTree(kFolderTreeStyle | TVS_EDITLABELS);
    HTREEITEM item = insert("old");
    HWND duringBegin = nullptr;
    g_editorEnters = 0;
    // The parent's replies: 0 to TVN_BEGINLABELEDIT lets the edit go on, and TRUE to
    // TVN_ENDLABELEDIT accepts the typed text.
    log.answer = [&](NMHDR* h) -> LRESULT {
        if (h->code == TVN_BEGINLABELEDIT) {
            // This runs nested inside the TVM_EDITLABEL call below, before that call has returned
            // the editor's handle, so the tree has to be asked for it.
            duringBegin = reinterpret_cast<HWND>(send(TVM_GETEDITCONTROL));
            // SetWindowLongPtr returns the procedure it replaces, and g_editorNext keeps that one.
            g_editorNext = reinterpret_cast<WNDPROC>(
                SetWindowLongPtr(duringBegin, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&countingEditorProc)));
        }
        return h->code == TVN_ENDLABELEDIT ? TRUE : 0;
    };
    QApplication::processEvents();
    auto edit = reinterpret_cast<HWND>(send(TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(item)));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(duringBegin, edit);
    EXPECT_EQ(reinterpret_cast<HWND>(send(TVM_GETEDITCONTROL)), edit);
    EXPECT_EQ(windowClass(edit), "Edit");
    EXPECT_EQ(GetParent(edit), tree);
    EXPECT_TRUE(IsWindowVisible(edit));
    EXPECT_EQ(GetFocus(), edit);
    char buffer[32] = {};
    GetWindowText(edit, buffer, int(sizeof(buffer)));
    EXPECT_STREQ(buffer, "old");
    auto begin = log.withCode(TVN_BEGINLABELEDIT);
    ASSERT_EQ(begin.size(), 1u);
    EXPECT_EQ(begin[0].newItem, item);
    EXPECT_EQ(begin[0].text, "old");

    // The editor lies over the label.
    RECT label{};
    // TVM_GETITEMRECT takes the item handle in the rectangle's first bytes and then overwrites
    // them with the answer, so the handle has to be copied in before each call. The TRUE asks for
    // the label alone, not the whole row.
    std::memcpy(&label, &item, sizeof(item));
    ASSERT_TRUE(send(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label)));
    RECT placed{};
    GetWindowRect(edit, &placed);
    POINT origin{placed.left, placed.top};
    // GetWindowRect answers in screen coordinates and the label is in the tree's client
    // coordinates, so the corner is converted before the two are compared.
    ScreenToClient(tree, &origin);
    EXPECT_EQ(origin.x, label.left);
    EXPECT_EQ(origin.y, label.top);
    // ... and is drawn over it: its selected text shows in the highlight.
    QImage shown = win::hostWidget(tree)->grab().toImage();
    QColor highlight = win::nativeWidget(edit)->palette().color(QPalette::Active, QPalette::Highlight);
    bool highlighted = false;
    // Scans the label's middle row and stops at the first highlight pixel. One is enough, since
    // the glyphs cover part of the row in another colour.
    for (int x = label.left; x < label.right && !highlighted; ++x)
        highlighted = shown.pixelColor(x, (label.top + label.bottom) / 2) == highlight;
    EXPECT_TRUE(highlighted);

    SetWindowText(edit, "typed");
    typeKey(edit, Qt::Key_Return);
    EXPECT_EQ(g_editorEnters, 1) << "the caller's subclass sees the keys first";
    auto end = log.withCode(TVN_ENDLABELEDIT);
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0].text, "typed");
    EXPECT_EQ(text(item), "typed");
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(send(TVM_GETEDITCONTROL), 0);
    EXPECT_EQ(GetFocus(), tree);
}

// How an edit ends, what TVN_ENDLABELEDIT carries ("<null>" when cancelled)
// and the label afterwards, for each answer of the parent.
struct EditEnding {
    const char* name;
    // Gets both windows, because some endings are messages to the tree and others are keys sent to
    // the editor.
    std::function<void(HWND tree, HWND edit)> end;
    // What the parent returns for TVN_ENDLABELEDIT: TRUE keeps the new text, 0 refuses it. In
    // NowRefused the notice therefore carries "new" while the label stays "old".
    LRESULT answer;
    const char* noticeText;
    const char* label;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const EditEnding& c, std::ostream* os) { *os << c.name; }

class TreeLabelEditEndingTest : public TreeViewTest, public ::testing::WithParamInterface<EditEnding> {};

TEST_P(TreeLabelEditEndingTest, EndsAsTheClassicEditor)
{
    const EditEnding& c = GetParam();
    createTree(kFolderTreeStyle | TVS_EDITLABELS);
    HTREEITEM item = insert("old");
    insert("other");
    log.answer = [&c](NMHDR* h) -> LRESULT { return h->code == TVN_ENDLABELEDIT ? c.answer : 0; };
    QApplication::processEvents();
    auto edit = reinterpret_cast<HWND>(send(TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(item)));
    ASSERT_NE(edit, nullptr);
    SetWindowText(edit, "new");
    // The editor holds "new" and the item still "old" at this point, so the label read below tells
    // whether the ending stored the text.
    c.end(tree, edit);
    auto end = log.withCode(TVN_ENDLABELEDIT);
    // Exactly one notice: closing the editor also takes the focus from it, and losing the focus is
    // an ending of its own, which must not report the same edit twice.
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0].newItem, item);
    EXPECT_EQ(end[0].text, c.noticeText);
    EXPECT_EQ(text(item), c.label);
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(send(TVM_GETEDITCONTROL), 0);
    EXPECT_FALSE(send(TVM_ENDEDITLABELNOW, FALSE)) << "no edit is open any more";
}

// The wParam of TVM_ENDEDITLABELNOW is the cancel flag: FALSE offers the text to the parent, TRUE
// drops it. NowCancels and Escape answer TRUE and still expect "old", because a cancelled edit has
// no text to accept. The last lambda turns each name into the test's suffix, so names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Endings, TreeLabelEditEndingTest,
    ::testing::Values(
        EditEnding{"NowKeeps", [](HWND treeWindow, HWND) { SendMessage(treeWindow, TVM_ENDEDITLABELNOW, FALSE, 0); }, TRUE, "new", "new"},
        EditEnding{"NowRefused", [](HWND treeWindow, HWND) { SendMessage(treeWindow, TVM_ENDEDITLABELNOW, FALSE, 0); }, 0, "new", "old"},
        EditEnding{"NowCancels", [](HWND treeWindow, HWND) { SendMessage(treeWindow, TVM_ENDEDITLABELNOW, TRUE, 0); }, TRUE, "<null>",
                   "old"},
        EditEnding{"Enter", [](HWND, HWND editWindow) { typeKey(editWindow, Qt::Key_Return); }, TRUE, "new", "new"},
        EditEnding{"Escape", [](HWND, HWND editWindow) { typeKey(editWindow, Qt::Key_Escape); }, TRUE, "<null>", "old"},
        EditEnding{"FocusLoss", [](HWND treeWindow, HWND) { SetFocus(treeWindow); }, TRUE, "new", "new"}),
    [](const ::testing::TestParamInfo<EditEnding>& testCase) { return std::string(testCase.param.name); });

// Answering TRUE to TVN_BEGINLABELEDIT refuses the edit. The editor exists while the notice is
// out, then goes, TVM_EDITLABEL returns 0 and no TVN_ENDLABELEDIT follows, as no edit ever began.
TEST_F(TreeViewTest, RefusedBeginLabelEditDestroysTheEditor)
{
    createTree(kFolderTreeStyle | TVS_EDITLABELS);
    HTREEITEM item = insert("old");
    HWND duringBegin = nullptr;
    log.answer = [&](NMHDR* h) -> LRESULT {
        if (h->code != TVN_BEGINLABELEDIT)
            return 0;
        // The handle is saved here because TVM_GETEDITCONTROL answers 0 once the refusal has taken
        // effect.
        duringBegin = reinterpret_cast<HWND>(send(TVM_GETEDITCONTROL));
        return TRUE;
    };
    EXPECT_EQ(send(TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(item)), 0);
    // Needed before the next check: IsWindow is also false for a null handle, so without this line
    // a tree that never made an editor would pass.
    EXPECT_NE(duringBegin, nullptr);
    EXPECT_FALSE(IsWindow(duringBegin));
    EXPECT_EQ(send(TVM_GETEDITCONTROL), 0);
    EXPECT_TRUE(log.withCode(TVN_ENDLABELEDIT).empty());
}

// The edited item is not deleted directly but through its parent folder, so the control has to
// notice that the edit lies inside the removed branch.
TEST_F(TreeViewTest, DeletingTheEditedItemCancelsTheEdit)
{
    createTree(kFolderTreeStyle | TVS_EDITLABELS);
    HTREEITEM folder = insert("folder");
    HTREEITEM child = insert("child", folder);
    send(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(folder));
    auto edit = reinterpret_cast<HWND>(send(TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(child)));
    ASSERT_NE(edit, nullptr);
    // Drops the notices of inserting, expanding and beginning the edit, so that notices[0] below
    // is the first one the deletion causes.
    log.notices.clear();
    send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(folder));
    ASSERT_FALSE(log.notices.empty());
    // The cancelled edit is reported ahead of the TVN_DELETEITEM notices, so the parent hears of
    // its end before it hears that the items go.
    EXPECT_EQ(log.notices[0].code, TVN_ENDLABELEDIT);
    EXPECT_EQ(log.notices[0].text, "<null>");
    EXPECT_FALSE(IsWindow(edit));
    // One for the folder and one for its child.
    EXPECT_EQ(log.withCode(TVN_DELETEITEM).size(), 2u);
}

TEST_F(TreeViewTest, EditorFollowsItsLabelWhenTheTreeScrolls)
{
    createTree(kFolderTreeStyle | TVS_EDITLABELS);
    std::vector<HTREEITEM> items;
    for (int i = 0; i < 60; ++i)
        items.push_back(insert(("item " + std::to_string(i)).c_str()));
    // Sixty rows overflow the 300-pixel tree, which gives it something to scroll. Item 5 has five
    // rows above it, so its unscrolled top is five row heights.
    HTREEITEM item = items[5];
    auto edit = reinterpret_cast<HWND>(send(TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(item)));
    ASSERT_NE(edit, nullptr);
    view()->verticalScrollBar()->setValue(view()->verticalScrollBar()->value() + 30);
    RECT label{};
    std::memcpy(&label, &item, sizeof(item));
    ASSERT_TRUE(send(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label)));
    RECT placed{};
    GetWindowRect(edit, &placed);
    POINT origin{placed.left, placed.top};
    ScreenToClient(tree, &origin);
    EXPECT_EQ(origin.y, label.top);
    // Guards the check above, which would also hold if nothing had moved. With rows of 20 pixels
    // the unscrolled top would be 100, so a smaller value proves the scroll.
    EXPECT_LT(label.top, 5 * int(send(TVM_GETITEMHEIGHT))) << "the tree did scroll";
}

// A click on the label of the selected item opens the editor once the
// time for a double click has passed; F2 opens it at once.
TEST_F(TreeViewTest, ClickOnTheSelectedItemOrF2OpensTheEditor)
{
    createTree(kFolderTreeStyle | TVS_EDITLABELS);
    HTREEITEM item = insert("label");
    // The item must be the caret before the click, since it is a click on an already selected item
    // that begins an edit.
    send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    SetFocus(tree);
    QApplication::processEvents();
    click(center(item));
    // The click itself returns before the editor exists, so events are pumped until the delayed
    // edit begins.
    EXPECT_TRUE(testing_support::pumpUntil([&] { return send(TVM_GETEDITCONTROL) != 0; }));
    // Cancels the first edit, so the editor found after F2 can only be a new one.
    send(TVM_ENDEDITLABELNOW, TRUE);

    key(Qt::Key_F2);
    // Checked without pumping, which is what shows that F2 does not wait.
    EXPECT_NE(send(TVM_GETEDITCONTROL), 0);
    // One from the click and one from F2; the log is not cleared in between.
    EXPECT_EQ(log.withCode(TVN_BEGINLABELEDIT).size(), 2u);
}

}  // namespace
