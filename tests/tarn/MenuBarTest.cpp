// The menu bar on a real frame: its buttons are the menu's top-level items,
// it stands in for the frame's own menu strip, its popups go through the
// frame, and the frame's pre-translation filter gives it Alt, F10 and
// Alt+letter.
#include "tarn/MenuBar.h"

#include "framework/afxwin.h"
#include "win/PopupMenu.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testing_support::pumpMessages;

constexpr UINT IDR_COOLFRAME = 400;  // File (New, Open, Exit), Edit (Undo, Copy), View (Toolbar)
constexpr UINT IDR_NOTHING = 499;

// Copy has a handler and Undo none, so the frame's popup update greys Undo.
class CMenuBarTestFrame : public CFrameWnd {
public:
    void OnEditCopy() { ++copies; }
    int copies = 0;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMenuBarTestFrame, CFrameWnd)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
END_MESSAGE_MAP()

struct TrackedPopup {
    HMENU menu;
    HWND owner;
    bool undoGrey;  // what the frame's update left on Edit > Undo
};

class MenuBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new CMenuBarTestFrame;
        ASSERT_TRUE(frame->LoadFrame(IDR_COOLFRAME, WS_OVERLAPPEDWINDOW));
        frameHwnd = frame->m_hWnd;
        frameMenu = ::GetMenu(frameHwnd);
        ASSERT_NE(frameMenu, nullptr);
        frame->MoveWindow(0, 0, 480, 320);
        frame->ShowWindow(SW_SHOW);
        ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY |
                                          CBRS_SIZE_DYNAMIC));
        // Every popup is answered by the driver with the command in `answer`.
        win::setPopupMenuDriver([this](HMENU menu, HWND owner) {
            const UINT undo = ::GetMenuState(menu, ID_EDIT_UNDO, MF_BYCOMMAND);
            tracked.push_back({menu, owner, undo != UINT(-1) && (undo & MF_GRAYED) != 0});
            return answer;
        });
    }
    void TearDown() override
    {
        win::setPopupMenuDriver(nullptr);
        if (::IsWindow(frameHwnd))
            ::DestroyWindow(frameHwnd);
    }

    // Offers a message to the filter as the frame's pre-translation does.
    BOOL offer(UINT message, WPARAM wParam, LPARAM lParam = 0)
    {
        MSG msg{};
        msg.hwnd = frameHwnd;
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        return bar.FilterFrameMessage(&msg);
    }
    CRect itemRect(int index) const
    {
        CRect rect;
        bar.GetItemRect(index, &rect);
        return rect;
    }

    CWinApp app{"Menubarapp"};
    CMenuBarTestFrame* frame = nullptr;
    HWND frameHwnd = nullptr;
    HMENU frameMenu = nullptr;
    CMenuBar bar;
    std::vector<TrackedPopup> tracked;
    UINT answer = 0;
};

TEST_F(MenuBarTest, LoadingGivesOneButtonPerTopLevelItemAndReturnsThePreviousMenu)
{
    EXPECT_EQ(bar.LoadMenuA(IDR_COOLFRAME), nullptr);
    HMENU first = bar.GetMenu();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(bar.GetCount(), 3);
    EXPECT_EQ(bar.GetButtonText(0), CString("&File"));
    EXPECT_EQ(bar.GetButtonText(1), CString("&Edit"));
    EXPECT_EQ(bar.GetButtonText(2), CString("&View"));

    // A second load hands the first menu back to the caller.
    HMENU previous = bar.LoadMenuA(IDR_COOLFRAME);
    EXPECT_EQ(previous, first);
    EXPECT_NE(bar.GetMenu(), first);
    EXPECT_EQ(bar.GetCount(), 3);
    ASSERT_TRUE(::IsMenu(previous));
    ::DestroyMenu(previous);

    // A missing resource changes nothing.
    HMENU current = bar.GetMenu();
    EXPECT_EQ(bar.LoadMenuA(IDR_NOTHING), nullptr);
    EXPECT_EQ(bar.GetMenu(), current);
    EXPECT_EQ(bar.GetCount(), 3);
}

