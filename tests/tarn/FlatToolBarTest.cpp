// The flat toolbar on a real frame: the flat look and its buttons, the
// room a drop-down arrow takes, and clicks through Qt on the arrow and the
// body of a drop-down button, with the dropped menu's choice reaching the
// frame's command routing.
#include "tarn/FlatToolBar.h"

#include "TarnTestFrame.h"
#include "tarn/CoolBar.h"
#include "framework/afxwin.h"
#include "win/PopupMenu.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using testing_support::pumpMessages;

constexpr UINT IDR_COOLFRAME = 400;     // the frame's menu
constexpr UINT IDR_FLATBAR = 430;       // New, Open, separator, Copy and their strip
constexpr UINT IDR_FLATBAR_MENU = 431;  // popup 0: Undo, Cut; popup 1: Paste
constexpr UINT IDR_NOTHING = 499;       // no resource at all

// A frame with the flat toolbar docked on top. It counts the commands it
// handles; its update handler greys Cut.
class CFlatTestFrame : public CFrameWnd {
public:
    int OnCreate(LPCREATESTRUCT cs)
    {
        if (CFrameWnd::OnCreate(cs) == -1)
            return -1;
        if (!m_wndView.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this,
                              AFX_IDW_PANE_FIRST))
            return -1;
        if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP) || !m_wndToolBar.LoadToolBar(IDR_FLATBAR))
            return -1;
        return 0;
    }
    void OnCommandSeen(UINT id) { commands.push_back(id); }
    void OnUpdateCut(CCmdUI* ui) { ui->Enable(FALSE); }

    CWnd m_wndView;
    CFlatToolBar m_wndToolBar;
    std::vector<UINT> commands;

    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CFlatTestFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND_RANGE(ID_FILE_NEW, ID_FILE_OPEN, OnCommandSeen)
    ON_COMMAND_RANGE(ID_EDIT_COPY, ID_EDIT_CUT, OnCommandSeen)
    ON_COMMAND_RANGE(ID_EDIT_UNDO, ID_EDIT_UNDO, OnCommandSeen)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateCut)
END_MESSAGE_MAP()

// A cool bar with the flat toolbar in its band, the toolbar a child of the
// rebar as a browser's is: the arrow's notification reaches the rebar.
class CFlatRebar : public CCoolBar {
public:
    CFlatToolBar m_wndToolBar;

protected:
    int BuildBands() override
    {
        if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC) ||
            !m_wndToolBar.LoadToolBar(IDR_FLATBAR))
            return -1;
        m_wndToolBar.AddDropDownButton(ID_FILE_OPEN, IDR_FLATBAR_MENU, TRUE);
        const CSize size = m_wndToolBar.CalcDynamicLayout(-1, LM_HORZ);
        return InsertBand(&m_wndToolBar, CSize(size.cx + 1, size.cy), 32767, nullptr, -1, TRUE) ? 1 : 0;
    }
};

class CRebarTestFrame : public CFrameWnd {
public:
    int OnCreate(LPCREATESTRUCT cs)
    {
        if (CFrameWnd::OnCreate(cs) == -1)
            return -1;
        if (!m_wndView.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this,
                              AFX_IDW_PANE_FIRST))
            return -1;
        return m_wndRebar.Create(this, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | RBS_VARHEIGHT)
                   ? 0
                   : -1;
    }
    void OnCommandSeen(UINT id) { commands.push_back(id); }

    CWnd m_wndView;
    CFlatRebar m_wndRebar;
    std::vector<UINT> commands;

    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CRebarTestFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND_RANGE(ID_FILE_NEW, ID_FILE_OPEN, OnCommandSeen)
    ON_COMMAND_RANGE(ID_EDIT_UNDO, ID_EDIT_UNDO, OnCommandSeen)
END_MESSAGE_MAP()

// What a tracked popup held, and who owned it.
struct TrackedMenu {
    std::vector<UINT> ids;
    HWND owner = nullptr;
};

std::vector<UINT> itemIds(HMENU menu)
{
    std::vector<UINT> ids;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
        ids.push_back(::GetMenuItemID(menu, i));
    return ids;
}

class FlatToolBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new CFlatTestFrame;
        ASSERT_TRUE(frame->LoadFrame(IDR_COOLFRAME, WS_OVERLAPPEDWINDOW));
        frameHwnd = frame->m_hWnd;
        app.m_pMainWnd = frame;
        frame->MoveWindow(0, 0, 480, 320);
        frame->ShowWindow(SW_SHOW);
        pumpMessages();
        app.OnIdle(0);
    }
    void TearDown() override
    {
        win::setPopupMenuDriver(nullptr);
        // The frame object deletes itself with its window.
        if (::IsWindow(frameHwnd))
            ::DestroyWindow(frameHwnd);
        app.m_pMainWnd = nullptr;
        MSG msg;
        ::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }

    CFlatToolBar& bar() { return frame->m_wndToolBar; }

    // Records every popup tracked from now on and answers with choice.
    void driveMenus(UINT choice)
    {
        win::setPopupMenuDriver([this, choice](HMENU menu, HWND owner) {
            tracked.push_back({itemIds(menu), owner});
            return choice;
        });
    }

    // A left click at a point of the button's rectangle, from its right
    // edge when fromRight, through the bar's Qt widget; then the posted
    // messages.
    void clickButton(UINT id, int dx, bool fromRight) { clickButtonOf(bar(), id, dx, fromRight); }
    static void clickButtonOf(CToolBar& bar, UINT id, int dx, bool fromRight)
    {
        CRect rect;
        bar.GetItemRect(bar.CommandToIndex(id), &rect);
        const POINT client{fromRight ? rect.right - dx : rect.left + dx, rect.CenterPoint().y};
        const POINT screen = tarn_test::toScreen(bar, client);
        tarn_test::sendMouse(bar.m_hWnd, QEvent::MouseButtonPress, screen, true);
        tarn_test::sendMouse(bar.m_hWnd, QEvent::MouseButtonRelease, screen, false);
        pumpMessages();
    }
    int buttonWidth(UINT id)
    {
        CRect rect;
        bar().GetItemRect(bar().CommandToIndex(id), &rect);
        return rect.Width();
    }

    CWinApp app{"Flatapp"};
    CFlatTestFrame* frame = nullptr;
    HWND frameHwnd = nullptr;
    std::vector<TrackedMenu> tracked;
};

TEST_F(FlatToolBarTest, LoadsTheButtonsFlatWithArrowsDrawn)
{
    EXPECT_EQ(bar().GetCount(), 4);
    EXPECT_EQ(bar().GetItemID(0), UINT(ID_FILE_NEW));
    EXPECT_EQ(bar().GetItemID(1), UINT(ID_FILE_OPEN));
    EXPECT_EQ(bar().GetItemID(2), UINT(ID_SEPARATOR));
    EXPECT_EQ(bar().GetItemID(3), UINT(ID_EDIT_COPY));
    EXPECT_TRUE(bar().GetStyle() & TBSTYLE_FLAT);
    const auto extended = DWORD(bar().SendMessage(TB_GETEXTENDEDSTYLE, 0, 0));
    EXPECT_TRUE(extended & TBSTYLE_EX_DRAWDDARROWS);
    EXPECT_STREQ(bar().GetRuntimeClass()->m_lpszClassName, "CFlatToolBar");
    EXPECT_TRUE(bar().IsKindOf(RUNTIME_CLASS(CToolBar)));
}

TEST_F(FlatToolBarTest, RefusesMissingResourcesAndUnknownCommands)
{
    EXPECT_FALSE(bar().LoadToolBar(IDR_NOTHING));
    EXPECT_FALSE(bar().AddDropDownButton(ID_EDIT_UNDO, IDR_FLATBAR_MENU, TRUE));  // no such button
    EXPECT_EQ(bar().GetDropDownMenu(ID_EDIT_UNDO), 0u);
    CFlatToolBar unmade;
    EXPECT_FALSE(unmade.AddDropDownButton(ID_FILE_NEW, IDR_FLATBAR_MENU, TRUE));
}

// The arrow adds its own part beside the body; a whole drop-down draws a
// narrower arrow inside a wider button. The one-row layout grows alike.
TEST_F(FlatToolBarTest, DropDownButtonsGrowTheLayout)
{
    struct Case {
        BOOL arrowOnly;
        int extra;
    };
    for (const Case c : {Case{TRUE, 14}, Case{FALSE, 10}}) {
        SCOPED_TRACE(c.arrowOnly);
        ASSERT_TRUE(bar().LoadToolBar(IDR_FLATBAR));
        const CSize before = bar().CalcDynamicLayout(-1, LM_HORZ);
        const int bodyWidth = buttonWidth(ID_FILE_OPEN);
        ASSERT_TRUE(bar().AddDropDownButton(ID_FILE_OPEN, IDR_FLATBAR_MENU, c.arrowOnly));
        EXPECT_EQ(buttonWidth(ID_FILE_OPEN), bodyWidth + c.extra);
        EXPECT_EQ(bar().CalcDynamicLayout(-1, LM_HORZ).cx, before.cx + c.extra);
        EXPECT_EQ(buttonWidth(ID_FILE_NEW), bodyWidth);  // the others keep their size
    }
}

