// The toolbar in a frame: buttons and sizes from a toolbar resource, the
// one-row size the cool bar measures bands with, button styles, command-UI
// updates that disable unhandled buttons, clicks that reach the frame and
// tooltips from the commands' strings.
#include "BarsTestSupport.h"
#include "support/TooltipText.h"

#include <vector>

namespace {

using namespace bars_test;

class ToolBarTest : public BarsFixture {
protected:
    CToolBar& bar() { return frame->m_wndToolBar; }
    CRect itemRect(CToolBar& toolBar, int index)
    {
        CRect rect;
        toolBar.GetItemRect(index, &rect);
        return rect;
    }
    // The tooltip text the toolbar's tooltip control shows for a button.
    static std::string tipText(CToolBar& toolBar, UINT id)
    {
        HWND tip = reinterpret_cast<HWND>(toolBar.SendMessage(TB_GETTOOLTIPS));
        EXPECT_NE(tip, nullptr);
        return testing_support::toolTipText(tip, toolBar.m_hWnd, id);
    }
    static void click(CToolBar& toolBar, int index)
    {
        CRect rect;
        toolBar.GetItemRect(index, &rect);
        const LPARAM at = MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y);
        toolBar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        toolBar.SendMessage(WM_LBUTTONUP, 0, at);
    }
    bool enabled(UINT id) { return bar().SendMessage(TB_ISBUTTONENABLED, id) != 0; }
    bool checked(UINT id) { return bar().SendMessage(TB_ISBUTTONCHECKED, id) != 0; }
};

TEST_F(ToolBarTest, TheResourceGivesTheButtonsAndTheirSize)
{
    const std::vector<UINT> ids = {ID_FILE_NEW, ID_FILE_OPEN, ID_SEPARATOR, ID_TEST_UNHANDLED, ID_EDIT_UNDO};
    ASSERT_EQ(bar().GetCount(), int(ids.size()));
    for (int i = 0; i < bar().GetCount(); ++i) {
        EXPECT_EQ(bar().GetItemID(i), ids[std::size_t(i)]) << i;
        EXPECT_EQ((bar().GetButtonStyle(i) & TBBS_SEPARATOR) != 0, ids[std::size_t(i)] == ID_SEPARATOR) << i;
    }
    EXPECT_EQ(bar().CommandToIndex(ID_TEST_UNHANDLED), 3);
    EXPECT_EQ(bar().CommandToIndex(ID_APP_EXIT), -1);
    // 16 x 15 images in buttons 7 pixels larger each way.
    const LRESULT size = bar().SendMessage(TB_GETBUTTONSIZE);
    EXPECT_EQ(LOWORD(size), 23);
    EXPECT_EQ(HIWORD(size), 22);
    EXPECT_EQ(itemRect(bar(), 0).Height(), 22);
    // Buttons take images in order, skipping the separator.
    UINT id = 0, style = 0;
    int image = -1;
    bar().GetButtonInfo(4, id, style, image);
    EXPECT_EQ(id, UINT(ID_EDIT_UNDO));
    EXPECT_EQ(image, 3);
}

TEST_F(ToolBarTest, LoadingFailsWithoutTheResourceOrItsBitmap)
{
    CToolBar other;
    ASSERT_TRUE(other.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_CONTROLBAR_FIRST + 0x40));
    EXPECT_FALSE(other.LoadToolBar(999));
    EXPECT_FALSE(other.LoadToolBar(IDR_TESTBARS_NOBITMAP));
    EXPECT_FALSE(other.LoadBitmap(999));
    EXPECT_TRUE(other.LoadToolBar(IDR_TESTBARS));
    CToolBar notCreated;
    EXPECT_FALSE(notCreated.LoadToolBar(IDR_TESTBARS));
}

TEST_F(ToolBarTest, TheHorizontalLayoutIsOneRowOfAllButtonsPlusBorders)
{
    CToolBar flat;
    // The cool bar's toolbars: no edges, borders of their own choosing.
    ASSERT_TRUE(flat.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS,
                              CRect(4, 1, 5, 2), AFX_IDW_CONTROLBAR_FIRST + 0x40));
    ASSERT_TRUE(flat.LoadToolBar(IDR_TESTBARS));
    auto expectOneRow = [&] {
        const CRect first = itemRect(flat, 0);
        const CRect last = itemRect(flat, flat.GetCount() - 1);
        const CSize size = flat.CalcDynamicLayout(-1, LM_HORZ);
        EXPECT_EQ(size.cx, last.right - first.left + 4 + 5);
        EXPECT_EQ(size.cy, first.Height() + 1 + 2);
    };
    expectOneRow();
    const int before = flat.CalcDynamicLayout(-1, LM_HORZ).cx;

    // A label widens the buttons; the layout follows.
    EXPECT_TRUE(flat.SetButtonText(flat.CommandToIndex(ID_FILE_NEW), "New document"));
    EXPECT_EQ(std::string(flat.GetButtonText(0)), "New document");
    expectOneRow();
    EXPECT_GT(flat.CalcDynamicLayout(-1, LM_HORZ).cx, before);
    EXPECT_FALSE(flat.SetButtonText(17, "nowhere"));

    // Docked in the frame, the bar stretches over its edge.
    EXPECT_EQ(flat.CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK | LM_STRETCH).cx, 32767);
}

