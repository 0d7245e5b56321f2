// The library frame's layout: ordinary bars first, then the dock areas,
// then the view in exactly what remains.
#include "TarnTestFrame.h"

#include <gtest/gtest.h>

using namespace tarn_test;

namespace {

// Works on the same kind of frame as the explorer bar tests but looks at it from outside: where
// the frame puts its children, and which edges it accepts.
class TarnFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new CTestDockFrame;
        ASSERT_TRUE(frame->Create(nullptr, "Dock", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 840, 640)));
        hwnd = frame->m_hWnd;
        frame->GetClientRect(&client);
        statusTop = rectInParent(frame->m_wndStatusBar).top;
    }
    void TearDown() override
    {
        if (::IsWindow(hwnd))
            ::DestroyWindow(hwnd);  // the frame deletes itself
    }

    // Every visible child's rectangle; none may overlap another.
    void expectNoOverlap() const
    {
        // Screen rectangles of the frame's direct children, hidden ones left out. The bar's own
        // child is not among them, as it lies inside the bar by design.
        std::vector<CRect> rects;
        for (HWND child = ::GetTopWindow(hwnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            if (!::IsWindowVisible(child))
                continue;
            CRect r;
            ::GetWindowRect(child, &r);
            rects.push_back(r);
        }
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                // Rectangles that only share an edge have an empty intersection, so neighbours
                // such as a bar ending at 225 and a view starting at 225 pass.
                CRect common;
                EXPECT_FALSE(common.IntersectRect(&rects[i], &rects[j])) << "children " << i << " and " << j;
            }
    }

    CTestDockFrame* frame = nullptr;
    HWND hwnd = nullptr;
    // Measured once in SetUp. A test that resizes the frame must read this and statusTop again
    // before comparing.
    CRect client;
    int statusTop = 0;
};

TEST_F(TarnFrame, BarDocksLeftWithTheInitialWidthAndTheViewFillsTheRest)
{
    // Makes sure there is some height above the status bar, without which the rectangles below
    // would be empty.
    ASSERT_GT(statusTop, client.top);
    EXPECT_EQ(statusTop + rectInParent(frame->m_wndStatusBar).Height(), client.bottom);
    EXPECT_EQ(frame->m_wndBar.GetDockedAlignment(), CBRS_ALIGN_LEFT);
    EXPECT_EQ(rectInParent(frame->m_wndBar), CRect(0, 0, 225, statusTop));
    EXPECT_EQ(rectInParent(frame->m_wndView), CRect(225, 0, client.right, statusTop));
    expectNoOverlap();

    // A resized frame keeps the bar's width and gives the view the change.
    frame->SetWindowPos(nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER);
    frame->GetClientRect(&client);
    statusTop = rectInParent(frame->m_wndStatusBar).top;
    EXPECT_EQ(rectInParent(frame->m_wndBar), CRect(0, 0, 225, statusTop));
    EXPECT_EQ(rectInParent(frame->m_wndView), CRect(225, 0, client.right, statusTop));
    expectNoOverlap();
}

TEST_F(TarnFrame, HiddenBarGivesItsSpaceToTheViewAndTheMenuCheckFollows)
{
    // The last FALSE asks for no delay, so the layout is already done when the next lines look at
    // it.
    frame->ShowControlBar(&frame->m_wndBar, FALSE, FALSE);
    EXPECT_FALSE(frame->m_wndBar.IsWindowVisible());
    EXPECT_EQ(rectInParent(frame->m_wndView), CRect(0, 0, client.right, statusTop));
    RecordingCmdUI hidden(ID_TEST_BAR);
    hidden.DoUpdate(frame, TRUE);
    EXPECT_EQ(hidden.checked, 0);

    // The View-menu command toggles it back through the frame's map.
    frame->SendMessage(WM_COMMAND, ID_TEST_BAR, 0);
    EXPECT_TRUE(frame->m_wndBar.IsWindowVisible());
    EXPECT_EQ(rectInParent(frame->m_wndBar), CRect(0, 0, 225, statusTop));
    EXPECT_EQ(rectInParent(frame->m_wndView), CRect(225, 0, client.right, statusTop));
    RecordingCmdUI shown(ID_TEST_BAR);
    shown.DoUpdate(frame, TRUE);
    EXPECT_EQ(shown.checked, 1);

    // The status bar leaves through the framework's own toggle; the dock area grows down.
    frame->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR, 0);
    // With the status bar gone, the lower limit is client.bottom instead of statusTop for both the
    // bar and the view.
    EXPECT_EQ(rectInParent(frame->m_wndBar), CRect(0, 0, 225, client.bottom));
    EXPECT_EQ(rectInParent(frame->m_wndView), CRect(225, 0, client.right, client.bottom));
}