TEST_F(FlatToolBarTest, ArrowDropsTheFirstPopupAndTheChoiceReachesTheFrame)
{
    ASSERT_TRUE(bar().AddDropDownButton(ID_FILE_OPEN, IDR_FLATBAR_MENU, TRUE));
    driveMenus(ID_EDIT_UNDO);
    clickButton(ID_FILE_OPEN, 4, true);

    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].ids, (std::vector<UINT>{ID_EDIT_UNDO, ID_EDIT_CUT}));
    EXPECT_EQ(tracked[0].owner, frameHwnd);
    // Only the chosen item: the arrow itself sends no command.
    EXPECT_EQ(frame->commands, std::vector<UINT>{ID_EDIT_UNDO});
}

// One click on a drop-down button: what drops, and which commands reach
// the frame.
struct DropDownCase {
    const char* name;
    UINT menu;                       // the drop-down's menu resource
    BOOL arrowOnly;                  // an arrow beside the body, else a whole drop-down
    UINT choice;                     // the item the popup answers with (0: cancelled)
    bool onArrow;                    // the click is on the arrow part, else on the body
    std::size_t drops;               // popups tracked
    std::vector<UINT> commands;      // commands the frame saw
};

void PrintTo(const DropDownCase& c, std::ostream* os) { *os << c.name; }

class FlatToolBarDropDownTest : public FlatToolBarTest, public ::testing::WithParamInterface<DropDownCase> {};

TEST_P(FlatToolBarDropDownTest, ClickDropsAndCommands)
{
    const DropDownCase& c = GetParam();
    ASSERT_TRUE(bar().AddDropDownButton(ID_FILE_OPEN, c.menu, c.arrowOnly));
    driveMenus(c.choice);
    clickButton(ID_FILE_OPEN, 4, c.onArrow);
    EXPECT_EQ(tracked.size(), c.drops);
    EXPECT_EQ(frame->commands, c.commands);
}

// The frame's update handlers grey Cut, so choosing it sends nothing; the
// body of an arrow button sends its own command; a whole drop-down only
// drops; an arrow without its menu resource drops nothing.
INSTANTIATE_TEST_SUITE_P(
    Clicks, FlatToolBarDropDownTest,
    ::testing::Values(
        DropDownCase{"FrameUpdateHandlersGreyTheDroppedItems", IDR_FLATBAR_MENU, TRUE, ID_EDIT_CUT, true, 1, {}},
        DropDownCase{"BodyOfAnArrowButtonSendsItsOwnCommand", IDR_FLATBAR_MENU, TRUE, ID_EDIT_UNDO, false, 0,
                     {ID_FILE_OPEN}},
        DropDownCase{"WholeDropDownButtonOnlyDrops", IDR_FLATBAR_MENU, FALSE, 0, false, 1, {}},
        DropDownCase{"ArrowWithoutItsMenuResourceDropsNothing", IDR_NOTHING, TRUE, ID_EDIT_UNDO, true, 0, {}}),
    [](const ::testing::TestParamInfo<DropDownCase>& testCase) { return std::string(testCase.param.name); });

// In a rebar the arrow's choice and the body's click both still reach the
// frame, which owns the dropped menu.
TEST_F(FlatToolBarTest, InARebarBandCommandsStillReachTheFrame)
{
    auto* rebarFrame = new CRebarTestFrame;
    ASSERT_TRUE(rebarFrame->LoadFrame(IDR_COOLFRAME, WS_OVERLAPPEDWINDOW));
    const HWND rebarFrameHwnd = rebarFrame->m_hWnd;
    rebarFrame->MoveWindow(0, 0, 480, 320);
    rebarFrame->ShowWindow(SW_SHOW);
    pumpMessages();
    CFlatToolBar& inBand = rebarFrame->m_wndRebar.m_wndToolBar;
    ASSERT_EQ(::GetParent(inBand.m_hWnd), rebarFrame->m_wndRebar.m_hWnd);

    win::setPopupMenuDriver([&](HMENU menu, HWND owner) {
        tracked.push_back({itemIds(menu), owner});
        return UINT(ID_EDIT_UNDO);
    });
    clickButtonOf(inBand, ID_FILE_OPEN, 4, true);
    clickButtonOf(inBand, ID_FILE_OPEN, 4, false);

    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].owner, rebarFrameHwnd);
    EXPECT_EQ(rebarFrame->commands, (std::vector<UINT>{ID_EDIT_UNDO, ID_FILE_OPEN}));
    ::DestroyWindow(rebarFrameHwnd);
}

}  // namespace