TEST_F(MenuBarTest, MeasuresAsOneRowOfTextButtons)
{
    bar.LoadMenuA(IDR_COOLFRAME);
    const CRect first = itemRect(0);
    EXPECT_GT(first.Height(), 0);
    int total = 0;
    for (int i = 0; i < bar.GetCount(); ++i) {
        const CRect r = itemRect(i);
        SCOPED_TRACE(i);
        EXPECT_GT(r.Width(), 0);
        EXPECT_EQ(r.Height(), first.Height());
        EXPECT_EQ(r.top, first.top);
        if (i > 0) {
            EXPECT_EQ(r.left, itemRect(i - 1).right);
        }
        total += r.Width();
    }
    // The one-row width is the buttons side by side plus the bar's borders.
    const CRect borders = bar.GetBorders();
    const CSize size = bar.CalcDynamicLayout(-1, LM_HORZ);
    EXPECT_EQ(size.cx, total + borders.left + borders.right);
    EXPECT_GE(size.cy, first.Height());
}

TEST_F(MenuBarTest, TakesThePlaceOfTheFramesMenuStripAndGivesItBack)
{
    bar.LoadMenuA(IDR_COOLFRAME);
    EXPECT_EQ(::GetMenu(frameHwnd), nullptr);
    EXPECT_EQ(bar.GetFrameMenu(), frameMenu);
    // The frame's menu lives on for its update handlers and default menu.
    EXPECT_TRUE(::IsMenu(frameMenu));
    EXPECT_EQ(frame->m_hMenuDefault, frameMenu);

    bar.DestroyWindow();
    EXPECT_EQ(::GetMenu(frameHwnd), frameMenu);
}

// A program builds its bars inside the frame's creation, before the frame
// reads its menu back as the default menu.
class CFrameWithMenuBar : public CFrameWnd {
public:
    int OnCreate(LPCREATESTRUCT cs)
    {
        if (CFrameWnd::OnCreate(cs) == -1)
            return -1;
        if (!bar.Create(this) || bar.LoadMenuA(IDR_COOLFRAME) != nullptr)
            return -1;
        menuDuringCreate = ::GetMenu(m_hWnd);
        return 0;
    }
    CMenuBar bar;
    HMENU menuDuringCreate = nullptr;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CFrameWithMenuBar, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(MenuBarInFrameCreation, HidesTheStripOnceTheFrameStandsAndKeepsItsDefaultMenu)
{
    CWinApp app("Menubarapp");
    auto* frame = new CFrameWithMenuBar;
    ASSERT_TRUE(frame->LoadFrame(IDR_COOLFRAME, WS_OVERLAPPEDWINDOW));
    HWND hwnd = frame->m_hWnd;
    app.m_pMainWnd = frame;
    ASSERT_NE(frame->menuDuringCreate, nullptr);
    EXPECT_EQ(frame->m_hMenuDefault, frame->menuDuringCreate);
    // The first idle turn of the shown main window hides the strip.
    frame->ShowWindow(SW_SHOW);
    app.OnIdle(0);
    EXPECT_EQ(::GetMenu(hwnd), nullptr);
    EXPECT_EQ(frame->bar.GetFrameMenu(), frame->m_hMenuDefault);
    EXPECT_EQ(frame->bar.GetCount(), 3);
    ::DestroyWindow(hwnd);
}

TEST_F(MenuBarTest, ClickOnAButtonTracksItsPopupThroughTheFrame)
{
    bar.LoadMenuA(IDR_COOLFRAME);
    answer = ID_EDIT_COPY;
    const CPoint centre = itemRect(1).CenterPoint();
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].menu, ::GetSubMenu(bar.GetMenu(), 1));
    EXPECT_EQ(tracked[0].owner, frameHwnd);
    EXPECT_TRUE(tracked[0].undoGrey) << "WM_INITMENUPOPUP did not reach the frame";
    pumpMessages();
    EXPECT_EQ(frame->copies, 1);
    EXPECT_FALSE(bar.IsKeyboardActive());
}

