// The cool bar on a real frame: bands built during creation, creation that
// fails without leaving windows, the frame's layout and bar toggle, height
// changes, commands and idle updates of the bars in its bands.
#include "tarn/CoolBar.h"

#include "framework/AfxPriv.h"
#include "framework/CToolBar.h"
#include "framework/afxwin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT IDR_COOLFRAME = 400;  // the frame's menu, with View > Toolbar
constexpr UINT ID_PROBE_BAR = 420;
constexpr UINT ID_PLAIN_CHILD = 421;
constexpr UINT ID_BAND_COMMAND = 32850;
constexpr DWORD kBandBarStyle = WS_CHILD | WS_VISIBLE | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
constexpr DWORD kRebarStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | RBS_TOOLTIPS |
                              RBS_VARHEIGHT | RBS_BANDBORDERS;

// A bar to put in a band: it records the idle updates it gets.
class CProbeBar : public CControlBar {
public:
    BOOL Create(CWnd* parent)
    {
        return CWnd::Create(AFX_WND, "probe", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 20), parent, ID_PROBE_BAR);
    }
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disable) override
    {
        targets.push_back(target);
        disables.push_back(disable);
    }
    std::vector<CFrameWnd*> targets;
    std::vector<BOOL> disables;
};

// A cool bar whose bands hold the probe bar, made as the frame's child, and
// a plain window made inside the rebar; it answers what the test asks.
class CTwoBandBar : public CCoolBar {
public:
    int answer = 1;
    CProbeBar probe;
    CWnd plain;
    HWND probeWindow = nullptr;
    HWND plainWindow = nullptr;
    int builds = 0;

protected:
    int BuildBands() override
    {
        ++builds;
        // The rebar control is up by now.
        EXPECT_EQ(GetBandCount(), 0);
        if (!probe.Create(GetParent()))
            return -1;
        probeWindow = probe.m_hWnd;
        if (!plain.Create(AFX_WND, "plain", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this, ID_PLAIN_CHILD))
            return -1;
        plainWindow = plain.m_hWnd;
        if (!InsertBand(&probe, CSize(40, 20), 200))
            return 0;
        if (!InsertBand(&plain, CSize(150, 24), 0, "Address", -1, TRUE))
            return 0;
        return answer;
    }
};

// A cool bar with the framework's toolbar in its one band, made from the
// toolbar resource of the frame (New, Open, Copy).
class CToolBand : public CCoolBar {
public:
    CToolBar toolBar;

protected:
    int BuildBands() override
    {
        if (!toolBar.Create(this, kBandBarStyle, AFX_IDW_TOOLBAR) || !toolBar.LoadToolBar(IDR_COOLFRAME))
            return -1;
        const CSize size = toolBar.CalcDynamicLayout(-1, LM_HORZ);
        return InsertBand(&toolBar, size, 32767) ? 1 : 0;
    }
};

// The frame: a stand-in view in the pane id, and handlers for what the
// bands' children send.
class CCoolBarFrame : public CFrameWnd {
public:
    void OnBandCommand() { ++commands; }
    void OnFileOpen() { ++opens; }
    void OnPlainClick(NMHDR*, LRESULT* result)
    {
        ++clicks;
        *result = 7;
    }
    int commands = 0;
    int opens = 0;
    int clicks = 0;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCoolBarFrame, CFrameWnd)
    ON_COMMAND(ID_BAND_COMMAND, OnBandCommand)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_NOTIFY(NM_CLICK, ID_PLAIN_CHILD, OnPlainClick)
END_MESSAGE_MAP()

CRect rectInParent(HWND hwnd)
{
    CRect rect;
    ::GetWindowRect(hwnd, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(hwnd), reinterpret_cast<LPPOINT>(&rect), 2);
    return rect;
}

class CoolBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new CCoolBarFrame;
        ASSERT_TRUE(frame->LoadFrame(IDR_COOLFRAME, WS_OVERLAPPEDWINDOW));
        frameHwnd = frame->m_hWnd;
        frame->MoveWindow(0, 0, 640, 480);
        ASSERT_TRUE(view.Create(AFX_WND, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), frame, AFX_IDW_PANE_FIRST));
    }
    void TearDown() override
    {
        if (::IsWindow(frameHwnd))
            ::DestroyWindow(frameHwnd);
    }
    CRect frameClient() const
    {
        CRect client;
        ::GetClientRect(frameHwnd, &client);
        return client;
    }

    CWinApp app{"Coolbarapp"};
    CCoolBarFrame* frame = nullptr;
    HWND frameHwnd = nullptr;
    CWnd view;
    CTwoBandBar bar;
};

