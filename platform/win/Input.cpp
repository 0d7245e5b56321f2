/*
 * Answers the Win32 focus, activation, capture and key-state calls from one shared record, and
 * keeps Qt's focus in step with it. SetFocus first activates the window's root, then moveFocus
 * records the new window, informs both windows and moves Qt's focus. Changes that begin in Qt
 * enter through focusChangedByQt and take the same path. Key state is written through
 * KeyboardState and read back by GetKeyState, while mouse buttons and the cursor position come
 * straight from Qt.
 */
#include "win/Input.h"

#include "win/HostWidget.h"

#include "win/Win32.h"
#include "win/Window.h"
#include "win/WindowHost.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

#include <array>

namespace win {
namespace {

// The handles can outlive their windows, so the public getters test them with IsWindow before
// handing them out.
struct InputState {
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    std::array<bool, 256> down{};
    std::array<bool, 256> toggled{};
    bool altAlone = false;
    // Set while moveFocus runs, so that Qt's report of that very change is not taken for a new
    // one.
    bool changingFocus = false;
};

InputState& input()
{
    static InputState s;
    return s;
}

QWidget* focusWidgetOf(HWND hwnd)
{
    Window* w = windowObject(hwnd);
    if (!w)
        return nullptr;
    // A native widget takes the keyboard itself, so it is preferred to the host.
    return w->native ? w->native : static_cast<QWidget*>(w->host);
}

void moveFocus(HWND to)
{
    InputState& s = input();
    HWND from = s.focus;
    if (from == to)
        return;
    // Recorded before any message goes out: a handler that calls GetFocus sees the new window, and
    // one that sets the same focus again returns at once.
    s.focus = to;
    s.changingFocus = true;
    if (from && IsWindow(from))
        SendMessage(from, WM_KILLFOCUS, reinterpret_cast<WPARAM>(to), 0);
    // The WM_KILLFOCUS handler may have destroyed the window or moved the focus on; then this
    // target is out of date and gets nothing.
    if (to && IsWindow(to) && s.focus == to) {
        // Qt focus already inside the widget (an in-place editor) stays where it is.
        QWidget* widget = focusWidgetOf(to);
        QWidget* qtFocus = QApplication::focusWidget();
        if (widget && qtFocus != widget && !widget->isAncestorOf(qtFocus))
            widget->setFocus(Qt::OtherFocusReason);
        SendMessage(to, WM_SETFOCUS, reinterpret_cast<WPARAM>(from), 0);
    }
    s.changingFocus = false;
}

}  // namespace

void KeyboardState::setDown(UINT vk, bool down)
{
    if (vk >= 256)
        return;
    InputState& s = input();
    // Only the change from up to down flips a lock key. Auto-repeat sends further downs, which
    // would flip it back and forth, so the old state must be read before it is overwritten.
    if (down && !s.down[vk] && (vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL))
        s.toggled[vk] = !s.toggled[vk];
    s.down[vk] = down;
    // Releases leave the flag alone, so it can still be asked for when Alt comes up. Alt then F
    // clears it; Alt by itself keeps it set.
    if (down)
        s.altAlone = (vk == VK_MENU);
}

void KeyboardState::setToggled(UINT vk, bool on)
{
    if (vk < 256)
        input().toggled[vk] = on;
}

bool KeyboardState::isDown(UINT vk) { return vk < 256 && input().down[vk]; }
bool KeyboardState::isToggled(UINT vk) { return vk < 256 && input().toggled[vk]; }
bool KeyboardState::altPressedAlone() { return input().altAlone; }
void KeyboardState::noteOtherInput() { input().altAlone = false; }

void focusChangedByQt(HWND hwnd)
{
    if (!input().changingFocus && hwnd != input().focus)
        SetFocus(hwnd);
}

// Clears the handle without sending messages.
void forgetWindowInput(HWND hwnd)
{
    InputState& s = input();
    if (s.focus == hwnd)
        s.focus = nullptr;
    if (s.capture == hwnd)
        s.capture = nullptr;
    if (s.active == hwnd)
        s.active = nullptr;
}

}  // namespace win

