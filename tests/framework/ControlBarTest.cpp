// Control bars in a frame: each visible bar takes its edge of the client
// area in creation order and the view the rest; the bar-toggle commands and
// their menu checks; etched borders in the non-client area; idle updates;
// registration with the frame; commands a bar passes on to its owner.
#include "BarsTestSupport.h"

#include <vector>

namespace {

using namespace bars_test;

// A bar of fixed thickness that counts its command-UI updates.
class CBlockBar : public CControlBar {
public:
    explicit CBlockBar(int thickness = 20) : m_thickness(thickness) { SetBorders(0, 0, 0, 0); }
    BOOL Create(CWnd* parent, DWORD style, UINT id)
    {
        // The bar is created with an empty rectangle and has no extent until the frame lays it
        // out, so tests run idle or a layout before measuring it.
        return CWnd::Create(AFX_WND, nullptr, takeBarStyle(style), CRect(0, 0, 0, 0), parent, id);
    }
    CSize CalcFixedLayout(BOOL stretch, BOOL horz) override
    {
        // A stretched bar asks for 32767 along its edge, which the layout cuts to the space left;
        // across the edge it asks for its thickness. A horizontal bar of 10 gives (32767, 10), and
        // an unstretched one (10, 10).
        return CSize(stretch && horz ? 32767 : m_thickness, stretch && !horz ? 32767 : m_thickness);
    }
    void OnUpdateCmdUI(CFrameWnd* target, BOOL) override
    {
        // Only the call and its target are recorded; no item is updated.
        ++updates;
        lastTarget = target;
    }
    int m_thickness;
    int updates = 0;
    CFrameWnd* lastTarget = nullptr;
};

// Records what an update handler did to the item.
class RecordingCmdUI : public CCmdUI {
public:
    explicit RecordingCmdUI(UINT id) { m_nID = id; }
    void Enable(BOOL on) override
    {
        // This override replaces the base version, so it must set the flag itself to show that the
        // enabled state was decided.
        m_bEnableChanged = TRUE;
        enabled = on != FALSE;
    }
    void SetCheck(int state) override { check = state; }
    bool enabled = true;
    // -1 means SetCheck was not called, which keeps "no answer" apart from unchecked (0).
    int check = -1;
};

// Tests count up from this id, so bars living in the same frame at once have different ids.
constexpr UINT kBarId = AFX_IDW_CONTROLBAR_FIRST + 0x30;

class ControlBarTest : public BarsFixture {
protected:
    RecordingCmdUI update(UINT id)
    {
        RecordingCmdUI ui(id);
        // TRUE asks for the item to be disabled when no handler is found. A fresh recorder for
        // each call keeps one update from colouring the next.
        ui.DoUpdate(frame, TRUE);
        return ui;
    }
    // Heights come from the bars' own layout answer, so the expected rectangles hold whatever size
    // the bars choose.
    int toolBarHeight() { return frame->m_wndToolBar.CalcFixedLayout(TRUE, TRUE).cy; }
    int statusBarHeight() { return frame->m_wndStatusBar.CalcFixedLayout(TRUE, TRUE).cy; }
};

TEST_F(ControlBarTest, BarsTakeTheirEdgesAndTheViewGetsExactlyTheRest)
{
    const CRect client = frameClient();
    const int top = toolBarHeight();
    const int bottom = statusBarHeight();
    ASSERT_GT(top, 0);
    ASSERT_GT(bottom, 0);
    EXPECT_EQ(rectInFrame(frame->m_wndToolBar), CRect(0, 0, client.right, top));
    EXPECT_EQ(rectInFrame(frame->m_wndStatusBar), CRect(0, client.bottom - bottom, client.right, client.bottom));
    // The view's edges are the bars' inner edges, which rules out both a gap and an overlap.
    EXPECT_EQ(rectInFrame(frame->m_wndView), CRect(0, top, client.right, client.bottom - bottom));

    // Resizing the frame lays out again.
    frame->MoveWindow(0, 0, 300, 400);
    const CRect resized = frameClient();
    EXPECT_EQ(rectInFrame(frame->m_wndStatusBar),
              CRect(0, resized.bottom - bottom, resized.right, resized.bottom));
    EXPECT_EQ(rectInFrame(frame->m_wndView), CRect(0, top, resized.right, resized.bottom - bottom));
}

TEST_F(ControlBarTest, LaterBarsStackInsideEarlierOnesOnEveryEdge)
{
    // Each bar takes its edge from what earlier bars left. The left and right bars therefore start
    // below the second top bar, and the bottom bar, created last, spans only from x = 30 to 40
    // short of the right side.
    CBlockBar second(10), left(30), right(40), bottom(15);
    ASSERT_TRUE(second.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, kBarId));
    ASSERT_TRUE(left.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT, kBarId + 1));
    ASSERT_TRUE(right.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_RIGHT, kBarId + 2));
    ASSERT_TRUE(bottom.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM, kBarId + 3));
    // New bars ask for a layout at idle.
    idle();

    const CRect c = frameClient();
    const int top = toolBarHeight();
    const int status = c.bottom - statusBarHeight();
    EXPECT_EQ(rectInFrame(second), CRect(0, top, c.right, top + 10));
    EXPECT_EQ(rectInFrame(left), CRect(0, top + 10, 30, status));
    EXPECT_EQ(rectInFrame(right), CRect(c.right - 40, top + 10, c.right, status));
    EXPECT_EQ(rectInFrame(bottom), CRect(30, status - 15, c.right - 40, status));
    EXPECT_EQ(rectInFrame(frame->m_wndView), CRect(30, top + 10, c.right - 40, status - 15));
}