TEST_F(CoolBarTest, CreateBuildsTheBandsInsideTheRebar)
{
    ASSERT_TRUE(bar.Create(frame, kRebarStyle, CBRS_ALIGN_TOP, AFX_IDW_TOOLBAR));
    EXPECT_EQ(bar.builds, 1);
    char className[32] = {};
    ::GetClassName(bar.m_hWnd, className, int(sizeof className));
    EXPECT_STREQ(className, REBARCLASSNAME);
    EXPECT_EQ(bar.GetDlgCtrlID(), int(AFX_IDW_TOOLBAR));
    EXPECT_EQ(bar.GetStyle() & kRebarStyle, kRebarStyle);
    EXPECT_EQ(bar.m_dwStyle, CBRS_ALIGN_TOP);

    EXPECT_EQ(bar.SendMessage(RB_GETBANDCOUNT), 2);
    // Both children live in the rebar now; the bar made as the frame's
    // child is no longer one of the frame's bars.
    EXPECT_EQ(::GetParent(bar.probeWindow), bar.m_hWnd);
    EXPECT_EQ(::GetParent(bar.plainWindow), bar.m_hWnd);
    EXPECT_EQ(frame->GetControlBar(ID_PROBE_BAR), nullptr);
    EXPECT_EQ(frame->GetControlBar(AFX_IDW_TOOLBAR), &bar);

    struct Expected {
        HWND child;
        UINT minWidth, minHeight, width;
        bool newRow;
        const char* label;
    };
    const Expected bands[] = {
        {bar.probeWindow, 40, 20, 200, false, ""},
        {bar.plainWindow, 150, 24, 0, true, "Address"},
    };
    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        const Expected& want = bands[index];
        char text[32] = {};
        REBARBANDINFO info{};
        info.cbSize = sizeof info;
        info.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_TEXT;
        info.lpText = text;
        info.cch = sizeof text;
        ASSERT_TRUE(bar.SendMessage(RB_GETBANDINFO, WPARAM(index), reinterpret_cast<LPARAM>(&info)));
        EXPECT_EQ(info.hwndChild, want.child);
        EXPECT_EQ(info.cxMinChild, want.minWidth);
        EXPECT_EQ(info.cyMinChild, want.minHeight);
        EXPECT_EQ(info.cx, want.width);
        EXPECT_EQ((info.fStyle & RBBS_BREAK) != 0, want.newRow);
        EXPECT_TRUE(info.fStyle & RBBS_CHILDEDGE);
        EXPECT_STREQ(text, want.label);
    }

    bar.SetColors(RGB(1, 2, 3), RGB(200, 201, 202));
    EXPECT_EQ(COLORREF(bar.SendMessage(RB_GETTEXTCOLOR)), RGB(1, 2, 3));
    EXPECT_EQ(COLORREF(bar.SendMessage(RB_GETBKCOLOR)), RGB(200, 201, 202));
}

TEST_F(CoolBarTest, AnyAnswerButOneFromBuildBandsFailsTheCreationAndLeavesNoWindow)
{
    for (int answer : {0, -1, 2}) {
        SCOPED_TRACE(answer);
        CTwoBandBar failing;
        failing.answer = answer;
        EXPECT_FALSE(failing.Create(frame, kRebarStyle));
        EXPECT_EQ(failing.builds, 1);
        EXPECT_EQ(failing.m_hWnd, nullptr);
        EXPECT_FALSE(::IsWindow(failing.probeWindow));
        EXPECT_FALSE(::IsWindow(failing.plainWindow));
        EXPECT_EQ(::GetDlgItem(frameHwnd, AFX_IDW_TOOLBAR), nullptr);
        EXPECT_EQ(frame->GetControlBar(AFX_IDW_TOOLBAR), nullptr);
    }
    // A bar whose BuildBands is the default one has no bands and stands.
    CCoolBar empty;
    ASSERT_TRUE(empty.Create(frame, kRebarStyle));
    EXPECT_EQ(empty.GetBandCount(), 0);
}

