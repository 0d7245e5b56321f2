// CTreeCtrl drives a real tree control: each member packs its arguments
// the way the control reads them and unpacks the answer.
#include "FrameworkTestSupport.h"

#include "framework/afxcmn.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives one tree control, created afresh for each test inside a visible popup window, through the
// wrapper's calls and checks what the control then reports. Most tests insert items first, keep
// the returned handles, change something by handle and read it back, so a wrong argument or a
// misread answer shows up as a mismatch. The helper that lists children turns sibling order into
// plain text for the insertion and sorting tests. Handles stay valid only until their item is
// deleted.
class CTreeCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, AFX_WND, "Tree", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
        // The parent has to exist first, since the tree is its child. The tree starts with an
        // empty rectangle and gets its real size from the move below, which the visibility and hit
        // tests depend on.
        ASSERT_TRUE(tree.Create(WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, CRect(0, 0, 0, 0), &parent,
                                104));
        tree.MoveWindow(0, 0, 300, 300);
    }
    // Destroying the parent also destroys the tree window, if a test has not already done so.
    void TearDown() override { parent.DestroyWindow(); }

    std::vector<CString> children(HTREEITEM item)
    {
        std::vector<CString> out;
        // Goes from the first child along the sibling links, so the texts come out in display
        // order; an item without children gives an empty vector.
        for (HTREEITEM c = tree.GetChildItem(item); c; c = tree.GetNextSiblingItem(c))
            out.push_back(tree.GetItemText(c));
        return out;
    }

    CWnd parent;
    CTreeCtrl tree;
};

TEST_F(CTreeCtrlTest, CreateMakesAChildTreeWithTheGivenId)
{
    EXPECT_TRUE(::IsWindow(tree.GetSafeHwnd()));
    EXPECT_TRUE(tree.GetStyle() & WS_CHILD);
    EXPECT_EQ(tree.GetDlgCtrlID(), 104);
    char name[32] = {};
    GetClassName(tree.GetSafeHwnd(), name, int(sizeof(name)));
    EXPECT_STREQ(name, "SysTreeView32");
}

