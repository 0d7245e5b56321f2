// Default processing: what a window does with a message its procedure chain
// passes on. For a Qt-backed class, input messages that reach this point go
// on to the native widget.
#include "win/Accessible.h"
#include "win/GdiObjects.h"
#include "win/HostWidget.h"
#include "win/Icon.h"
#include "win/Input.h"
#include "win/MenuStrip.h"
#include "win/MessageQueue.h"
#include "win/Paint.h"
#include "win/SystemMenu.h"
#include "win/Win32.h"
#include "win/WinGdi.h"
#include "win/Window.h"
#include "win/WindowClass.h"

#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

namespace win {
namespace {

// Gives messages their default effect once a window's own procedure has passed them on.
// DefWindowProc looks up the Window and dispatches, mostly to one helper per message. Several
// helpers send a further message instead of acting directly: a key becomes WM_SYSCOMMAND or
// WM_CONTEXTMENU, which a window procedure can again handle before it comes back here. Menu keys
// are redirected from the window that got them to its root window, where keyMenu looks for a menu
// strip. Sent messages can run other handlers, so state read before them may be stale afterwards.
constexpr UINT SWP_NOCLIENTSIZE = 0x0800;
constexpr UINT SWP_NOCLIENTMOVE = 0x1000;
constexpr LRESULT MA_ACTIVATE = 1;

// Tab on a self-drawn window outside a dialog (whose manager takes Tab
// first): the focus goes on along Qt's focus chain, as Tab in a Qt-backed
// window does, to the next (with Shift the previous) widget of the same
// window that takes Tab.
void tabAway(Window& w, bool back)
{
    if (!w.host)
        return;
    QWidget* top = w.host->window();
    QWidget* next = w.host;
    // The focus chain is circular, so the walk normally ends on coming back to the host; the count
    // only bounds it if that never happens.
    for (int guard = 0; guard < 10000; ++guard) {
        next = back ? next->previousInFocusChain() : next->nextInFocusChain();
        if (!next || next == w.host)
            return;
        if (next->window() == top && (next->focusPolicy() & Qt::TabFocus) && next->isVisible() &&
            next->isEnabled()) {
            next->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            return;
        }
    }
}

bool isInputMessage(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)
        || (message >= WM_NCMOUSEMOVE && message <= WM_NCRBUTTONUP);
}

// Both bits are tested, so a window with WS_CHILD and WS_POPUP together counts as top-level.
bool isChild(const Window& w) { return (w.style & (WS_CHILD | WS_POPUP)) == WS_CHILD; }

HWND rootWindow(HWND hwnd)
{
    HWND root = GetAncestor(hwnd, GA_ROOT);
    return root ? root : hwnd;
}

// Shrinks rgrc[0] in place from window to client rectangle. With a frame of 4 and a strip 20 high,
// (0,0,200,150) becomes (4,24,196,146). The frame comes off first because the strip's height
// depends on the width left to it, here 192.
LRESULT calcSize(Window& w, NCCALCSIZE_PARAMS& params)
{
    RECT& r = params.rgrc[0];
    int inset = standardFrameWidth(w.style & ~WS_CHILD, w.exStyle, isChild(w));
    InflateRect(&r, -inset, -inset);
    if (w.menuStrip)
        r.top += w.menuStrip->heightForWidth(r.right - r.left);
    // A window smaller than its frame would get a negative size; it collapses to an empty
    // rectangle instead.
    r.bottom = std::max(r.top, r.bottom);
    r.right = std::max(r.left, r.right);
    return 0;
}

// lParam holds signed screen coordinates. Whatever lies inside the window but outside its client
// area is reported as HTBORDER, with no finer distinction.
LRESULT hitTest(Window& w, LPARAM lParam)
{
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    RECT window;
    GetWindowRect(w.handle, &window);
    if (!PtInRect(&window, p))
        return HTNOWHERE;
    POINT client = p;
    ScreenToClient(w.handle, &client);
    RECT c{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top};
    return PtInRect(&c, client) ? HTCLIENT : HTBORDER;
}

LRESULT setText(Window& w, LPCSTR text)
{
    w.text = text ? text : "";
    if (!isChild(w) && w.host)
        w.host->setWindowTitle(QString::fromUtf8(w.text.c_str()));
    if (w.host)
        w.host->update();
    notifyAccessible(w.handle, AccessibleChange::Name);
    return TRUE;
}

LRESULT getText(Window& w, WPARAM size, LPSTR buffer)
{
    if (!buffer || size == 0)
        return 0;
    // One byte is kept for the NUL, which the result does not count: "Hello" with size 4 copies
    // "Hel" and returns 3.
    std::size_t n = std::min<std::size_t>(w.text.size(), size - 1);
    std::memcpy(buffer, w.text.data(), n);
    buffer[n] = '\0';
    return LRESULT(n);
}

LRESULT setIcon(Window& w, WPARAM kind, HICON icon)
{
    // A kind other than ICON_SMALL goes to the big slot. The old handle is returned and not
    // destroyed here.
    HICON& slot = kind == ICON_SMALL ? w.smallIcon : w.bigIcon;
    HICON old = slot;
    slot = icon;
    if (!isChild(w) && w.host)
        w.host->setWindowIcon(qIcon(w.bigIcon ? w.bigIcon : w.smallIcon));
    return reinterpret_cast<LRESULT>(old);
}

LRESULT eraseBackground(Window& w, HDC dc)
{
    HBRUSH brush = w.windowClass->info().hbrBackground;
    if (!brush)
        return 0;
    RECT r{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top};
    FillRect(dc, &r, brush);
    return 1;
}

// A dialog-like top-level window (a popup with a caption and a system menu)
// opens its system menu on a right click on its own background, since the
// window manager's caption is not ours to extend.
bool opensSystemMenuOnRightClick(const Window& w)
{
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so it is compared in full; a mere border
    // must not pass.
    return !isChild(w) && (w.style & WS_SYSMENU) && (w.style & WS_POPUP) && (w.style & WS_CAPTION) == WS_CAPTION;
}

// A child passes the request up, parent by parent, until some procedure handles it or a top-level
// window is reached. An lParam of -1 means the keyboard asked, so there is no point to open a menu
// at.
LRESULT contextMenu(Window& w, WPARAM wParam, LPARAM lParam)
{
    if (isChild(w))
        return SendMessage(w.parent, WM_CONTEXTMENU, wParam, lParam);
    if (opensSystemMenuOnRightClick(w) && lParam != -1) {
        trackSystemMenu(w.handle, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    }
    return 0;
}

// The low byte of lParam selects the action: a space opens the system menu, 0 (from sysKeyUp)
// activates the strip, and another character (from WM_SYSCHAR) is tried as a mnemonic, with a beep
// if none matches.
LRESULT keyMenu(Window& w, LPARAM lParam)
{
    char ch = char(lParam & 0xFF);
    if (ch == ' ') {
        RECT r;
        GetWindowRect(w.handle, &r);
        trackSystemMenu(w.handle, POINT{r.left, r.top});
        return 0;
    }
    if (!w.menuStrip)
        return 0;
    if (ch == 0)
        w.menuStrip->activateKeyboard();
    else if (!w.menuStrip->openByMnemonic(ch))
        MessageBeep(0);
    return 0;
}

LRESULT sysCommand(Window& w, WPARAM wParam, LPARAM lParam)
{
    HWND hwnd = w.handle;
    // Windows uses the low four bits of a system command internally, so they are masked off:
    // 0xF008 still counts as SC_SIZE, 0xF000.
    switch (wParam & 0xFFF0) {
    case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); break;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
    case SC_KEYMENU: return keyMenu(w, lParam);
    case SC_MOVE:
        if (w.host && w.host->windowHandle())
            w.host->windowHandle()->startSystemMove();
        break;
    case SC_SIZE:
        if (w.host && w.host->windowHandle())
            w.host->windowHandle()->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
        break;
    default: break;
    }
    return 0;
}

// Shift+F10 opens the context menu when it goes down; its release must
// not then move to the menu strip as a plain F10 does.
bool g_shiftF10Down = false;

LRESULT sysKeyDown(Window& w, WPARAM vk)
{
    if (vk == VK_F4 && (GetKeyState(VK_MENU) & 0x8000)) {
        // Posted, not sent: closing may destroy this window, which should wait until the current
        // key message is finished.
        PostMessage(rootWindow(w.handle), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    }
    if (vk == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000)) {
        g_shiftF10Down = true;
        SendMessage(w.handle, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w.handle), -1);
    }
    return 0;
}

