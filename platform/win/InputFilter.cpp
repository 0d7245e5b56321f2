#include "win/InputFilter.h"

#include "win/Input.h"
#include "win/MessageQueue.h"
#include "win/Win32.h"
#include "win/Window.h"
#include "win/WindowClass.h"
#include "win/WindowHost.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

namespace win {
namespace {

HWND g_mouseWindow = nullptr;
bool g_nativeDefault = false;

WPARAM mouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    WPARAM keys = 0;
    if (buttons & Qt::LeftButton)
        keys |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        keys |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        keys |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        keys |= MK_CONTROL;
    return keys;
}

void noteModifiers(Qt::KeyboardModifiers modifiers)
{
    KeyboardState::setDown(VK_SHIFT, modifiers & Qt::ShiftModifier);
    KeyboardState::setDown(VK_CONTROL, modifiers & Qt::ControlModifier);
    if (!(modifiers & Qt::AltModifier))
        KeyboardState::setDown(VK_MENU, false);
}

UINT mouseMessage(QEvent::Type type, Qt::MouseButton button, bool doubleClicks)
{
    bool dbl = type == QEvent::MouseButtonDblClick && doubleClicks;
    bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    switch (button) {
    case Qt::LeftButton: return dbl ? WM_LBUTTONDBLCLK : press ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case Qt::RightButton: return dbl ? WM_RBUTTONDBLCLK : press ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case Qt::MiddleButton: return dbl ? WM_MBUTTONDBLCLK : press ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default: return 0;
    }
}

LPARAM pointParam(POINT p) { return MAKELPARAM(WORD(SHORT(p.x)), WORD(SHORT(p.y))); }

bool containsScreenPoint(HWND hwnd, POINT screen)
{
    RECT r;
    return IsWindowVisible(hwnd) && GetWindowRect(hwnd, &r) && PtInRect(&r, screen);
}

// The deepest visible descendant of hwnd under the point that does not
// declare itself transparent, or hwnd itself.
HWND deepestUnder(HWND hwnd, POINT screen)
{
    for (bool descended = true; descended;) {
        descended = false;
        Window* w = windowObject(hwnd);
        if (!w)
            return hwnd;
        for (HWND child : w->children) {
            if (containsScreenPoint(child, screen)
                && SendMessage(child, WM_NCHITTEST, 0, pointParam(screen)) != HTTRANSPARENT) {
                hwnd = child;
                descended = true;
                break;
            }
        }
    }
    return hwnd;
}

// A window that answers HTTRANSPARENT (a plain static, a group box) lets
// the mouse through to the sibling beneath it or to its parent, as the
// classic hit test does. Qt stacks later siblings on top, so every sibling
// under the point is a candidate.
HWND windowBeneathTransparent(HWND transparent, POINT screen)
{
    HWND hwnd = transparent;
    while (Window* w = windowObject(hwnd)) {
        HWND parent = (w->style & (WS_CHILD | WS_POPUP)) == WS_CHILD ? w->parent : nullptr;
        Window* p = windowObject(parent);
        if (!p)
            return nullptr;
        for (HWND sibling : p->children) {
            if (sibling == hwnd || sibling == transparent || !containsScreenPoint(sibling, screen))
                continue;
            if (SendMessage(sibling, WM_NCHITTEST, 0, pointParam(screen)) != HTTRANSPARENT)
                return deepestUnder(sibling, screen);
        }
        if (SendMessage(parent, WM_NCHITTEST, 0, pointParam(screen)) != HTTRANSPARENT)
            return parent;
        hwnd = parent;
    }
    return nullptr;
}

// As on the classic system, a window inside a disabled window (the owner
// of a running modal dialog and its controls) gets no mouse input. A
// disabled control inside an enabled window keeps its own handling.
bool insideDisabledWindow(HWND target)
{
    for (HWND h = target; h; h = GetAncestor(h, GA_PARENT)) {
        const bool topLevel = (GetWindowLong(h, GWL_STYLE) & WS_CHILD) == 0;
        if ((h != target || topLevel) && !IsWindowEnabled(h))
            return true;
        if (topLevel)
            break;
    }
    return false;
}

}  // namespace

void markNativeDefault() { g_nativeDefault = true; }

bool takeNativeDefault()
{
    bool value = g_nativeDefault;
    g_nativeDefault = false;
    return value;
}

void InputFilter::install()
{
    static InputFilter* filter = nullptr;
    if (filter || !QApplication::instance())
        return;
    filter = new InputFilter;
    filter->setParent(QApplication::instance());
    QApplication::instance()->installEventFilter(filter);
}

HWND InputFilter::mouseWindow() { return IsWindow(g_mouseWindow) ? g_mouseWindow : nullptr; }