TEST_F(ToolBarTest, TheFramePlacesTheBarAtItsFixedHeight)
{
    // Borders of the classic bar (3 above and below) and the etched bottom edge of CBRS_TOP.
    EXPECT_EQ(bar().CalcFixedLayout(TRUE, TRUE).cy, itemRect(bar(), 0).Height() + 3 + 3 + 2);
    EXPECT_EQ(rectInFrame(bar()).Height(), bar().CalcFixedLayout(TRUE, TRUE).cy);
    EXPECT_EQ(rectInFrame(bar()).Width(), frameClient().Width());
}

TEST_F(ToolBarTest, SetHeightSpreadsTheSpareRoomOverTheBorders)
{
    bar().SetHeight(41);
    EXPECT_EQ(bar().CalcFixedLayout(TRUE, TRUE).cy, 41);
    // The odd pixel goes above the buttons.
    EXPECT_EQ(bar().m_cyTopBorder - bar().m_cyBottomBorder, 1);
    frame->RecalcLayout();
    EXPECT_EQ(rectInFrame(bar()).Height(), 41);
    EXPECT_EQ(rectInFrame(frame->m_wndView).top, 41);
}

TEST_F(ToolBarTest, ButtonsCanBeFilledInOneByOne)
{
    CToolBar other;
    ASSERT_TRUE(other.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_CONTROLBAR_FIRST + 0x40));
    // Without ids: separators waiting to be made buttons.
    ASSERT_TRUE(other.SetButtons(nullptr, 2));
    EXPECT_EQ(other.GetItemID(0), UINT(ID_SEPARATOR));
    other.SetButtonInfo(0, ID_FILE_NEW, TBBS_BUTTON, 0);
    other.SetButtonInfo(1, ID_SEPARATOR, TBBS_SEPARATOR, 12);
    EXPECT_EQ(other.GetItemID(0), UINT(ID_FILE_NEW));
    EXPECT_EQ(other.CommandToIndex(ID_FILE_NEW), 0);
    // A separator's image is its width.
    EXPECT_EQ(itemRect(other, 1).Width(), 12);
    UINT id = 0, style = 0;
    int image = 0;
    other.GetButtonInfo(1, id, style, image);
    EXPECT_EQ(style & TBBS_SEPARATOR, TBBS_SEPARATOR);
    EXPECT_EQ(image, 12);
}

TEST_F(ToolBarTest, ButtonStylesMapToTheControlsStates)
{
    struct Case {
        UINT style;
        bool enabled;
        bool checked;
    };
    const int open = bar().CommandToIndex(ID_FILE_OPEN);
    for (const Case& c : {Case{TBBS_DISABLED, false, false}, Case{TBBS_CHECKBOX | TBBS_CHECKED, true, true},
                          Case{TBBS_BUTTON, true, false}}) {
        bar().SetButtonStyle(open, c.style);
        EXPECT_EQ(enabled(ID_FILE_OPEN), c.enabled) << std::hex << c.style;
        EXPECT_EQ(checked(ID_FILE_OPEN), c.checked) << std::hex << c.style;
        EXPECT_EQ(bar().GetButtonStyle(open), c.style);
    }
}

TEST_F(ToolBarTest, IdleUpdatesDisableButtonsNobodyHandles)
{
    // The fixture's idle turn has run.
    EXPECT_TRUE(enabled(ID_FILE_NEW));
    EXPECT_TRUE(enabled(ID_FILE_OPEN));
    EXPECT_FALSE(enabled(ID_TEST_UNHANDLED));
    // Undo has only an update handler, which enables and checks it.
    EXPECT_TRUE(enabled(ID_EDIT_UNDO));
    EXPECT_TRUE(checked(ID_EDIT_UNDO));
    // Without auto-disabling, nobody touches the unhandled button.
    bar().SetButtonStyle(3, TBBS_BUTTON);
    bar().OnUpdateCmdUI(frame, FALSE);
    EXPECT_TRUE(enabled(ID_TEST_UNHANDLED));
}