TEST_F(MenuBarTest, FilterTakesOnlyItsOwnKeys)
{
    bar.LoadMenuA(IDR_COOLFRAME);
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        BOOL consumed;
        int opened;  // top-level item whose popup opens, or -1
    };
    const Case cases[] = {
        {"Alt+F as a character", WM_SYSCHAR, 'f', TRUE, 0},
        {"Alt+V with the capital", WM_SYSCHAR, 'V', TRUE, 2},
        {"Alt+E as a key", WM_SYSKEYDOWN, 'E', TRUE, 1},
        {"Alt+Q, no such mnemonic", WM_SYSCHAR, 'q', FALSE, -1},
        {"plain key", WM_KEYDOWN, 'A', FALSE, -1},
        {"plain character", WM_CHAR, 'f', FALSE, -1},
        {"mouse", WM_LBUTTONDOWN, MK_LBUTTON, FALSE, -1},
        {"mouse move", WM_MOUSEMOVE, 0, FALSE, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tracked.clear();
        EXPECT_EQ(offer(c.message, c.wParam), c.consumed);
        if (c.opened < 0) {
            EXPECT_TRUE(tracked.empty());
        } else {
            ASSERT_EQ(tracked.size(), 1u);
            EXPECT_EQ(tracked[0].menu, ::GetSubMenu(bar.GetMenu(), c.opened));
            EXPECT_EQ(tracked[0].owner, frameHwnd);
        }
        EXPECT_FALSE(bar.IsKeyboardActive());
    }
}

TEST_F(MenuBarTest, KeyboardModeFromF10OrAltAlone)
{
    bar.LoadMenuA(IDR_COOLFRAME);
    EXPECT_TRUE(offer(WM_SYSKEYDOWN, VK_F10));
    EXPECT_FALSE(bar.IsKeyboardActive());
    EXPECT_TRUE(offer(WM_SYSKEYUP, VK_F10));
    ASSERT_TRUE(bar.IsKeyboardActive());
    EXPECT_EQ(bar.GetHotItem(), 0);

    // Every key is the bar's now; Left and Right move and wrap.
    EXPECT_TRUE(offer(WM_KEYDOWN, VK_RIGHT));
    EXPECT_EQ(bar.GetHotItem(), 1);
    EXPECT_TRUE(offer(WM_KEYDOWN, VK_LEFT));
    EXPECT_TRUE(offer(WM_KEYDOWN, VK_LEFT));
    EXPECT_EQ(bar.GetHotItem(), 2);
    EXPECT_TRUE(offer(WM_KEYUP, VK_LEFT));
    EXPECT_TRUE(offer(WM_KEYDOWN, 'Z'));
    EXPECT_TRUE(tracked.empty());

    // Down opens the hot item's popup.
    EXPECT_TRUE(offer(WM_KEYDOWN, VK_DOWN));
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].menu, ::GetSubMenu(bar.GetMenu(), 2));

    // Esc leaves.
    EXPECT_TRUE(offer(WM_SYSKEYDOWN, VK_F10));
    EXPECT_TRUE(offer(WM_SYSKEYUP, VK_F10));
    ASSERT_TRUE(bar.IsKeyboardActive());
    EXPECT_TRUE(offer(WM_KEYDOWN, VK_ESCAPE));
    EXPECT_FALSE(bar.IsKeyboardActive());
    EXPECT_EQ(bar.GetHotItem(), -1);
    EXPECT_FALSE(offer(WM_KEYDOWN, 'A'));

    // Alt alone enters too; Alt with a key between does not.
    EXPECT_TRUE(offer(WM_SYSKEYDOWN, VK_MENU));
    EXPECT_TRUE(offer(WM_SYSKEYUP, VK_MENU));
    EXPECT_TRUE(bar.IsKeyboardActive());
    EXPECT_TRUE(offer(WM_KEYDOWN, VK_ESCAPE));
    EXPECT_TRUE(offer(WM_SYSKEYDOWN, VK_MENU));
    EXPECT_FALSE(offer(WM_SYSKEYDOWN, 'X'));
    EXPECT_FALSE(offer(WM_SYSKEYUP, VK_MENU));
    EXPECT_FALSE(bar.IsKeyboardActive());
}

TEST_F(MenuBarTest, MnemonicInKeyboardModeOpensAndClickElsewhereLeaves)
{
    bar.LoadMenuA(IDR_COOLFRAME);
    offer(WM_SYSKEYDOWN, VK_F10);
    offer(WM_SYSKEYUP, VK_F10);
    EXPECT_TRUE(offer(WM_KEYDOWN, 'E'));
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].menu, ::GetSubMenu(bar.GetMenu(), 1));
    EXPECT_FALSE(bar.IsKeyboardActive());

    offer(WM_SYSKEYDOWN, VK_F10);
    offer(WM_SYSKEYUP, VK_F10);
    ASSERT_TRUE(bar.IsKeyboardActive());
    EXPECT_FALSE(offer(WM_LBUTTONDOWN, MK_LBUTTON));
    EXPECT_FALSE(bar.IsKeyboardActive());
}

}  // namespace
