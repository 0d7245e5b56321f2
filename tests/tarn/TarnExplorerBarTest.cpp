// The explorer bar under a user's hands: its caption's close button, the
// splitter, dragging the caption to another edge, and the child it sizes.
#include "TarnTestFrame.h"

#include "win/WindowHost.h"

#include <gtest/gtest.h>

using namespace tarn_test;

namespace {

// Each test gets its own visible frame, 800 by 600 outside, with the bar docked left at 225
// pixels. The bounds read in SetUp are the yardstick for the rectangles the tests expect.
class ExplorerBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new CTestDockFrame;
        ASSERT_TRUE(frame->Create(nullptr, "Dock", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 840, 640)));
        hwnd = frame->m_hWnd;
        bar = &frame->m_wndBar;
        frame->GetClientRect(&client);
        statusTop = rectInParent(frame->m_wndStatusBar).top;
    }
    void TearDown() override
    {
        // Destroying the window also frees the frame object, so there is no delete here. The check
        // covers a test that has already destroyed the window.
        if (::IsWindow(hwnd))
            ::DestroyWindow(hwnd);
    }

    // sendMouse and drag take screen points, while the bar reports its parts in its own client
    // coordinates, so each point is converted before it is sent.
    POINT barPoint(POINT inClient) const { return toScreen(*bar, inClient); }
    POINT framePoint(POINT inClient) const { return toScreen(*frame, inClient); }
    POINT captionGrip() const
    {
        // Ten pixels in from the left stays clear of the close button, which lies in the right
        // half. The rectangle is read at each call because it changes with every docking.
        const CRect caption = bar->GetCaptionRect();
        return barPoint({caption.left + 10, caption.CenterPoint().y});
    }
    void expectChildFillsTheInside() const
    {
        // Both rectangles are in the bar's client coordinates, since the child's parent is the
        // bar. The emptiness check comes first so that two empty rectangles cannot pass as a
        // match.
        CRect inside = bar->GetChildRect();
        EXPECT_FALSE(inside.IsRectEmpty());
        EXPECT_EQ(rectInParent(frame->m_wndBarChild), inside);
    }

    CTestDockFrame* frame = nullptr;
    // Points at a member of the frame, so it is valid only as long as the frame's window lives.
    CTarnExplorerBar* bar = nullptr;
    HWND hwnd = nullptr;
    CRect client;
    // Top of the status bar in frame client coordinates, which is also the bottom of the dock area
    // while the status bar is shown.
    int statusTop = 0;
};

TEST_F(ExplorerBar, CaptionHoldsTitleAndCloseButtonAboveTheChild)
{
    EXPECT_EQ(bar->GetDlgCtrlID(), int(ID_TEST_BAR));
    EXPECT_EQ(bar->GetTitle(), CString("All Folders"));
    const CRect caption = bar->GetCaptionRect();
    const CRect close = bar->GetCloseButtonRect();
    const CRect splitter = bar->GetSplitterRect();
    EXPECT_EQ(caption.top, 0);
    EXPECT_GE(caption.Height(), 18);
    // The close button sits at the caption's right, left of the splitter on the right edge.
    EXPECT_TRUE(CRect().IntersectRect(&caption, &close));
    // The bar is 225 wide from SetInitialSize, not 200 from its Create size. The splitter takes
    // the last 5 pixels, 220 to 225, which leaves the child 0 to 220 below the caption.
    EXPECT_EQ(splitter, CRect(220, 0, 225, statusTop));
    EXPECT_LE(close.right, splitter.left);
    EXPECT_GT(close.left, caption.CenterPoint().x);
    EXPECT_EQ(bar->GetChildRect(), CRect(0, caption.bottom, splitter.left, statusTop));
    expectChildFillsTheInside();
}

