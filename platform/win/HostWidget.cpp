#include "win/HostWidget.h"

#include "win/Paint.h"
#include "win/Win32.h"
#include "win/Window.h"

#include <QCloseEvent>
#include <QPainter>
#include <QPaintEvent>

#include <vector>

namespace win {

HostWidget::HostWidget(HWND hwnd, QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags), m_hwnd(hwnd)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground, false);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
}

void HostWidget::paintEvent(QPaintEvent* event)
{
    Window* window = windowObject(m_hwnd);
    if (!window)
        return;
    QPainter painter(this);
    paintWindow(*window, painter, event->rect());
}

void HostWidget::resizeEvent(QResizeEvent*)
{
    if (isWindow() && !m_applyingGeometry)
        takeGeometryFromWindowManager();
}

void HostWidget::moveEvent(QMoveEvent*)
{
    if (isWindow() && !m_applyingGeometry)
        takeGeometryFromWindowManager();
}

// A top-level window moved or sized by the window manager: the widget's
// geometry becomes the window rectangle, as if SetWindowPos had been called.
void HostWidget::takeGeometryFromWindowManager()
{
    Window* window = windowObject(m_hwnd);
    if (!window || window->destroying)
        return;
    QRect g = geometry();
    if (g.x() == window->rect.left && g.y() == window->rect.top && g.width() == window->rect.right - window->rect.left
        && g.height() == window->rect.bottom - window->rect.top)
        return;
    SetWindowPos(m_hwnd, nullptr, g.x(), g.y(), g.width(), g.height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

// The window manager's close box asks the window to close; the window decides.
void HostWidget::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (windowObject(m_hwnd))
        SendMessage(m_hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

namespace {

// The newest visible, enabled, captioned window owned by a disabled one:
// the modal dialog that disabled it (owned tooltips and other bare popups
// never take the activation).
HWND enabledOwnedPopup(HWND owner)
{
    std::vector<HWND> windows = topLevelWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        Window* w = windowObject(*it);
        if (w && w->owner == owner && (w->style & WS_CAPTION) == WS_CAPTION && IsWindowVisible(*it)
            && IsWindowEnabled(*it))
            return *it;
    }
    return nullptr;
}

}  // namespace

void HostWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isWindow() && windowObject(m_hwnd)) {
        bool active = isActiveWindow();
        // A disabled window cannot be active, as on the classic system: the
        // activation goes to the dialog that disabled it.
        if (active && !IsWindowEnabled(m_hwnd)) {
            if (HWND popup = enabledOwnedPopup(m_hwnd)) {
                SetActiveWindow(popup);
                QWidget::changeEvent(event);
                return;
            }
        }
        SendMessage(m_hwnd, WM_NCACTIVATE, active, 0);
        SendMessage(m_hwnd, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
    }
    QWidget::changeEvent(event);
}

bool HostWidget::event(QEvent* event)
{
    // Tab and Backtab belong to the window's own keyboard handling, never to
    // Qt's focus chain.
    if (event->type() == QEvent::KeyPress) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

}  // namespace win