TEST_F(ControlBarTest, BarCheckCommandsToggleTheBarAndItsMenuCheck)
{
    struct Case {
        UINT command;
        CControlBar* bar;
    };
    for (const Case& c : {Case{ID_VIEW_TOOLBAR, &frame->m_wndToolBar}, Case{ID_VIEW_STATUS_BAR, &frame->m_wndStatusBar}}) {
        EXPECT_EQ(update(c.command).check, 1) << c.command;
        frame->SendMessage(WM_COMMAND, c.command);
        EXPECT_FALSE(c.bar->IsVisible()) << c.command;
        const RecordingCmdUI hidden = update(c.command);
        EXPECT_EQ(hidden.check, 0) << c.command;
        // A hidden bar's command must stay enabled, or the user could not bring the bar back.
        EXPECT_TRUE(hidden.enabled) << c.command;
        frame->SendMessage(WM_COMMAND, c.command);
        EXPECT_TRUE(c.bar->IsVisible()) << c.command;
        EXPECT_EQ(update(c.command).check, 1) << c.command;
    }
}

TEST_F(ControlBarTest, AHiddenBarGivesItsSpaceToTheView)
{
    // Hiding bars does not change the frame's own client area, so one measurement serves both
    // steps.
    const CRect client = frameClient();
    frame->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    EXPECT_EQ(rectInFrame(frame->m_wndView), CRect(0, toolBarHeight(), client.right, client.bottom));
    frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_EQ(rectInFrame(frame->m_wndView), client);
}

TEST_F(ControlBarTest, ADelayedShowLaysOutAtIdle)
{
    const CRect before = rectInFrame(frame->m_wndView);
    // The arguments are hide, then delay: the view keeps its old rectangle until the idle pass
    // does the layout.
    frame->ShowControlBar(&frame->m_wndStatusBar, FALSE, TRUE);
    EXPECT_EQ(rectInFrame(frame->m_wndView), before);
    idle();
    EXPECT_EQ(rectInFrame(frame->m_wndView).bottom, frameClient().bottom);
}

TEST_F(ControlBarTest, WithoutItsBarTheToggleDoesNothingAndIsDisabled)
{
    EXPECT_FALSE(frame->OnBarCheck(ID_VIEW_REBAR));
    frame->m_wndToolBar.DestroyWindow();
    EXPECT_EQ(frame->GetControlBar(AFX_IDW_TOOLBAR), nullptr);
    EXPECT_FALSE(frame->OnBarCheck(ID_VIEW_TOOLBAR));
    const RecordingCmdUI ui = update(ID_VIEW_TOOLBAR);
    EXPECT_FALSE(ui.enabled);
    // With no bar to report on, the update handler sets no check and the item falls to the
    // automatic disabling.
    EXPECT_EQ(ui.check, -1);
}

TEST_F(ControlBarTest, OnlyBarsDirectlyInTheFrameAreTheFrames)
{
    CBlockBar outer(40);
    ASSERT_TRUE(outer.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, kBarId));
    // The inner bar's parent is the outer bar, so the frame's lookup does not find it and it gets
    // no dock site. The idle pass still reaches it, with the frame as target.
    CBlockBar inner(10);
    ASSERT_TRUE(inner.Create(&outer, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, kBarId + 1));
    EXPECT_EQ(frame->GetControlBar(kBarId), &outer);
    EXPECT_EQ(frame->GetControlBar(kBarId + 1), nullptr);
    EXPECT_EQ(outer.m_pDockSite, frame);
    EXPECT_EQ(inner.m_pDockSite, nullptr);
    // Both still answer to the frame at idle.
    idle();
    EXPECT_EQ(inner.lastTarget, frame);
}