TEST_F(ToolBarTest, AHiddenToolbarIsNotUpdated)
{
    frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    bar().SetButtonStyle(3, TBBS_BUTTON);
    idle();
    EXPECT_TRUE(enabled(ID_TEST_UNHANDLED));
}

TEST_F(ToolBarTest, AClickIsACommandOfTheFrame)
{
    click(bar(), bar().CommandToIndex(ID_FILE_NEW));
    EXPECT_EQ(frame->newCount, 1);
    // A disabled button does nothing.
    bar().SetButtonStyle(0, TBBS_DISABLED);
    click(bar(), 0);
    EXPECT_EQ(frame->newCount, 1);
}

TEST_F(ToolBarTest, TooltipsAreTheCommandStringsAfterTheLineFeed)
{
    struct Case {
        UINT id;
        const char* tip;
    };
    for (const Case& c : {Case{ID_FILE_NEW, "New"}, Case{ID_EDIT_UNDO, "Undo"},
                          Case{ID_FILE_OPEN, ""},          // a string without a tooltip part
                          Case{ID_TEST_UNHANDLED, ""}})  // no string at all
        EXPECT_EQ(tipText(bar(), c.id), c.tip) << c.id;
}

// A bar holding a toolbar, as the cool bar holds its bands.
class CHolderBar : public CControlBar {
public:
    BOOL Create(CWnd* parent, UINT id)
    {
        return CWnd::Create(AFX_WND, nullptr, WS_CHILD | WS_VISIBLE | takeBarStyle(CBRS_ALIGN_TOP),
                            CRect(0, 0, 0, 0), parent, id);
    }
    CSize CalcFixedLayout(BOOL, BOOL) override { return CSize(32767, 40); }
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
};

TEST_F(ToolBarTest, AToolbarInsideAnotherBarStillServesTheFrame)
{
    CHolderBar holder;
    ASSERT_TRUE(holder.Create(frame, AFX_IDW_CONTROLBAR_FIRST + 0x41));
    CToolBar inner;
    ASSERT_TRUE(inner.Create(&holder, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS | CBRS_FLYBY));
    ASSERT_TRUE(inner.LoadToolBar(IDR_TESTBARS));
    inner.MoveWindow(CRect(CPoint(0, 0), inner.CalcDynamicLayout(-1, LM_HORZ)));
    // Not the frame's bar: the frame's toolbar id still finds its own.
    EXPECT_EQ(frame->GetControlBar(AFX_IDW_TOOLBAR), &bar());

    click(inner, inner.CommandToIndex(ID_FILE_OPEN));
    EXPECT_EQ(frame->openCount, 1);
    EXPECT_EQ(tipText(inner, ID_FILE_NEW), "New");
    // The frame updates it at idle like its own.
    idle();
    EXPECT_FALSE(inner.SendMessage(TB_ISBUTTONENABLED, ID_TEST_UNHANDLED));
}

TEST_F(ToolBarTest, FlyByShowsTheHotButtonsPromptOnAFlatToolbar)
{
    for (const DWORD flyBy : {CBRS_FLYBY, DWORD(0)}) {
        CToolBar flat;
        ASSERT_TRUE(flat.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | flyBy,
                                  CRect(0, 0, 0, 0), AFX_IDW_CONTROLBAR_FIRST + 0x40));
        ASSERT_TRUE(flat.LoadToolBar(IDR_TESTBARS));
        frame->RecalcLayout();
        auto moveTo = [&flat](CPoint point) { flat.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y)); };
        const char* const undoPrompt = flyBy ? "Undo the last action" : "Ready";
        const char* const newPrompt = flyBy ? "Create a new document" : "Ready";

        moveTo(itemRect(flat, flat.CommandToIndex(ID_EDIT_UNDO)).CenterPoint());
        EXPECT_EQ(shownPaneText(0), undoPrompt);
        moveTo(itemRect(flat, flat.CommandToIndex(ID_FILE_NEW)).CenterPoint());
        EXPECT_EQ(shownPaneText(0), newPrompt);
        // Off the buttons the idle prompt returns.
        const CRect last = itemRect(flat, flat.GetCount() - 1);
        moveTo(CPoint(last.right + 20, last.CenterPoint().y));
        EXPECT_EQ(shownPaneText(0), "Ready");
    }
}

}  // namespace