TEST_F(ExplorerBar, CloseButtonHidesTheBarLikeTheMenuToggle)
{
    // Kept in screen coordinates, so the same point serves both the abandoned press and the real
    // click below.
    const POINT onClose = barPoint(bar->GetCloseButtonRect().CenterPoint());
    // A press that leaves the button before release does nothing.
    sendMouse(bar->m_hWnd, QEvent::MouseButtonPress, onClose, true);
    // The point (400, 300) is outside the 225 pixel bar, yet the event still goes to the bar's
    // widget, as it would during a captured drag.
    sendMouse(bar->m_hWnd, QEvent::MouseMove, framePoint({400, 300}), true);
    sendMouse(bar->m_hWnd, QEvent::MouseButtonRelease, framePoint({400, 300}), false);
    EXPECT_TRUE(bar->IsWindowVisible());
    EXPECT_EQ(::GetCapture(), nullptr);

    // A path with one point makes drag send a press and a release with no move between them, which
    // is a plain click.
    drag(bar->m_hWnd, {onClose});
    EXPECT_FALSE(bar->IsWindowVisible());
    EXPECT_EQ(rectInParent(frame->m_wndView), CRect(0, 0, client.right, statusTop));
    RecordingCmdUI item(ID_TEST_BAR);
    item.DoUpdate(frame, TRUE);
    // The recorder starts at -1, so 0 shows that the update handler ran and cleared the check, not
    // merely that nothing happened.
    EXPECT_EQ(item.checked, 0);

    // The command passes through the frame's message map. The bar returns at 225, so hiding it did
    // not lose its width.
    frame->SendMessage(WM_COMMAND, ID_TEST_BAR, 0);
    EXPECT_TRUE(bar->IsWindowVisible());
    EXPECT_EQ(rectInParent(*bar), CRect(0, 0, 225, statusTop));
}

TEST_F(ExplorerBar, SplitterDragResizesLiveWithinLimits)
{
    const CRect splitter = bar->GetSplitterRect();
    const POINT grip = barPoint(splitter.CenterPoint());
    // Sixty pixels to the right should widen the bar from 225 to 285, with the view starting where
    // the bar ends.
    const POINT moved{grip.x + 60, grip.y};

    sendMouse(bar->m_hWnd, QEvent::MouseButtonPress, grip, true);
    EXPECT_EQ(::GetCapture(), bar->m_hWnd);
    sendMouse(bar->m_hWnd, QEvent::MouseMove, moved, true);
    // Live: the frame is laid out on every move, before the release.
    EXPECT_EQ(rectInParent(*bar).Width(), 285);
    EXPECT_EQ(rectInParent(frame->m_wndView).left, 285);
    expectChildFillsTheInside();
    sendMouse(bar->m_hWnd, QEvent::MouseButtonRelease, moved, false);
    EXPECT_EQ(::GetCapture(), nullptr);
    // The width reached by the drag is also stored as the bar's extent, so later layouts use 285.
    EXPECT_EQ(bar->GetExtent(FALSE), 285);

    // Far to the right the view keeps its minimum; far to the left the bar keeps its own.
    const int minimum = frame->GetDockLayout().minimumRest();
    // The splitter moves with the bar's edge, so the grip has to be read again before each drag.
    // An old point would miss it.
    const POINT grip2 = barPoint(bar->GetSplitterRect().CenterPoint());
    // Two thousand pixels is far beyond the frame in either direction, so the result depends on
    // the limits alone and not on the distance.
    drag(bar->m_hWnd, {grip2, {grip2.x + 2000, grip2.y}});
    EXPECT_EQ(rectInParent(frame->m_wndView), CRect(client.right - minimum, 0, client.right, statusTop));
    const POINT grip3 = barPoint(bar->GetSplitterRect().CenterPoint());
    drag(bar->m_hWnd, {grip3, {grip3.x - 2000, grip3.y}});
    EXPECT_EQ(rectInParent(*bar).Width(), CTarnControlBar::minimumExtent);
    expectChildFillsTheInside();
}