TEST_F(CTreeCtrlTest, ChecksDropTargetAndLabelEditingGoThroughTheControl)
{
    // The style is added before the insertion, so the new item starts with the unchecked state
    // image, number 1.
    tree.ModifyStyle(0, TVS_CHECKBOXES);
    HTREEITEM item = tree.InsertItem("item");
    EXPECT_FALSE(tree.GetCheck(item));
    EXPECT_TRUE(tree.SetCheck(item));
    EXPECT_TRUE(tree.GetCheck(item));
    // The check lives in the state image index, held in bits 12 to 15 of the item state: index 2
    // is checked, so the expected value is 2 << 12, or 0x2000.
    EXPECT_EQ(tree.GetItemState(item, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    tree.SetCheck(item, FALSE);
    EXPECT_FALSE(tree.GetCheck(item));

    EXPECT_TRUE(tree.SelectDropTarget(item));
    EXPECT_EQ(tree.GetDropHilightItem(), item);
    // The drop highlight is separate from the selection, so marking a drop target leaves nothing
    // selected.
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);

    CWnd* edit = tree.EditLabel(item);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(tree.GetEditControl()->GetSafeHwnd(), edit->GetSafeHwnd());
    // TRUE cancels the edit and drops the typed text; either way the edit control is gone
    // afterwards.
    EXPECT_TRUE(tree.EndEditLabelNow(TRUE));
    EXPECT_EQ(tree.GetEditControl(), nullptr);
    // A tree does not destroy the state image list it makes for check boxes, so the test must free
    // it.
    ImageList_Destroy(reinterpret_cast<HIMAGELIST>(tree.SendMessage(TVM_GETIMAGELIST, TVSIL_STATE)));
}

TEST_F(CTreeCtrlTest, InsertFormsPlaceItemsAndRoundTripTheirAttributes)
{
    HTREEITEM root = tree.InsertItem("Home");
    HTREEITEM b = tree.InsertItem("b", 1, 2, root);
    // The mask makes the control read only the text and the item data, here 7; the zeros for
    // images and state are ignored. TVI_FIRST puts "a" ahead of the existing "b", and "c" then
    // goes in after "b".
    HTREEITEM a = tree.InsertItem(TVIF_TEXT | TVIF_PARAM, "a", 0, 0, 0, 0, 7, root, TVI_FIRST);
    tree.InsertItem("c", root, b);
    EXPECT_EQ(children(root), (std::vector<CString>{"a", "b", "c"}));
    EXPECT_EQ(tree.GetRootItem(), root);
    EXPECT_EQ(tree.GetParentItem(a), root);
    EXPECT_EQ(tree.GetPrevSiblingItem(b), a);
    EXPECT_EQ(tree.GetCount(), 4u);
    EXPECT_TRUE(tree.ItemHasChildren(root));
    EXPECT_FALSE(tree.ItemHasChildren(a));

    EXPECT_EQ(tree.GetItemData(a), DWORD_PTR(7));
    ASSERT_TRUE(tree.SetItemData(a, 99));
    EXPECT_EQ(tree.GetItemData(a), DWORD_PTR(99));
    int image = -1, selected = -1;
    ASSERT_TRUE(tree.GetItemImage(b, image, selected));
    EXPECT_EQ(image, 1);
    EXPECT_EQ(selected, 2);
    ASSERT_TRUE(tree.SetItemImage(b, 4, 5));
    tree.GetItemImage(b, image, selected);
    EXPECT_EQ(image, 4);
    EXPECT_EQ(selected, 5);
    // A thousand characters show that reading an item's text is not cut off at a small buffer.
    CString longText('x', 1000);
    ASSERT_TRUE(tree.SetItemText(b, longText));
    EXPECT_EQ(tree.GetItemText(b), longText);
    ASSERT_TRUE(tree.SetItemState(b, TVIS_BOLD, TVIS_BOLD));
    EXPECT_EQ(tree.GetItemState(b, TVIS_BOLD), UINT(TVIS_BOLD));
}

TEST_F(CTreeCtrlTest, ExpandSelectAndDeleteReachTheControl)
{
    HTREEITEM root = tree.InsertItem("root");
    HTREEITEM child = tree.InsertItem("child", root);
    ASSERT_TRUE(tree.Expand(root, TVE_EXPAND));
    EXPECT_TRUE(tree.GetItemState(root, TVIS_EXPANDED));
    EXPECT_EQ(tree.GetNextVisibleItem(root), child);
    ASSERT_TRUE(tree.SelectItem(child));
    EXPECT_EQ(tree.GetSelectedItem(), child);
    EXPECT_TRUE(tree.EnsureVisible(child));

    CRect rect;
    // TRUE asks for the rectangle of the label alone, so its centre is sure to lie on the item and
    // not on the empty part of the row.
    ASSERT_TRUE(tree.GetItemRect(child, &rect, TRUE));
    UINT flags = 0;
    EXPECT_EQ(tree.HitTest(rect.CenterPoint(), &flags), child);
    EXPECT_TRUE(flags & TVHT_ONITEM);

    ASSERT_TRUE(tree.DeleteItem(child));
    EXPECT_EQ(tree.GetChildItem(root), nullptr);
    EXPECT_EQ(tree.GetItemText(child), CString());
    ASSERT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(tree.GetCount(), 0u);
}

TEST_F(CTreeCtrlTest, SortChildrenByTextAndByCallback)
{
    HTREEITEM root = tree.InsertItem("root");
    tree.InsertItem(TVIF_TEXT | TVIF_PARAM, "b", 0, 0, 0, 0, 2, root, TVI_LAST);
    tree.InsertItem(TVIF_TEXT | TVIF_PARAM, "A", 0, 0, 0, 0, 1, root, TVI_LAST);
    tree.InsertItem(TVIF_TEXT | TVIF_PARAM, "c", 0, 0, 0, 0, 3, root, TVI_LAST);
    ASSERT_TRUE(tree.SortChildren(root));
    EXPECT_EQ(children(root), (std::vector<CString>{"A", "b", "c"}));
    // A negative result puts x first, so y - x sorts by falling item data: comparing 3 with 1
    // gives -2, and "c" (3) comes before "A" (1).
    TVSORTCB sort{root, [](LPARAM x, LPARAM y, LPARAM) { return int(y - x); }, 0};
    ASSERT_TRUE(tree.SortChildrenCB(&sort));
    EXPECT_EQ(children(root), (std::vector<CString>{"c", "b", "A"}));
}

TEST_F(CTreeCtrlTest, ImageListsAreLentAndHandedBack)
{
    CImageList first, second;
    ASSERT_TRUE(first.Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 1));
    ASSERT_TRUE(second.Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 1));
    EXPECT_EQ(tree.SetImageList(&first, TVSIL_NORMAL), nullptr);
    EXPECT_EQ(tree.SetImageList(&second, TVSIL_NORMAL), &first);
    EXPECT_EQ(tree.GetImageList(TVSIL_NORMAL), &second);
    tree.DestroyWindow();
    // The tree only borrows its normal image list, so both lists outlive the window. The count is
    // 0 because the list was created with room for one image but none was added.
    EXPECT_EQ(ImageList_GetImageCount(first.GetSafeHandle()), 0);
    EXPECT_TRUE(win::isImageList(second.GetSafeHandle()));
}

}  // namespace