UINT InputFilter::virtualKey(const QKeyEvent& event)
{
    int key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return UINT('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return (event.modifiers() & Qt::KeypadModifier) ? UINT(VK_NUMPAD0 + (key - Qt::Key_0)) : UINT('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return UINT(VK_F1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Help: return VK_HELP;
    case Qt::Key_Meta: return VK_LWIN;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return (event.modifiers() & Qt::KeypadModifier) ? VK_ADD : VK_OEM_PLUS;
    case Qt::Key_Minus: return (event.modifiers() & Qt::KeypadModifier) ? VK_SUBTRACT : VK_OEM_MINUS;
    case Qt::Key_Slash: return (event.modifiers() & Qt::KeypadModifier) ? VK_DIVIDE : VK_OEM_2;
    case Qt::Key_Period: return (event.modifiers() & Qt::KeypadModifier) ? VK_DECIMAL : VK_OEM_PERIOD;
    case Qt::Key_Comma: return VK_OEM_COMMA;
    case Qt::Key_Semicolon: return VK_OEM_1;
    case Qt::Key_Equal: return VK_OEM_PLUS;
    case Qt::Key_QuoteLeft: return VK_OEM_3;
    case Qt::Key_BracketLeft: return VK_OEM_4;
    case Qt::Key_Backslash: return VK_OEM_5;
    case Qt::Key_BracketRight: return VK_OEM_6;
    case Qt::Key_Apostrophe: return VK_OEM_7;
    default: return 0;
    }
}

// Gives an input message to pre-translation and the procedure chain. The
// event goes on to Qt only when the chain reached a Qt-backed class's
// default processing for this very message.
InputFilter::Delivery InputFilter::dispatchInput(MSG& msg)
{
    g_nativeDefault = false;
    if (deliverMessage(msg)) {
        g_nativeDefault = false;
        return Delivery::Consumed;
    }
    return takeNativeDefault() ? Delivery::PassedToQt : Delivery::Dispatched;
}

bool InputFilter::keyEvent(HWND target, QKeyEvent& event, bool press)
{
    UINT vk = virtualKey(event);
    noteModifiers(event.modifiers());
    if (vk == VK_MENU || vk == VK_SHIFT || vk == VK_CONTROL)
        KeyboardState::setDown(vk, press);
    else if (vk)
        KeyboardState::setDown(vk, press);
    if (press && vk != VK_MENU)
        KeyboardState::noteOtherInput();

    HWND focus = GetFocus();
    HWND hwnd = (focus && (focus == target || IsChild(target, focus) || GetAncestor(focus, GA_ROOT) == GetAncestor(target, GA_ROOT)))
                    ? focus : target;
    bool alt = event.modifiers() & Qt::AltModifier;
    bool sys = alt || vk == VK_F10 || (vk == VK_MENU);
    UINT message = press ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    LPARAM lParam = 1;
    if (alt || vk == VK_MENU)
        lParam |= LPARAM(1) << 29;
    if (event.isAutoRepeat())
        lParam |= LPARAM(1) << 30;
    if (!press)
        lParam |= (LPARAM(1) << 30) | (LPARAM(1) << 31);
    POINT pt{};
    GetCursorPos(&pt);
    MSG msg{hwnd, message, WPARAM(vk), lParam, 0, pt};
    Delivery delivery = Delivery::Dispatched;
    Window* w = windowObject(hwnd);
    if (vk)
        delivery = dispatchInput(msg);
    else if (w && w->native)
        delivery = Delivery::PassedToQt;

    // Characters follow their key as the classic TranslateMessage would post
    // them, unless pre-translation consumed the key. A Qt-backed window
    // takes its text from the key event itself, but system characters
    // (Alt+letter) reach every window, so menus open from anywhere.
    QString text = event.text();
    w = windowObject(hwnd);
    if (press && w && delivery != Delivery::Consumed && !text.isEmpty() && (sys || !w->native)) {
        QByteArray bytes = text.toUtf8();
        for (unsigned char ch : bytes) {
            if (!IsWindow(hwnd))
                break;
            MSG charMsg{hwnd, sys ? WM_SYSCHAR : WM_CHAR, WPARAM(ch), lParam, 0, pt};
            deliverMessage(charMsg);
        }
    }
    // Alt with a character is a mnemonic or a menu key, never typing: a
    // Qt-backed field must not take the letter too. (Ctrl+Alt may be AltGr
    // and types its character.)
    const bool altCharacter = alt && !(event.modifiers() & Qt::ControlModifier) && !text.isEmpty() && text.at(0).isPrint();
    if (delivery == Delivery::PassedToQt && altCharacter)
        return true;
    return delivery != Delivery::PassedToQt;
}

bool InputFilter::mouseEvent(HWND hwnd, QWidget& receiver, QMouseEvent& event)
{
    noteModifiers(event.modifiers());
    if (event.type() != QEvent::MouseMove)
        KeyboardState::noteOtherInput();
    QPoint global = event.globalPosition().toPoint();
    POINT screen{global.x(), global.y()};
    HWND capture = GetCapture();
    HWND target = capture ? capture : hwnd;
    g_mouseWindow = target;
    Window* w = windowObject(target);
    if (!w)
        return false;
    if (!capture && insideDisabledWindow(target))
        return true;
    (void)receiver;
    LRESULT hit = HTCLIENT;
    if (!capture) {
        hit = SendMessage(target, WM_NCHITTEST, 0, pointParam(screen));
        if (!IsWindow(target))
            return true;
        if (hit == HTTRANSPARENT) {
            HWND beneath = windowBeneathTransparent(target, screen);
            if (!beneath)
                return true;
            target = beneath;
            g_mouseWindow = target;
            w = windowObject(target);
            hit = SendMessage(target, WM_NCHITTEST, 0, pointParam(screen));
            if (!IsWindow(target))
                return true;
            w = windowObject(target);
        }
    }
    UINT message;
    if (event.type() == QEvent::MouseMove) {
        message = WM_MOUSEMOVE;
        SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(WORD(hit), WORD(WM_MOUSEMOVE)));
    } else {
        bool dblClicks = (w->windowClass->style() & CS_DBLCLKS) != 0;
        message = mouseMessage(event.type(), event.button(), dblClicks);
        if (!message)
            return false;
        if (event.type() != QEvent::MouseButtonRelease)
            SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(WORD(hit), WORD(message)));
    }
    if (!IsWindow(target))
        return true;
    POINT client = screen;
    ScreenToClient(target, &client);
    MSG msg{target, message, mouseKeys(event.buttons(), event.modifiers()), pointParam(client), 0, screen};
    if (hit != HTCLIENT && hit != HTTRANSPARENT) {
        msg.message = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        msg.wParam = WPARAM(hit);
        msg.lParam = pointParam(screen);
    }
    return dispatchInput(msg) != Delivery::PassedToQt;
}