TEST_F(ControlBarTest, IdleUpdatesReachOnlyVisibleBars)
{
    CBlockBar shown, hidden;
    ASSERT_TRUE(shown.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, kBarId));
    ASSERT_TRUE(hidden.Create(frame, WS_CHILD | CBRS_ALIGN_TOP, kBarId + 1));
    idle();
    // Exactly one update for one idle pass; the bar created without WS_VISIBLE gets none.
    EXPECT_EQ(shown.updates, 1);
    EXPECT_EQ(shown.lastTarget, frame);
    EXPECT_EQ(hidden.updates, 0);
}

TEST_F(ControlBarTest, BorderStylesTakeAnEtchedEdgeFromTheClientArea)
{
    struct Case {
        DWORD borders;
        CRect inset;  // left, top, right, bottom taken
    };
    const Case cases[] = {
        {0, CRect(0, 0, 0, 0)},
        {CBRS_BORDER_TOP, CRect(0, 2, 0, 0)},
        {CBRS_BORDER_BOTTOM | CBRS_BORDER_LEFT, CRect(2, 0, 0, 2)},
        {CBRS_BORDER_ANY, CRect(2, 2, 2, 2)},
    };
    UINT id = kBarId;
    for (const Case& c : cases) {
        // The bar dies at the end of each pass, so the next case starts from the same free edge.
        CBlockBar bar(30);
        ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | c.borders, id++));
        frame->RecalcLayout();
        CRect window = rectInFrame(bar);
        CRect client;
        bar.GetClientRect(&client);
        // Client coordinates go through the screen into the frame's, so they can be compared with
        // the window rectangle. For the top border case, a bar 30 high keeps its window size and
        // its client area starts 2 lower, leaving 28.
        bar.ClientToScreen(&client);
        frame->ScreenToClient(&client);
        EXPECT_EQ(client, CRect(window.left + c.inset.left, window.top + c.inset.top, window.right - c.inset.right,
                                window.bottom - c.inset.bottom))
            << std::hex << c.borders;
    }
}

TEST_F(ControlBarTest, ChangingTheBorderStyleRecomputesTheClientArea)
{
    CBlockBar bar(30);
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, kBarId));
    frame->RecalcLayout();
    CRect client;
    bar.GetClientRect(&client);
    EXPECT_EQ(client.Height(), 30);
    // No layout is asked for here: the window stays 30 high, and the style change alone must make
    // the client area 28.
    bar.SetBarStyle(bar.GetBarStyle() | CBRS_BORDER_BOTTOM);
    bar.GetClientRect(&client);
    EXPECT_EQ(client.Height(), 28);
}

TEST_F(ControlBarTest, CommandsABarDoesNotHandleGoToItsOwner)
{
    // This bar class has no message map of its own, so the command finds no handler in it and
    // moves on to the owner, here the frame.
    CBlockBar bar;
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, kBarId));
    // As a rebar passes on its toolbar's clicks.
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_NEW, BN_CLICKED), reinterpret_cast<LPARAM>(bar.m_hWnd));
    EXPECT_EQ(frame->newCount, 1);

    // SetOwner sends them elsewhere.
    CBlockBar inner;
    ASSERT_TRUE(inner.Create(&bar, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, kBarId + 1));
    // Until SetOwner is called, the owner is the parent. Changing it redirects commands but leaves
    // the window inside the outer bar.
    EXPECT_EQ(inner.GetOwner(), &bar);
    inner.SetOwner(frame);
    EXPECT_EQ(inner.GetOwner(), frame);
    inner.SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_OPEN, BN_CLICKED), reinterpret_cast<LPARAM>(inner.m_hWnd));
    EXPECT_EQ(frame->openCount, 1);
}

TEST_F(ControlBarTest, ABarObjectThatDiesLeavesTheFramesList)
{
    {
        // The inner scope ends the object's life while the frame lives on. The frame must drop its
        // pointer then, or the next layout would use a dead bar.
        CBlockBar bar;
        ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, kBarId));
        EXPECT_EQ(frame->GetControlBar(kBarId), &bar);
    }
    EXPECT_EQ(frame->GetControlBar(kBarId), nullptr);
    // The layout after it runs without it.
    frame->RecalcLayout();
    EXPECT_EQ(rectInFrame(frame->m_wndView).top, toolBarHeight());
}

}  // namespace
