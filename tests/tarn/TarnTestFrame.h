// A library frame as a program builds one: a view pane, the framework's
// status bar and an explorer bar docked by its alignment, with the bar's
// View-menu toggle in the map; plus mouse and key input sent through Qt.
#pragma once

#include "framework/CCmdUI.h"
#include "framework/CStatusBar.h"
#include "tarn/TarnExplorerBar.h"
#include "tarn/TarnFrameWnd.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "win/WindowHost.h"

namespace tarn_test {

constexpr UINT ID_TEST_BAR = 103;
constexpr UINT ID_TEST_BAR_CHILD = 104;

class CTestDockFrame : public CTarnFrameWnd {
public:
    CTarnExplorerBar m_wndBar;
    CWnd m_wndBarChild;
    CStatusBar m_wndStatusBar;
    CWnd m_wndView;
    bool m_withStatusBar = true;

    int OnCreate(LPCREATESTRUCT cs)
    {
        if (CFrameWnd::OnCreate(cs) == -1)
            return -1;
        if (!m_wndView.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST))
            return -1;
        if (m_withStatusBar && !m_wndStatusBar.Create(this))
            return -1;
        if (!m_wndBar.Create(this, ID_TEST_BAR, "All Folders", CSize(200, 100), CBRS_LEFT))
            return -1;
        if (!m_wndBarChild.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &m_wndBar,
                                  ID_TEST_BAR_CHILD))
            return -1;
        m_wndBar.SetChild(&m_wndBarChild);
        SetInitialSize(125, 125, 225, 225);
        m_wndBar.EnableDockingOnSizeBar(CBRS_ALIGN_ANY);
        EnableDockingSizeBar(CBRS_ALIGN_ANY);
        DockSizeBar(&m_wndBar, nullptr, nullptr);
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

// Records what an update handler does to a menu item.
class RecordingCmdUI : public CCmdUI {
public:
    explicit RecordingCmdUI(UINT id) { m_nID = id; }
    void Enable(BOOL on) override { enabled = on != FALSE; }
    void SetCheck(int check) override { checked = check; }
    bool enabled = true;
    int checked = -1;
};

// A rectangle of a window in its parent's client coordinates.
inline CRect rectInParent(const CWnd& wnd)
{
    CRect r;
    wnd.GetWindowRect(&r);
    ::MapWindowPoints(nullptr, ::GetParent(wnd.m_hWnd), reinterpret_cast<LPPOINT>(&r), 2);
    return r;
}

// Mouse input at a screen point, delivered to a window's host widget the
// way Qt delivers it (a captured drag still arrives at the pressed widget).
inline void sendMouse(HWND hwnd, QEvent::Type type, POINT screen, bool buttonHeld)
{
    QWidget* host = win::hostWidget(hwnd);
    const QPointF global(screen.x, screen.y);
    const QPointF local = host->mapFromGlobal(global);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = buttonHeld ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(host, &event);
}

inline POINT toScreen(const CWnd& wnd, POINT client)
{
    ::ClientToScreen(wnd.m_hWnd, &client);
    return client;
}

// Press at one point, move through the others, release at the last.
inline void drag(HWND hwnd, const std::vector<POINT>& screenPath)
{
    sendMouse(hwnd, QEvent::MouseButtonPress, screenPath.front(), true);
    for (size_t i = 1; i < screenPath.size(); ++i)
        sendMouse(hwnd, QEvent::MouseMove, screenPath[i], true);
    sendMouse(hwnd, QEvent::MouseButtonRelease, screenPath.back(), false);
}

inline void sendKey(HWND hwnd, int qtKey)
{
    QWidget* host = win::hostWidget(hwnd);
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
    QApplication::sendEvent(host, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier);
    QApplication::sendEvent(host, &release);
}

}  // namespace tarn_test
