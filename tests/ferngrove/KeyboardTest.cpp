// Ferngrove without a mouse: Tab walks the frame's panes (toolbar, address
// box, folder tree, file list) and comes round again; on the toolbar the
// arrows move the current button, which shows a focus rectangle, Enter
// clicks it, Down drops its menu and Esc goes back.
#include "FerngroveRun.h"

#include "mainframe/MainFrm.h"
#include "resource.h"

#include <QImage>
#include <QPixmap>

#include <set>

namespace {

class Keyboard : public ferngrove_testing::FerngroveRun {
protected:
    CMainFrame& mainFrame() { return *static_cast<CMainFrame*>(theApp.m_pMainWnd); }
    HWND toolbar() { return mainFrame().m_wndRebar.m_wndToolBar.m_hWnd; }
    int hot() { return int(SendMessage(toolbar(), TB_GETHOTITEM, 0, 0)); }
    int indexOf(UINT command) { return int(SendMessage(toolbar(), TB_COMMANDTOINDEX, command, 0)); }

    // The pane a window belongs to: the frame's child that holds it.
    HWND paneOf(HWND hwnd)
    {
        for (HWND h = hwnd; h; h = GetParent(h))
            if (h == toolbar() || h == mainFrame().m_wndRebar.m_wndAddressBox.m_hWnd ||
                h == mainFrame().m_wndFileViewBar.m_hWnd || GetParent(h) == frame())
                return h;
        return nullptr;
    }

    QImage toolbarPicture() { return win::hostWidget(toolbar())->grab().toImage(); }
};

TEST_F(Keyboard, TabWalksThePanesAndComesRound)
{
    ASSERT_TRUE(startRun());
    QCoreApplication::processEvents();
    const HWND start = paneOf(GetFocus());
    ASSERT_NE(start, nullptr);
    std::vector<HWND> visited{start};
    for (int i = 0; i < 8; ++i) {
        sendKey(Qt::Key_Tab, Qt::NoModifier, "\t");
        HWND pane = paneOf(GetFocus());
        if (pane == start)
            break;
        visited.push_back(pane);
    }
    std::set<HWND> panes(visited.begin(), visited.end());
    EXPECT_EQ(panes.size(), visited.size()) << "each pane once a round";
    EXPECT_EQ(paneOf(GetFocus()), start) << "Tab comes round to where it started";
    for (HWND expected : {toolbar(), mainFrame().m_wndRebar.m_wndAddressBox.m_hWnd,
                          mainFrame().m_wndFileViewBar.m_hWnd, mainFrame().GetActiveView()->m_hWnd})
        EXPECT_TRUE(panes.count(expected)) << "a pane Tab never reached";
    // Shift+Tab goes the other way.
    sendKey(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(paneOf(GetFocus()), visited.back());
}

TEST_F(Keyboard, ToolbarButtonsWorkFromTheKeyboard)
{
    ASSERT_TRUE(startRun());
    QCoreApplication::processEvents();
    HWND view = mainFrame().GetActiveView()->m_hWnd;
    SetFocus(view);
    const QImage before = toolbarPicture();
    SetFocus(toolbar());
    EXPECT_EQ(hot(), 0) << "the focus starts on the first button";
    EXPECT_NE(toolbarPicture(), before) << "the current button shows it";

    sendKey(Qt::Key_Right, Qt::NoModifier);
    EXPECT_EQ(hot(), 1);
    sendKey(Qt::Key_Left, Qt::NoModifier);
    sendKey(Qt::Key_Left, Qt::NoModifier);
    EXPECT_EQ(hot(), indexOf(ID_VIEW_CYCLE)) << "Left wraps round to the last button";

    // Enter on Views cycles the view mode, as a click does.
    const DWORD mode = GetWindowLong(view, GWL_STYLE) & LVS_TYPEMASK;
    sendKey(Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_NE(GetWindowLong(view, GWL_STYLE) & LVS_TYPEMASK, mode);

    // Down drops the button's menu; a choice in it reaches the frame.
    std::vector<HMENU> dropped;
    win::setPopupMenuDriver([&](HMENU menu, HWND) {
        dropped.push_back(menu);
        return UINT(ID_VIEW_DETAILS);
    });
    EXPECT_EQ(GetFocus(), toolbar());
    EXPECT_EQ(hot(), indexOf(ID_VIEW_CYCLE));
    sendKey(Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(dropped.size(), 1u);
    EXPECT_EQ(GetWindowLong(view, GWL_STYLE) & LVS_TYPEMASK, DWORD(LVS_REPORT));

    // Esc gives the focus back to the list.
    sendKey(Qt::Key_Escape, Qt::NoModifier, "\x1b");
    EXPECT_EQ(GetFocus(), view);
    EXPECT_EQ(hot(), -1);
}

TEST_F(Keyboard, AnEmptyListShowsItHasTheFocus)
{
    ASSERT_TRUE(startRun());
    QCoreApplication::processEvents();
    HWND view = mainFrame().GetActiveView()->m_hWnd;
    ASSERT_EQ(SendMessage(view, LVM_GETITEMCOUNT, 0, 0), 0);
    QWidget* shown = win::hostWidget(view);
    SetFocus(toolbar());
    QCoreApplication::processEvents();
    const QImage unfocused = shown->grab().toImage();
    SetFocus(view);
    QCoreApplication::processEvents();
    EXPECT_NE(shown->grab().toImage(), unfocused);
}

}  // namespace