LRESULT sysKeyUp(Window& w, WPARAM vk)
{
    // The exchange runs only for F10, so releasing another key first leaves the flag set. It also
    // clears the flag, so the next plain F10 works.
    if (vk == VK_F10 && std::exchange(g_shiftF10Down, false))
        return 0;
    if ((vk == VK_MENU && KeyboardState::altPressedAlone()) || vk == VK_F10) {
        KeyboardState::noteOtherInput();
        SendMessage(rootWindow(w.handle), WM_SYSCOMMAND, SC_KEYMENU, 0);
    }
    return 0;
}

// The parent is asked first, and by default it asks its own parent, so an outer window that
// returns TRUE overrides the inner ones. The class cursor applies only over the client area.
LRESULT setCursor(Window& w, WPARAM wParam, LPARAM lParam)
{
    if (isChild(w) && IsWindow(w.parent) && SendMessage(w.parent, WM_SETCURSOR, wParam, lParam))
        return TRUE;
    if (LOWORD(lParam) == HTCLIENT && w.windowClass->info().hCursor) {
        SetCursor(w.windowClass->info().hCursor);
        return TRUE;
    }
    return FALSE;
}

LRESULT positionChanged(Window& w, const WINDOWPOS& pos)
{
    HWND hwnd = w.handle;
    if (!(pos.flags & SWP_NOCLIENTSIZE)) {
        int cx = w.client.right - w.client.left;
        int cy = w.client.bottom - w.client.top;
        WPARAM kind = IsIconic(hwnd) ? SIZE_MINIMIZED : IsZoomed(hwnd) ? SIZE_MAXIMIZED : SIZE_RESTORED;
        SendMessage(hwnd, WM_SIZE, kind, MAKELPARAM(WORD(cx), WORD(cy)));
    }
    // The WM_SIZE handler may destroy the window, so w is not used after it. The fresh lookup also
    // gives WM_MOVE the current position.
    Window* again = windowObject(hwnd);
    // Client offsets are relative to the window: rect.left 100 plus client.left 4 sends 104. SHORT
    // keeps negatives, so -5 travels as 0xFFFB.
    if (again && !(pos.flags & SWP_NOCLIENTMOVE))
        SendMessage(hwnd, WM_MOVE, 0,
                    MAKELPARAM(WORD(SHORT(again->rect.left + again->client.left)), WORD(SHORT(again->rect.top + again->client.top))));
    return 0;
}

