// The control-bar tests' fixture: an application object, and a frame with a
// view, a toolbar loaded from the test toolbar resource and a status bar
// with the classic indicator table, created as a program's main frame does.
#pragma once

#include "FrameworkTestSupport.h"
#include "support/Pump.h"

#include "framework/afxext.h"
#include "win/Input.h"

#include <gtest/gtest.h>

#include <string>

namespace bars_test {

using framework_test::IDR_TESTFRAME;
using framework_test::ID_TEST_UNHANDLED;

constexpr UINT IDR_TESTBARS = 310;            // toolbar + bitmap: New, Open, separator, Unhandled, Undo
constexpr UINT IDR_TESTBARS_NOBITMAP = 311;   // a toolbar resource without its bitmap

inline const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

class CBarsFrame : public CFrameWnd {
public:
    int OnCreate(LPCREATESTRUCT cs)
    {
        if (CFrameWnd::OnCreate(cs) == -1)
            return -1;
        if (!m_wndView.CreateEx(0, AFX_WND, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this,
                                AFX_IDW_PANE_FIRST))
            return -1;
        if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY) ||
            !m_wndToolBar.LoadToolBar(IDR_TESTBARS))
            return -1;
        if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(kIndicators, 4))
            return -1;
        return 0;
    }
    void OnFileNew() { ++newCount; }
    void OnFileOpen() { ++openCount; }
    // Undo has no command handler, but its update handler keeps it enabled and checked.
    void OnUpdateUndo(CCmdUI* ui)
    {
        ui->Enable(TRUE);
        ui->SetCheck(1);
    }

    CWnd m_wndView;
    CToolBar m_wndToolBar;
    CStatusBar m_wndStatusBar;
    int newCount = 0;
    int openCount = 0;

    DECLARE_MESSAGE_MAP()
};

class BarsTestApp : public CWinApp {
public:
    BarsTestApp() : CWinApp("Barsapp") {}
};

using testing_support::pumpMessages;

// The bars frame, shown at a known size as the application's main window.
class BarsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new CBarsFrame;
        ASSERT_TRUE(frame->LoadFrame(IDR_TESTFRAME, WS_OVERLAPPEDWINDOW));
        app.m_pMainWnd = frame;
        frame->MoveWindow(0, 0, 480, 320);
        frame->ShowWindow(SW_SHOW);
        pumpMessages();
        idle();
    }
    void TearDown() override
    {
        win::KeyboardState::setToggled(VK_CAPITAL, false);
        win::KeyboardState::setToggled(VK_NUMLOCK, false);
        win::KeyboardState::setToggled(VK_SCROLL, false);
        if (app.m_pMainWnd)
            app.m_pMainWnd->DestroyWindow();
        MSG msg;
        ::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }

    // One idle turn of the message loop: layout, prompts and command-UI updates.
    void idle() { app.OnIdle(0); }

    // A child's rectangle in the frame's client coordinates.
    CRect rectInFrame(const CWnd& child) const
    {
        CRect rect;
        child.GetWindowRect(&rect);
        frame->ScreenToClient(&rect);
        return rect;
    }
    CRect frameClient() const
    {
        CRect rect;
        frame->GetClientRect(&rect);
        return rect;
    }
    // What the status bar control shows in a pane.
    std::string shownPaneText(int index) const
    {
        char text[256] = {};
        frame->m_wndStatusBar.SendMessage(SB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text));
        return text;
    }

    framework_test::ScratchSettings settings;
    framework_test::RecordingSeam seam;
    BarsTestApp app;
    CBarsFrame* frame = nullptr;
};

}  // namespace bars_test