TEST_F(ExplorerBar, SplitterShowsTheResizeCursor)
{
    const HCURSOR sizeWE = ::LoadCursor(nullptr, MAKEINTRESOURCE(IDC_SIZEWE_ID));
    // SetCursor answers the cursor set before it: what WM_SETCURSOR chose.
    const auto cursorAt = [&](POINT inClient) {
        // The cursor is really moved to the tested point, because WM_SETCURSOR carries a hit code
        // and a mouse message but no coordinates. Clearing the cursor first keeps the answer of an
        // earlier call from showing through.
        const POINT screen = barPoint(inClient);
        ::SetCursorPos(screen.x, screen.y);
        ::SetCursor(nullptr);
        bar->SendMessage(WM_SETCURSOR, WPARAM(bar->m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return ::SetCursor(nullptr);
    };
    EXPECT_EQ(cursorAt(bar->GetSplitterRect().CenterPoint()), sizeWE);
    EXPECT_NE(cursorAt(bar->GetChildRect().CenterPoint()), sizeWE);
}

TEST_F(ExplorerBar, CaptionDragDocksAtTheNearestEdgeAndBackLeft)
{
    const int w = client.right;
    const int h = statusTop;
    // One drop: where the button is released, in frame client coordinates, and the alignment and
    // rectangles that must follow. The bar's rectangle is also where the drop target must show
    // before the release.
    struct Step {
        POINT dropAt;
        DWORD alignment;
        CRect bar;
        CRect view;
    };
    // The steps run in order on one bar, each starting from the edge the previous one reached.
    // Left and right use the 225 pixel width, top and bottom the 125 pixel height, and the last
    // step returns to the starting layout.
    const std::vector<Step> steps = {
        {{w - 10, h / 2}, CBRS_ALIGN_RIGHT, {w - 225, 0, w, h}, {0, 0, w - 225, h}},
        {{w / 2, 8}, CBRS_ALIGN_TOP, {0, 0, w, 125}, {0, 125, w, h}},
        {{w / 2, h - 8}, CBRS_ALIGN_BOTTOM, {0, h - 125, w, h}, {0, 0, w, h - 125}},
        {{6, h / 2}, CBRS_ALIGN_LEFT, {0, 0, 225, h}, {225, 0, w, h}},
    };
    for (const Step& step : steps) {
        const POINT start = captionGrip();
        const POINT target = framePoint(step.dropAt);
        sendMouse(bar->m_hWnd, QEvent::MouseButtonPress, start, true);
        // One pixel each way is too little to count as a drag, so no drop target may appear yet.
        sendMouse(bar->m_hWnd, QEvent::MouseMove, {start.x + 1, start.y + 1}, true);
        EXPECT_EQ(bar->GetDropTargetWindow(), nullptr) << "inside the drag threshold";
        sendMouse(bar->m_hWnd, QEvent::MouseMove, target, true);
        // The drop target shows, over the frame, where the bar would land.
        HWND drop = bar->GetDropTargetWindow();
        ASSERT_NE(drop, nullptr);
        EXPECT_TRUE(::IsWindowVisible(drop));
        CRect shown;
        ::GetWindowRect(drop, &shown);
        // The step is written in client coordinates but GetWindowRect answers in screen
        // coordinates, so a copy is converted and the step itself stays usable for the checks
        // after the release.
        CRect expected = step.bar;
        frame->ClientToScreen(&expected);
        EXPECT_EQ(shown, expected);
        sendMouse(bar->m_hWnd, QEvent::MouseButtonRelease, target, false);

        EXPECT_FALSE(::IsWindow(drop));
        EXPECT_EQ(bar->GetDockedAlignment(), step.alignment);
        EXPECT_EQ(rectInParent(*bar), step.bar);
        EXPECT_EQ(rectInParent(frame->m_wndView), step.view);
        expectChildFillsTheInside();
    }
}

TEST_F(ExplorerBar, EachOrientationKeepsItsOwnSize)
{
    // Widened at the left, docked top and back: the width survives.
    const POINT grip = barPoint(bar->GetSplitterRect().CenterPoint());
    // 225 plus 40 gives the 265 that must come back when the bar is docked at the right.
    drag(bar->m_hWnd, {grip, {grip.x + 40, grip.y}});
    ASSERT_EQ(rectInParent(*bar).Width(), 265);
    ASSERT_TRUE(frame->DockSizeBarAt(bar, CBRS_ALIGN_TOP));
    EXPECT_EQ(rectInParent(*bar).Height(), 125);
    // Its splitter is now along its bottom edge and sizes the height.
    const CRect splitter = bar->GetSplitterRect();
    EXPECT_EQ(splitter.bottom, 125);
    const POINT grip2 = barPoint(splitter.CenterPoint());
    // At the top only vertical movement counts: 125 plus 30 gives 155, which the bottom edge uses
    // again later.
    drag(bar->m_hWnd, {grip2, {grip2.x, grip2.y + 30}});
    EXPECT_EQ(rectInParent(*bar).Height(), 155);
    expectChildFillsTheInside();
    ASSERT_TRUE(frame->DockSizeBarAt(bar, CBRS_ALIGN_RIGHT));
    EXPECT_EQ(rectInParent(*bar).Width(), 265);
    ASSERT_TRUE(frame->DockSizeBarAt(bar, CBRS_ALIGN_BOTTOM));
    EXPECT_EQ(rectInParent(*bar).Height(), 155);
}

TEST_F(ExplorerBar, EscapeCancelsACaptionDrag)
{
    const POINT start = captionGrip();
    sendMouse(bar->m_hWnd, QEvent::MouseButtonPress, start, true);
    // A single long move both passes the drag threshold and reaches the right edge, so the drop
    // target is already up when Escape arrives.
    sendMouse(bar->m_hWnd, QEvent::MouseMove, framePoint({client.right - 10, statusTop / 2}), true);
    HWND drop = bar->GetDropTargetWindow();
    ASSERT_NE(drop, nullptr);
    EXPECT_TRUE(bar->IsDraggingCaption());
    sendKey(bar->m_hWnd, Qt::Key_Escape);
    EXPECT_FALSE(bar->IsDraggingCaption());
    EXPECT_FALSE(::IsWindow(drop));
    EXPECT_EQ(::GetCapture(), nullptr);
    // The button is still down when the drag is cancelled, so its release comes later. Over the
    // right edge it must not dock the bar there.
    sendMouse(bar->m_hWnd, QEvent::MouseButtonRelease, framePoint({client.right - 10, statusTop / 2}), false);
    EXPECT_EQ(bar->GetDockedAlignment(), CBRS_ALIGN_LEFT);
    EXPECT_EQ(rectInParent(*bar), CRect(0, 0, 225, statusTop));
}

TEST_F(ExplorerBar, DragOnlyOffersEdgesBothSidesAllow)
{
    // The frame still allows every edge, so the limit here comes from the bar's side alone.
    bar->EnableDockingOnSizeBar(CBRS_ALIGN_LEFT | CBRS_ALIGN_BOTTOM);
    const POINT start = captionGrip();
    // Nearest the top, but only left and bottom are allowed: the left is nearer of those.
    const POINT target = framePoint({100, 5});
    drag(bar->m_hWnd, {start, target});
    EXPECT_EQ(bar->GetDockedAlignment(), CBRS_ALIGN_LEFT);
    const POINT start2 = captionGrip();
    // The right edge is 5 pixels away but not allowed. Of the two that are, the bottom at 60
    // pixels is much nearer than the left.
    drag(bar->m_hWnd, {start2, framePoint({client.right - 5, statusTop - 60})});
    EXPECT_EQ(bar->GetDockedAlignment(), CBRS_ALIGN_BOTTOM);
}

// A derived bar whose own part of creation fails, as when its child cannot be made.
class CRefusingBar : public CTarnExplorerBar {
public:
    // The base runs first, so the refusal comes when its part of the creation is already done and
    // has to be undone.
    int OnCreate(LPCREATESTRUCT cs)
    {
        if (CTarnExplorerBar::OnCreate(cs) == -1)
            return -1;
        return -1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRefusingBar, CTarnExplorerBar)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(ExplorerBarCreate, FailsWithoutAWindowOrWhenCreationIsRefused)
{
    auto* frame = new CTarnFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Plain", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
    HWND hwnd = frame->m_hWnd;

    CTarnExplorerBar orphan;
    EXPECT_FALSE(orphan.Create(nullptr, 5, "Bar", CSize(100, 100), CBRS_LEFT));

    CRefusingBar refusing;
    EXPECT_FALSE(refusing.Create(frame, 6, "Bar", CSize(100, 100), CBRS_LEFT));
    // Neither side may keep a trace of the failed creation: the object holds no handle, and the
    // frame has no child with id 6.
    EXPECT_EQ(refusing.m_hWnd, nullptr);
    EXPECT_EQ(::GetDlgItem(hwnd, 6), nullptr);
    ::DestroyWindow(hwnd);
}

}  // namespace