using win::input;

HWND SetFocus(HWND hwnd)
{
    // Read before the activation below, which can move the focus itself.
    HWND previous = input().focus;
    if (hwnd && !IsWindow(hwnd))
        return nullptr;
    if (hwnd) {
        HWND root = GetAncestor(hwnd, GA_ROOT);
        if (root != input().active)
            SetActiveWindow(root);
    }
    win::moveFocus(hwnd);
    return previous;
}

HWND GetFocus() { return IsWindow(input().focus) ? input().focus : nullptr; }

HWND SetActiveWindow(HWND hwnd)
{
    HWND previous = input().active;
    HWND root = hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr;
    // Also ends the recursion: the SetFocus call below finds its root already active.
    if (root == previous)
        return previous;
    input().active = root;
    if (QWidget* host = win::hostWidget(root))
        host->activateWindow();
    if (previous && IsWindow(previous))
        SendMessage(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(root));
    if (root) {
        SendMessage(root, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
        HWND focus = input().focus;
        // A focus already inside the window is kept. The handlers just called may have destroyed
        // the window, hence the new test.
        if (IsWindow(root) && (!focus || (focus != root && !IsChild(root, focus))))
            SetFocus(root);
    }
    return previous;
}

HWND GetActiveWindow() { return IsWindow(input().active) ? input().active : nullptr; }
BOOL SetForegroundWindow(HWND hwnd) { return SetActiveWindow(hwnd) != hwnd || GetActiveWindow() == hwnd; }
HWND GetForegroundWindow() { return GetActiveWindow(); }

HWND SetCapture(HWND hwnd)
{
    HWND previous = input().capture;
    if (previous == hwnd)
        return previous;
    // A bad handle leaves no window with the capture. The new state is stored first, so the window
    // losing it sees the new holder.
    input().capture = IsWindow(hwnd) ? hwnd : nullptr;
    if (previous && IsWindow(previous))
        SendMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return previous;
}

HWND GetCapture() { return IsWindow(input().capture) ? input().capture : nullptr; }

BOOL ReleaseCapture()
{
    HWND previous = input().capture;
    input().capture = nullptr;
    if (previous && IsWindow(previous))
        SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

SHORT GetKeyState(int vk)
{
    UINT key = UINT(vk);
    Qt::MouseButtons buttons = QApplication::instance() ? QApplication::mouseButtons() : Qt::MouseButtons();
    bool down = win::KeyboardState::isDown(key);
    // Left and right variants share the state of the common key, as only that one is consulted.
    switch (key) {
    case VK_LBUTTON: down = buttons & Qt::LeftButton; break;
    case VK_RBUTTON: down = buttons & Qt::RightButton; break;
    case VK_MBUTTON: down = buttons & Qt::MiddleButton; break;
    case VK_LSHIFT: case VK_RSHIFT: down = win::KeyboardState::isDown(VK_SHIFT); break;
    case VK_LCONTROL: case VK_RCONTROL: down = win::KeyboardState::isDown(VK_CONTROL); break;
    case VK_LMENU: case VK_RMENU: down = win::KeyboardState::isDown(VK_MENU); break;
    default: break;
    }
    // The high bit means down and the low bit toggled: Caps Lock held while on gives 0x8001.
    SHORT result = down ? SHORT(0x8000) : SHORT(0);
    if (win::KeyboardState::isToggled(key))
        result = SHORT(result | 1);
    return result;
}

SHORT GetAsyncKeyState(int vk) { return GetKeyState(vk); }

BOOL GetCursorPos(LPPOINT point)
{
    if (!point)
        return FALSE;
    // Qt's global coordinates are passed on unscaled, and SetCursorPos takes the same units.
    QPoint p = QCursor::pos();
    *point = POINT{p.x(), p.y()};
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    QCursor::setPos(x, y);
    return TRUE;
}

BOOL MessageBeep(UINT)
{
    QApplication::beep();
    return TRUE;
}