bool InputFilter::wheelEvent(HWND hwnd, QWidget&, QWheelEvent& event)
{
    HWND target = GetFocus() ? GetFocus() : hwnd;
    QPoint global = event.globalPosition().toPoint();
    int delta = event.angleDelta().y();
    MSG msg{target, WM_MOUSEWHEEL, MAKEWPARAM(WORD(mouseKeys(event.buttons(), event.modifiers())), WORD(SHORT(delta))),
            MAKELPARAM(WORD(SHORT(global.x())), WORD(SHORT(global.y()))), 0, POINT{global.x(), global.y()}};
    return dispatchInput(msg) != Delivery::PassedToQt;
}

bool InputFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::FocusIn:
    case QEvent::ShortcutOverride:
        break;
    default:
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    // Qt hands an event that a widget ignored on to its parents; only the
    // first delivery becomes a message. Such an event is one we passed on
    // to Qt, arriving again at a strict ancestor of the widget it went to.
    static const QEvent* passedEvent = nullptr;
    static QPointer<QWidget> passedTo;
    if (event == passedEvent && passedTo && widget != passedTo && widget->isAncestorOf(passedTo))
        return false;
    passedEvent = nullptr;
    HWND hwnd = windowFromWidget(widget);
    if (!hwnd)
        return false;
    bool eaten = translate(hwnd, *widget, event);
    if (!eaten) {
        passedEvent = event;
        passedTo = widget;
    }
    return eaten;
}

bool InputFilter::translate(HWND hwnd, QWidget& widget, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyEvent(hwnd, *static_cast<QKeyEvent*>(event), true);
    case QEvent::KeyRelease:
        return keyEvent(hwnd, *static_cast<QKeyEvent*>(event), false);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return mouseEvent(hwnd, widget, *static_cast<QMouseEvent*>(event));
    case QEvent::Wheel:
        return wheelEvent(hwnd, widget, *static_cast<QWheelEvent*>(event));
    case QEvent::ContextMenu:
        // WM_CONTEXTMENU comes from default processing of the right button
        // and of the menu keys, as on the classic system.
        return true;
    case QEvent::ShortcutOverride:
        // Keys reach our windows as key messages; Qt shortcuts never see them
        // first. Accepting the override makes Qt deliver a plain key press.
        event->accept();
        return true;
    case QEvent::FocusIn:
        focusChangedByQt(hwnd);
        return false;
    default:
        return false;
    }
}

}  // namespace win