TEST_F(TarnFrame, SmallFrameClampsTheBarSoTheViewKeepsItsMinimum)
{
    // A frame 200 pixels wide cannot hold the 225 pixel bar at all, so the layout has to cut it
    // down.
    frame->SetWindowPos(nullptr, 0, 0, 200, 300, SWP_NOMOVE | SWP_NOZORDER);
    frame->GetClientRect(&client);
    statusTop = rectInParent(frame->m_wndStatusBar).top;
    const int minimum = frame->GetDockLayout().minimumRest();
    // The view gets its minimum first and the bar only what is left. This clamps the layout, not
    // the stored width, which is why growing the frame brings 225 back.
    EXPECT_EQ(rectInParent(frame->m_wndBar), CRect(0, 0, client.right - minimum, statusTop));
    EXPECT_EQ(rectInParent(frame->m_wndView), CRect(client.right - minimum, 0, client.right, statusTop));
    expectNoOverlap();

    // Growing again restores the width the bar asked for.
    frame->SetWindowPos(nullptr, 0, 0, 800, 600, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(rectInParent(frame->m_wndBar).Width(), 225);
}

TEST_F(TarnFrame, DockingByRectangleTakesTheEdgeNearestItsCentre)
{
    // The centre is (320, statusTop - 15), which is 15 pixels from the bottom of the dock area and
    // far from the other edges.
    CRect nearBottom(300, statusTop - 20, 340, statusTop - 10);
    // DockSizeBar expects the rectangle in screen coordinates.
    frame->ClientToScreen(&nearBottom);
    frame->DockSizeBar(&frame->m_wndBar, nullptr, &nearBottom);
    EXPECT_EQ(frame->m_wndBar.GetDockedAlignment(), CBRS_ALIGN_BOTTOM);
    EXPECT_EQ(rectInParent(frame->m_wndBar), CRect(0, statusTop - 125, client.right, statusTop));
    EXPECT_EQ(rectInParent(frame->m_wndView), CRect(0, 0, client.right, statusTop - 125));
    expectNoOverlap();
}

TEST_F(TarnFrame, EdgesTheFrameDoesNotEnableAreRefused)
{
    frame->EnableDockingSizeBar(CBRS_ALIGN_LEFT | CBRS_ALIGN_BOTTOM);
    // A refused request returns FALSE and leaves the bar where it was.
    EXPECT_FALSE(frame->DockSizeBarAt(&frame->m_wndBar, CBRS_ALIGN_RIGHT));
    EXPECT_EQ(frame->m_wndBar.GetDockedAlignment(), CBRS_ALIGN_LEFT);
    frame->m_wndBar.EnableDockingOnSizeBar(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    // An edge needs the consent of both sides. The frame allows left and bottom, the bar top and
    // bottom, so only the bottom remains, and even the edge the bar occupies now is refused.
    EXPECT_FALSE(frame->DockSizeBarAt(&frame->m_wndBar, CBRS_ALIGN_LEFT));
    EXPECT_TRUE(frame->DockSizeBarAt(&frame->m_wndBar, CBRS_ALIGN_BOTTOM));
    EXPECT_EQ(frame->m_wndBar.GetDockedAlignment(), CBRS_ALIGN_BOTTOM);
}

TEST(TarnFrameSizes, DefaultSizeGivesTheExtentWhenTheFrameHasNone)
{
    // Without SetInitialSize the bar starts at its Create size: 200 wide.
    struct CPlainFrame : CTarnFrameWnd {
        CTarnExplorerBar bar;
    };
    auto* frame = new CPlainFrame;
    ASSERT_TRUE(frame->Create(nullptr, "Plain", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400)));
    HWND hwnd = frame->m_hWnd;
    ASSERT_TRUE(frame->bar.Create(frame, 7, "Bar", CSize(200, 80), CBRS_TOP));
    frame->bar.EnableDockingOnSizeBar(CBRS_ALIGN_ANY);
    frame->EnableDockingSizeBar(CBRS_ALIGN_ANY);
    // Without a rectangle the bar goes to the edge it was created for, here the top. The height of
    // its Create size, 80, applies there, and the width of 200 applies at the right.
    frame->DockSizeBar(&frame->bar);
    EXPECT_EQ(rectInParent(frame->bar).Height(), 80);
    EXPECT_TRUE(frame->DockSizeBarAt(&frame->bar, CBRS_ALIGN_RIGHT));
    EXPECT_EQ(rectInParent(frame->bar).Width(), 200);
    ::DestroyWindow(hwnd);
}

}  // namespace