TEST_F(CoolBarTest, TheRebarTakesTheTopEdgeAndTheToolbarCommandHidesIt)
{
    ASSERT_TRUE(bar.Create(frame, kRebarStyle, CBRS_ALIGN_TOP, AFX_IDW_TOOLBAR));
    frame->RecalcLayout();
    const CRect client = frameClient();
    const int height = bar.GetBarHeight() + 2;  // the rows and the one-pixel border
    EXPECT_GT(bar.GetBarHeight(), 0);
    EXPECT_EQ(bar.CalcFixedLayout(TRUE, TRUE), CSize(client.Width(), height));
    EXPECT_EQ(rectInParent(bar.m_hWnd), CRect(0, 0, client.Width(), height));
    EXPECT_EQ(rectInParent(view.m_hWnd), CRect(0, height, client.Width(), client.bottom));

    // View > Toolbar: the frame's bar toggle finds the rebar by its id.
    frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_FALSE(bar.IsVisible());
    frame->RecalcLayout();
    EXPECT_EQ(rectInParent(view.m_hWnd), client);
    frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_TRUE(bar.IsVisible());
    frame->RecalcLayout();
    EXPECT_EQ(rectInParent(view.m_hWnd).top, height);
}

TEST_F(CoolBarTest, AHeightChangeLaysTheFrameOutAgain)
{
    ASSERT_TRUE(bar.Create(frame, kRebarStyle, CBRS_ALIGN_TOP, AFX_IDW_TOOLBAR));
    frame->RecalcLayout();
    const int before = rectInParent(view.m_hWnd).top;

    // A third, taller band on a row of its own: the rebar grows and says so.
    CWnd tall;
    ASSERT_TRUE(tall.Create(AFX_WND, "tall", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &bar, 422));
    ASSERT_TRUE(bar.InsertBand(&tall, CSize(50, 40), 0, nullptr, -1, TRUE));
    const int after = bar.GetBarHeight() + 2;
    EXPECT_GE(after, before + 40);
    EXPECT_EQ(rectInParent(view.m_hWnd).top, after);
    EXPECT_EQ(rectInParent(bar.m_hWnd).Height(), after);
}

TEST_F(CoolBarTest, CommandsAndNotificationsOfBandChildrenReachTheFrame)
{
    ASSERT_TRUE(bar.Create(frame, kRebarStyle, CBRS_ALIGN_TOP, AFX_IDW_TOOLBAR));
    // What a toolbar button in a band sends to its parent, the rebar.
    ::SendMessage(bar.m_hWnd, WM_COMMAND, MAKEWPARAM(ID_BAND_COMMAND, 0), reinterpret_cast<LPARAM>(bar.plainWindow));
    EXPECT_EQ(frame->commands, 1);

    NMHDR header{bar.plainWindow, ID_PLAIN_CHILD, NM_CLICK};
    EXPECT_EQ(::SendMessage(bar.m_hWnd, WM_NOTIFY, ID_PLAIN_CHILD, reinterpret_cast<LPARAM>(&header)), 7);
    EXPECT_EQ(frame->clicks, 1);
}

TEST_F(CoolBarTest, IdleUpdatesReachTheBarsInTheBands)
{
    ASSERT_TRUE(bar.Create(frame, kRebarStyle, CBRS_ALIGN_TOP, AFX_IDW_TOOLBAR));
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    ASSERT_EQ(bar.probe.targets.size(), 1u);
    EXPECT_EQ(bar.probe.targets[0], frame);
    EXPECT_EQ(bar.probe.disables[0], TRUE);

    // A hidden cool bar updates nothing inside.
    frame->ShowControlBar(&bar, FALSE, FALSE);
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_EQ(bar.probe.targets.size(), 1u);
}

TEST_F(CoolBarTest, AToolbarInABandIsUpdatedAndClickedThroughTheFrame)
{
    CToolBand tools;
    ASSERT_TRUE(tools.Create(frame, kRebarStyle));
    CToolBar& toolBar = tools.toolBar;
    ASSERT_EQ(::GetParent(toolBar.m_hWnd), tools.m_hWnd);
    // The toolbar carries the frame's bar id, but the frame's bar is the rebar.
    EXPECT_EQ(frame->GetControlBar(AFX_IDW_TOOLBAR), &tools);

    // The idle update through the cool bar: only Open has a handler.
    tools.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_FALSE(toolBar.SendMessage(TB_ISBUTTONENABLED, ID_FILE_NEW));
    EXPECT_TRUE(toolBar.SendMessage(TB_ISBUTTONENABLED, ID_FILE_OPEN));
    EXPECT_FALSE(toolBar.SendMessage(TB_ISBUTTONENABLED, ID_EDIT_COPY));

    // A click on Open goes from the toolbar to the rebar to the frame.
    frame->RecalcLayout();
    CRect button;
    toolBar.GetItemRect(toolBar.CommandToIndex(ID_FILE_OPEN), &button);
    const LPARAM at = MAKELPARAM(button.CenterPoint().x, button.CenterPoint().y);
    toolBar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    toolBar.SendMessage(WM_LBUTTONUP, 0, at);
    EXPECT_EQ(frame->opens, 1);
}

}  // namespace