// The returned brush has the same system colour as the text background set here, so text blends
// into the control's fill.
LRESULT controlColour(UINT message, HDC dc)
{
    bool editLike = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    SetTextColor(dc, GetSysColor(editLike ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(editLike ? COLOR_WINDOW : COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(editLike ? COLOR_WINDOW : COLOR_BTNFACE));
}

}  // namespace
}  // namespace win

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    win::Window* w = win::windowObject(hwnd);
    if (!w)
        return 0;
    if (w->native && win::isInputMessage(message)) {
        // The message must match the current one in window and number to be marked for the native
        // widget; a different input message that a procedure passes in by itself is not marked.
        const MSG& current = win::currentMessage();
        if (current.hwnd == hwnd && current.message == message)
            win::markNativeDefault();
    }
    switch (message) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            win::setText(*w, cs->lpszName);
        return TRUE;
    }
    case WM_NCCALCSIZE: return win::calcSize(*w, *reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
    case WM_NCHITTEST: return win::hitTest(*w, lParam);
    case WM_NCPAINT: win::paintStandardFrame(hwnd); return 0;
    case WM_NCACTIVATE: return TRUE;
    case WM_ERASEBKGND: return win::eraseBackground(*w, reinterpret_cast<HDC>(wParam));
    // Behind a minimised window's icon: the window's own background.
    case WM_ICONERASEBKGND: return SendMessage(hwnd, WM_ERASEBKGND, wParam, 0);
    // Draws nothing itself. By the Win32 contract BeginPaint validates the update region, and
    // without that WM_PAINT would keep coming.
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETTEXT: return win::setText(*w, reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT: return win::getText(*w, wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH: return LRESULT(w->text.size());
    case WM_SETICON: return win::setIcon(*w, wParam, reinterpret_cast<HICON>(lParam));
    case WM_GETICON: return reinterpret_cast<LRESULT>(wParam == ICON_SMALL ? w->smallIcon : w->bigIcon);
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND: return win::sysCommand(*w, wParam, lParam);
    case WM_SYSKEYDOWN: return win::sysKeyDown(*w, wParam);
    case WM_SYSKEYUP: return win::sysKeyUp(*w, wParam);
    case WM_KEYDOWN:
        if (wParam == VK_TAB && !w->native)
            win::tabAway(*w, GetKeyState(VK_SHIFT) < 0);
        return 0;
    case WM_KEYUP:
        if (wParam == VK_APPS)
            SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), -1);
        return 0;
    case WM_SYSCHAR:
        // Alt+Return opens no menu. Alt+F reaches the root window's keyMenu as a lower-case 'f'.
        if (wParam != VK_RETURN)
            SendMessage(win::rootWindow(hwnd), WM_SYSCOMMAND, SC_KEYMENU, LPARAM(std::tolower(int(wParam & 0xFF))));
        return 0;
    // WM_CONTEXTMENU carries screen coordinates, while the button message has client ones.
    case WM_RBUTTONUP: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &p);
        SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(WORD(SHORT(p.x)), WORD(SHORT(p.y))));
        return 0;
    }
    case WM_CONTEXTMENU: return win::contextMenu(*w, wParam, lParam);
    case WM_SETCURSOR: return win::setCursor(*w, wParam, lParam);
    case WM_MOUSEACTIVATE: return win::MA_ACTIVATE;
    case WM_WINDOWPOSCHANGED: return win::positionChanged(*w, *reinterpret_cast<const WINDOWPOS*>(lParam));
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(hwnd) && !(w->style & WS_CHILD)) {
            HWND focus = GetFocus();
            // Focus already on this window or inside it stays there; otherwise activation would
            // take it away from a control.
            if (!focus || (focus != hwnd && !IsChild(hwnd, focus)))
                SetFocus(hwnd);
        }
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return win::controlColour(message, reinterpret_cast<HDC>(wParam));
    case WM_QUERYENDSESSION: return TRUE;
    case WM_GETMINMAXINFO: return 0;
    default: return 0;
    }
}
