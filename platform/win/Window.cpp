// Window creation and destruction, the window table, and the attributes of
// a window: styles, ids, text, parents, properties, show and enable state.
#include "win/Window.h"

#include "win/Accessible.h"
#include "win/HostWidget.h"
#include "win/Input.h"
#include "win/MenuStrip.h"
#include "win/SystemMenu.h"
#include "win/Timers.h"
#include "win/Win32.h"
#include "win/WindowClass.h"
#include "win/WindowHost.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstring>

namespace win {
namespace {

// A plain global shared by the whole process. Failing calls here write it but success does not
// clear it, so a caller that must tell a stored 0 from a failed GetWindowLongPtr sets it to 0
// first.
DWORD g_lastError = 0;
// Handles of non-child windows in creation order: makeWindow appends, unlinkFromParent erases.
// GetWindow, GetTopWindow and FindWindow depend on this order.
std::vector<HWND> g_topLevels;
// One-shot: CreateWindowEx takes it out once a window object exists, so a creation that fails
// earlier leaves it pending for the next one.
std::function<void(HWND)> g_createHook;
// Stays installed until replaced. It sees the CREATESTRUCT after default placement has been
// resolved, and returning false cancels the creation.
std::function<bool(const CREATESTRUCT&)> g_createFilter;

// WS_CHILD together with WS_POPUP makes an owned top-level window, as on
// the classic system.
bool isChildStyle(DWORD style) { return (style & (WS_CHILD | WS_POPUP)) == WS_CHILD; }

Qt::WindowFlags topLevelFlags(DWORD style, DWORD exStyle, bool owned)
{
    Qt::WindowFlags flags = Qt::Window;
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so it is compared against the
    // whole mask. A window with only a border does not count as captioned.
    bool captioned = (style & WS_CAPTION) == WS_CAPTION;
    // Only a popup without a caption becomes frameless. A captioned popup falls through and is a
    // dialog if owned, else an ordinary window.
    if ((style & WS_POPUP) && !captioned)
        flags = Qt::Tool | Qt::FramelessWindowHint;
    else if (owned || (exStyle & WS_EX_DLGMODALFRAME))
        flags = Qt::Dialog;
    // CustomizeWindowHint turns off Qt's default title bar buttons, so just those asked for by the
    // style bits below appear.
    if (captioned) {
        flags |= Qt::WindowTitleHint | Qt::CustomizeWindowHint;
        if (style & WS_SYSMENU)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (style & WS_MINIMIZEBOX)
            flags |= Qt::WindowMinimizeButtonHint;
        if (style & WS_MAXIMIZEBOX)
            flags |= Qt::WindowMaximizeButtonHint;
    }
    if (exStyle & WS_EX_TOPMOST)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

// CW_USEDEFAULT places a top-level window in a cascade on the primary
// screen's work area, sized to three quarters of it.
void applyDefaultPlacement(CREATESTRUCT& cs)
{
    QRect area(0, 0, 1024, 768);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    static int cascade = 0;
    // x alone decides: when it is CW_USEDEFAULT, any y passed in is overwritten. With the work
    // area at 0, 0 the first window lands at 40, 40, the second at 64, 64, the eighth at 208, 208,
    // and the ninth is back at 40, 40.
    if (cs.x == CW_USEDEFAULT) {
        cs.x = area.x() + 40 + 24 * (cascade % 8);
        cs.y = area.y() + 40 + 24 * (cascade % 8);
        ++cascade;
    }
    // As with x, cx decides for both sizes. The 1024 by 768 fallback area gives 768 by 576.
    if (cs.cx == CW_USEDEFAULT) {
        cs.cx = area.width() * 3 / 4;
        cs.cy = area.height() * 3 / 4;
    }
}

void sendToSubtreePreOrder(HWND hwnd, UINT message)
{
    Window* w = windowObject(hwnd);
    if (!w)
        return;
    // Set before the message goes out: a DestroyWindow on this window from inside its own handler
    // then returns at once, which keeps w valid for reading its children afterwards.
    w->destroying = true;
    SendMessage(hwnd, message, 0, 0);
    // A copy, because a handler may destroy a child that is not yet marked, which erases it from
    // the live list. Its handle then no longer resolves and the recursion returns at once.
    std::vector<HWND> children = w->children;
    for (HWND child : children)
        sendToSubtreePreOrder(child, message);
}

void unlinkFromParent(Window& w)
{
    if (Window* parent = windowObject(w.parent)) {
        auto& list = parent->children;
        list.erase(std::remove(list.begin(), list.end(), w.handle), list.end());
    }
    g_topLevels.erase(std::remove(g_topLevels.begin(), g_topLevels.end(), w.handle), g_topLevels.end());
}

// Post-order: children get WM_NCDESTROY before their parent, then each
// window's widgets and handle go.
void finalDestroy(HWND hwnd)
{
    Window* w = windowObject(hwnd);
    if (!w)
        return;
    // Copied because each child's finalDestroy unlinks it from this very list.
    std::vector<HWND> children = w->children;
    for (HWND child : children)
        finalDestroy(child);
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    // Looked up again, since the handler may have run arbitrary code and the old pointer cannot be
    // relied on.
    w = windowObject(hwnd);
    if (!w)
        return;
    killWindowTimers(hwnd);
    forgetWindowInput(hwnd);
    destroySystemMenu(hwnd);
    // A menu still attached dies with its window. One detached earlier through SetMenu is not
    // reached here and stays with the caller.
    if (w->menu && !isChildStyle(w->style))
        DestroyMenu(w->menu);
    w->menuStrip.reset();
    unlinkFromParent(*w);
    // deleteLater rather than delete: the destruction may have been started from an event the host
    // is still handling, so Qt frees it once control is back in the event loop.
    if (HostWidget* host = w->host) {
        host->detach();
        host->hide();
        host->deleteLater();
    }
    // Last, because the steps above still work with the handle and with w; neither may be used
    // after this.
    windowTable().remove(hwnd);
}

// Qt disables a widget's child windows with it, but disabling an owner
// leaves the windows it owns usable: a modal dialog above it, ours or a Qt
// dialog (message box, file dialog). Windows disabled on their own stay so.
void keepOwnedWindowsEnabled(QWidget* ownerHost)
{
    // Owned windows show up here because makeWindow gives their host the owner's host as Qt
    // parent. Just direct children are looked at.
    for (QObject* child : ownerHost->children()) {
        auto* widget = child->isWidgetType() ? static_cast<QWidget*>(child) : nullptr;
        if (widget && widget->isWindow() && !widget->testAttribute(Qt::WA_ForceDisabled))
            widget->setEnabled(true);
    }
}

// Climbs parent links to the nearest non-child window. A top-level window is its own root, and a
// dead handle gives null.
HWND rootOf(HWND hwnd)
{
    Window* w = windowObject(hwnd);
    while (w && isChildStyle(w->style) && windowObject(w->parent))
        w = windowObject(w->parent);
    return w ? w->handle : nullptr;
}

}  // namespace

// A function-local static is built on first use, so the table exists even for callers running
// during static initialisation.
HandleTable<Window, HWND>& windowTable()
{
    static HandleTable<Window, HWND> table;
    return table;
}

// The liveness test for the whole module: null means the handle names no window. A message handler
// can destroy any window, so pointers taken before a SendMessage are looked up again after it
// rather than reused.
Window* windowObject(HWND hwnd) { return windowTable().get(hwnd); }

// Returns a copy, so a caller can destroy windows while looping over it, as DestroyWindow does.
std::vector<HWND> topLevelWindows() { return g_topLevels; }

void hookNextWindowCreate(std::function<void(HWND)> hook) { g_createHook = std::move(hook); }

void setCreateWindowFilter(std::function<bool(const CREATESTRUCT&)> filter) { g_createFilter = std::move(filter); }

QWidget* hostWidget(HWND hwnd)
{
    Window* w = windowObject(hwnd);
    return w ? w->host : nullptr;
}

QWidget* nativeWidget(HWND hwnd)
{
    Window* w = windowObject(hwnd);
    return w ? w->native : nullptr;
}

// kind is a tag stored beside the untyped pointer. Clearing the instance clears the tag too, so
// the two stay in step.
void setControlInstance(HWND hwnd, WNDPROC kind, void* instance)
{
    if (Window* w = windowObject(hwnd)) {
        w->controlKind = instance ? kind : nullptr;
        w->control = instance;
    }
}

// The pointer is handed out only to a caller naming the same kind, so a control procedure cannot
// cast another control's instance to its own type.
void* controlInstance(HWND hwnd, WNDPROC kind)
{
    Window* w = windowObject(hwnd);
    return w && w->controlKind == kind ? w->control : nullptr;
}

// The window takes charge of the widget: installing another one, or null, schedules the old one
// for deletion. Passing the current widget again must return early, or it would be deleted while
// still in use.
void setNativeWidget(HWND hwnd, QWidget* widget)
{
    Window* w = windowObject(hwnd);
    if (!w || w->native == widget)
        return;
    if (w->native)
        w->native->deleteLater();
    w->native = widget;
    if (widget) {
        // Qt hides a widget when its parent changes, hence the explicit show. With its own enabled
        // flag set, the widget follows the enabled state of the host.
        widget->setParent(w->host);
        widget->setEnabled(true);
        widget->show();
    }
    placeWidgets(*w);
}

HWND windowFromWidget(const QWidget* widget)
{
    // The nearest enclosing host wins. The host test comes before the isWindow test because a
    // top-level host is itself a Qt window; any other Qt window ends the walk, so a plain Qt
    // dialog parented to a host is not taken for part of it.
    for (const QWidget* wgt = widget; wgt; wgt = wgt->parentWidget()) {
        if (auto host = dynamic_cast<const HostWidget*>(wgt))
            return windowObject(host->hwnd()) ? host->hwnd() : nullptr;
        if (wgt->isWindow())
            return nullptr;
    }
    return nullptr;
}

}  // namespace win

using win::Window;
using win::windowObject;

DWORD GetLastError() { return win::g_lastError; }
void SetLastError(DWORD error) { win::g_lastError = error; }

namespace win {
namespace {

// CW_USEDEFAULT means nothing for a child: it starts at 0, 0 with no size.
void normalisePlacement(CREATESTRUCT& cs, bool child)
{
    if (!child) {
        applyDefaultPlacement(cs);
        return;
    }
    // As for top-level windows, x and cx decide for their pair: x = CW_USEDEFAULT with y = 50
    // gives 0, 0.
    if (cs.x == CW_USEDEFAULT)
        cs.x = cs.y = 0;
    if (cs.cx == CW_USEDEFAULT)
        cs.cx = cs.cy = 0;
}

// The window object with its host widget, linked into the tree, before any
// message reaches it.
HWND makeWindow(WindowClass* wc, const CREATESTRUCT& cs)
{
    auto object = std::make_unique<Window>();
    // Ownership moves into the table on the next line, but the object stays where it is, so this
    // pointer remains good.
    Window* w = object.get();
    HWND hwnd = windowTable().add(std::move(object));
    DWORD style = DWORD(cs.style);
    w->handle = hwnd;
    w->windowClass = wc;
    w->proc = wc->procedure();
    // The window starts out as not visible whatever was asked. ShowWindow at the end of
    // CreateWindowEx then sees a real change and sends WM_SHOWWINDOW.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = cs.dwExStyle;
    // Rounds the extra bytes up to whole LONG_PTR slots, all zero. With 8-byte slots, 12 bytes
    // give (12 + 7) / 8 = 2 slots and 0 bytes give none; a negative count is treated as 0.
    w->extra.assign(std::size_t(std::max(0, wc->info().cbWndExtra) + int(sizeof(LONG_PTR)) - 1) / sizeof(LONG_PTR), 0);
    w->rect = RECT{cs.x, cs.y, cs.x + std::max(0, cs.cx), cs.y + std::max(0, cs.cy)};
    // Provisional: the client area equals the whole window until applyGeometry runs between
    // WM_NCCREATE and WM_CREATE.
    w->client = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    if (isChildStyle(style)) {
        // parent is used without a null test because CreateWindowEx turns away a child whose
        // parent is not a live window.
        Window* parent = windowObject(cs.hwndParent);
        w->parent = cs.hwndParent;
        // For a child the menu argument carries its control id, not a menu handle.
        w->id = reinterpret_cast<UINT_PTR>(cs.hMenu);
        parent->children.push_back(hwnd);
        w->host = new HostWidget(hwnd, parent->host, Qt::Widget);
    } else {
        // The owner is always a top-level window: creating a dialog with a button as its parent
        // makes the button's root the owner.
        w->owner = cs.hwndParent ? rootOf(cs.hwndParent) : nullptr;
        g_topLevels.push_back(hwnd);
        QWidget* ownerWidget = w->owner ? windowObject(w->owner)->host : nullptr;
        w->host = new HostWidget(hwnd, ownerWidget, topLevelFlags(style, cs.dwExStyle, w->owner != nullptr));
        if (cs.hMenu && IsMenu(cs.hMenu)) {
            w->menu = cs.hMenu;
            w->menuStrip = std::make_unique<MenuStrip>(hwnd, w->host);
            w->menuStrip->setMenu(cs.hMenu);
        }
    }
    w->host->hide();
    if (style & WS_DISABLED)
        w->host->setEnabled(false);
    return hwnd;
}

// A self-drawn child that is a tab stop joins Qt's focus chain, so Tab
// reaches it outside dialogs too (the dialog manager takes Tab inside
// them); a Qt-backed one leaves that to its widget.
void syncTabFocus(Window& w)
{
    if (!w.host || !(w.style & WS_CHILD))
        return;
    w.host->setFocusPolicy((w.style & WS_TABSTOP) && !w.native ? Qt::TabFocus : Qt::NoFocus);
}

// WM_NCCREATE, the client area, WM_CREATE, then the first WM_SIZE and
// WM_MOVE; false (with the window gone) when the window refuses.
bool sendCreationMessages(HWND hwnd, CREATESTRUCT& cs)
{
    // The two creation messages refuse differently: WM_NCCREATE by returning 0, WM_CREATE by
    // returning -1. Either way DestroyWindow runs the full teardown, so the procedure still gets
    // WM_DESTROY and WM_NCDESTROY to release what it had set up.
    if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyWindow(hwnd);
        return false;
    }
    Window* w = windowObject(hwnd);
    if (!w)
        return false;
    // Done before WM_CREATE so that its handler finds the client rectangle already worked out.
    applyGeometry(*w);
    if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return false;
    }
    if (!(w = windowObject(hwnd)))
        return false;
    w->created = true;
    // Waits until WM_CREATE has run, since a control that installs its native widget there must
    // not make its host a tab stop as well.
    syncTabFocus(*w);
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(WORD(w->client.right - w->client.left), WORD(w->client.bottom - w->client.top)));
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(WORD(w->rect.left + w->client.left), WORD(w->rect.top + w->client.top)));
    return IsWindow(hwnd);
}

}  // namespace
}  // namespace win

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param)
{
    win::WindowClass* wc = win::WindowClass::findOrRegisterSystemClass(className);
    if (!wc) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    bool child = win::isChildStyle(style);
    // A child needs a live parent, so null is refused. A top-level window may have none, but a
    // stale handle is an error for it too.
    if ((child && !IsWindow(parent)) || (parent && !IsWindow(parent))) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    CREATESTRUCT cs{param, instance, menuOrId, parent, height, width, y, x, LONG(style), windowName, className, exStyle};
    win::normalisePlacement(cs, child);
    // Asked before anything is built, so a refusal leaves nothing to undo.
    if (win::g_createFilter && !win::g_createFilter(cs)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }

    HWND hwnd = win::makeWindow(wc, cs);
    // Emptied before it is called, so windows created inside the hook do not trigger it again. It
    // runs ahead of WM_NCCREATE, which lets it replace the procedure and see the very first
    // message.
    if (auto hook = std::exchange(win::g_createHook, nullptr))
        hook(hwnd);
    if (!win::sendCreationMessages(hwnd, cs))
        return nullptr;
    // The parent may have been destroyed by the creation messages, so it is checked again before
    // being told.
    if (child && !(exStyle & WS_EX_NOPARENTNOTIFY) && IsWindow(parent))
        SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, WORD(GetDlgCtrlID(hwnd))), reinterpret_cast<LPARAM>(hwnd));
    if ((style & WS_VISIBLE) && IsWindow(hwnd))
        ShowWindow(hwnd, SW_SHOW);
    // Showing the window or notifying the parent may have destroyed it, so the handle is returned
    // only if it still resolves.
    return IsWindow(hwnd) ? hwnd : nullptr;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height, HWND parent,
                  HMENU menuOrId, HINSTANCE instance, LPVOID param)
{
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menuOrId, instance, param);
}

BOOL DestroyWindow(HWND hwnd)
{
    Window* w = windowObject(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // A repeated call from a handler during teardown counts as success and sends nothing twice.
    if (w->destroying)
        return TRUE;
    // Owned top-level windows go first, as on the classic system.
    for (HWND other : win::topLevelWindows())
        if (Window* o = windowObject(other); o && o->owner == hwnd)
            DestroyWindow(other);
    // The parent hears of it before the window gets WM_DESTROY, while the child can still be
    // queried by handle or id.
    if (w->parent && !(w->exStyle & WS_EX_NOPARENTNOTIFY) && IsWindow(w->parent))
        SendMessage(w->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, WORD(w->id)), reinterpret_cast<LPARAM>(hwnd));
    if (IsWindowVisible(hwnd))
        ShowWindow(hwnd, SW_HIDE);
    // Two passes: WM_DESTROY goes parent first while the whole tree still exists, then
    // WM_NCDESTROY goes children first as each window is freed. For P with children A and B that
    // is P, A, B and then A, B, P.
    win::sendToSubtreePreOrder(hwnd, WM_DESTROY);
    win::finalDestroy(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return windowObject(hwnd) != nullptr; }

// True at any depth below parent. The climb ends at the first top-level window, so owned windows
// are not children of their owner, and a window is not a child of itself.
BOOL IsChild(HWND parent, HWND hwnd)
{
    Window* w = windowObject(hwnd);
    while (w && win::isChildStyle(w->style)) {
        if (w->parent == parent)
            return TRUE;
        w = windowObject(w->parent);
    }
    return FALSE;
}

// Every window from this one up to its root must carry WS_VISIBLE; a visible child of a hidden
// parent gives FALSE. The owner plays no part.
BOOL IsWindowVisible(HWND hwnd)
{
    Window* w = windowObject(hwnd);
    while (w) {
        if (!(w->style & WS_VISIBLE))
            return FALSE;
        if (!win::isChildStyle(w->style))
            return TRUE;
        w = windowObject(w->parent);
    }
    return FALSE;
}

// Tests the window's own bit only: a child of a disabled parent still reports TRUE.
BOOL IsWindowEnabled(HWND hwnd)
{
    Window* w = windowObject(hwnd);
    return w && !(w->style & WS_DISABLED);
}

// The result is whether the window was disabled before, not whether the call worked.
BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    Window* w = windowObject(hwnd);
    if (!w)
        return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
    // Nothing to change: enabling a window that is not disabled compares true with true and
    // returns without sending WM_ENABLE.
    if (bool(enable) == !wasDisabled)
        return wasDisabled;
    if (enable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    if (w->host) {
        w->host->setEnabled(enable);
        if (!enable)
            win::keepOwnedWindowsEnabled(w->host);
    }
    // A disabled window must not keep the keyboard, whether it holds the focus itself or one of
    // its descendants does.
    if (!enable) {
        HWND focus = GetFocus();
        if (focus == hwnd || IsChild(hwnd, focus))
            SetFocus(nullptr);
    }
    SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    win::notifyAccessible(hwnd, win::AccessibleChange::State);
    return wasDisabled;
}

// Returns whether the window was visible before the call, judged by its own style bit and not by
// its ancestors.
BOOL ShowWindow(HWND hwnd, int command)
{
    Window* w = windowObject(hwnd);
    if (!w)
        return FALSE;
    BOOL wasVisible = (w->style & WS_VISIBLE) != 0;
    bool show = command != SW_HIDE;
    // Sent only on a real change and before the style bit flips, so the handler still sees the old
    // state. It may destroy the window, hence the lookup that follows.
    if (show != bool(wasVisible))
        SendMessage(hwnd, WM_SHOWWINDOW, show, 0);
    if (!(w = windowObject(hwnd)))
        return wasVisible;
    if (show)
        w->style |= WS_VISIBLE;
    else
        w->style &= ~WS_VISIBLE;
    QWidget* host = w->host;
    if (!host)
        return wasVisible;
    // Minimising, maximising and activation apply to top-level windows. For a child, any command
    // but SW_HIDE simply shows it.
    if (win::isChildStyle(w->style)) {
        host->setVisible(show);
    } else {
        switch (command) {
        case SW_HIDE: host->hide(); break;
        case SW_SHOWMAXIMIZED: host->showMaximized(); break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE: host->showMinimized(); break;
        case SW_RESTORE: host->showNormal(); break;
        default: host->show(); break;
        }
        if (show && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && command != SW_SHOWMINNOACTIVE)
            SetActiveWindow(hwnd);
    }
    // Focus inside a window being hidden moves to the parent for a child, and is dropped for a
    // top-level window.
    if (!show) {
        HWND focus = GetFocus();
        if (focus == hwnd || IsChild(hwnd, focus))
            SetFocus(win::isChildStyle(w->style) ? w->parent : nullptr);
    }
    return wasVisible;
}

BOOL IsIconic(HWND hwnd)
{
    Window* w = windowObject(hwnd);
    return w && w->host && w->host->isWindow() && w->host->isMinimized();
}

BOOL IsZoomed(HWND hwnd)
{
    Window* w = windowObject(hwnd);
    return w && w->host && w->host->isWindow() && w->host->isMaximized();
}

// For a top-level window this gives the owner, unlike GetAncestor with GA_PARENT, which gives null
// there.
HWND GetParent(HWND hwnd)
{
    Window* w = windowObject(hwnd);
    if (!w)
        return nullptr;
    return win::isChildStyle(w->style) ? w->parent : w->owner;
}

HWND SetParent(HWND child, HWND newParent)
{
    Window* w = windowObject(child);
    Window* p = windowObject(newParent);
    // Refuses top-level windows, a dead or null new parent, and any move that would put a window
    // beneath itself and close the parent chain into a loop.
    if (!w || !p || !win::isChildStyle(w->style) || child == newParent || IsChild(child, newParent))
        return nullptr;
    HWND old = w->parent;
    // Must come before w->parent changes, because the old parent's list is found through that
    // field.
    win::unlinkFromParent(*w);
    w->parent = newParent;
    p->children.push_back(child);
    // Read before the Qt reparenting, which hides the widget. isVisibleTo gives the host's own
    // state even when the old parent is hidden, so a shown child stays shown after the move.
    bool visible = w->host->isVisibleTo(w->host->parentWidget());
    w->host->setParent(p->host);
    w->host->setVisible(visible);
    win::placeWidgets(*w);
    return old;
}

HWND GetAncestor(HWND hwnd, UINT flags)
{
    Window* w = windowObject(hwnd);
    if (!w)
        return nullptr;
    switch (flags) {
    case GA_PARENT: return win::isChildStyle(w->style) ? w->parent : nullptr;
    case GA_ROOT: return win::rootOf(hwnd);
    // Alternates between climbing to the root and stepping to its owner. From a button in a dialog
    // owned by a main window it goes to the dialog, then to the main window, which has no owner
    // and is the answer.
    case GA_ROOTOWNER: {
        HWND root = win::rootOf(hwnd);
        while (Window* r = windowObject(root)) {
            if (!r->owner)
                break;
            root = win::rootOf(r->owner);
        }
        return root;
    }
    default: return nullptr;
    }
}

HWND GetWindow(HWND hwnd, UINT relation)
{
    Window* w = windowObject(hwnd);
    if (!w)
        return nullptr;
    if (relation == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    if (relation == GW_OWNER)
        return win::isChildStyle(w->style) ? nullptr : w->owner;
    const std::vector<HWND>* siblings = &win::g_topLevels;
    if (win::isChildStyle(w->style)) {
        Window* parent = windowObject(w->parent);
        if (!parent)
            return nullptr;
        siblings = &parent->children;
    }
    // Siblings are neighbours in the parent's child list, or in the top-level list, and first and
    // last follow that list's order.
    auto it = std::find(siblings->begin(), siblings->end(), hwnd);
    if (it == siblings->end())
        return nullptr;
    switch (relation) {
    case GW_HWNDFIRST: return siblings->front();
    case GW_HWNDLAST: return siblings->back();
    case GW_HWNDNEXT: return (it + 1 == siblings->end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == siblings->begin() ? nullptr : *(it - 1);
    default: return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd)
{
    if (!hwnd)
        return win::g_topLevels.empty() ? nullptr : win::g_topLevels.front();
    return GetWindow(hwnd, GW_CHILD);
}

// Searches direct children only, and the first match wins when ids repeat. Comparing as int lets a
// child created with id -1 be found by -1.
HWND GetDlgItem(HWND dialog, int id)
{
    Window* w = windowObject(dialog);
    if (!w)
        return nullptr;
    for (HWND child : w->children)
        if (Window* c = windowObject(child); c && int(c->id) == id)
            return child;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd)
{
    Window* w = windowObject(hwnd);
    return (w && win::isChildStyle(w->style)) ? int(w->id) : 0;
}

// There is no desktop window object. Null still works as a parent for top-level windows, and
// GetTopWindow reads it as the top-level list.
HWND GetDesktopWindow() { return nullptr; }

LONG_PTR GetWindowLongPtr(HWND hwnd, int index)
{
    Window* w = windowObject(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return 0;
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(GetParent(hwnd));
    case GWLP_ID: return LONG_PTR(w->id);
    // Going through LONG keeps the sign: a style with WS_POPUP, the top bit, comes back negative,
    // as a LONG would.
    case GWL_STYLE: return LONG_PTR(LONG(w->style));
    case GWL_EXSTYLE: return LONG_PTR(LONG(w->exStyle));
    case GWLP_USERDATA: return w->userData;
    default:
        // Non-negative indexes are byte offsets into the extra memory: with 8-byte slots, index 8
        // is slot 1. Offsets past the end set an error, since 0 is also a valid stored value.
        if (index >= 0 && std::size_t(index) / sizeof(LONG_PTR) < w->extra.size())
            return w->extra[std::size_t(index) / sizeof(LONG_PTR)];
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    Window* w = windowObject(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Read through the getter before any change, so the value returned is the previous one for
    // each index it supports.
    LONG_PTR old = GetWindowLongPtr(hwnd, index);
    switch (index) {
    case GWLP_WNDPROC:
        // A null procedure is ignored, so the window always keeps something to call.
        if (value)
            w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_ID: w->id = UINT_PTR(value); break;
    case GWLP_USERDATA: w->userData = value; break;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
        // WM_STYLECHANGING/CHANGED carry {old, new}; the visible and
        // disabled bits change only through ShowWindow and EnableWindow.
        struct StyleStruct { DWORD oldStyle; DWORD newStyle; } ss{DWORD(old), DWORD(value)};
        WPARAM which = WPARAM(LONG_PTR(index));
        // The handler gets a pointer to ss and may alter newStyle, which is why the code below
        // takes the value from ss rather than from the argument.
        SendMessage(hwnd, WM_STYLECHANGING, which, reinterpret_cast<LPARAM>(&ss));
        if (!(w = windowObject(hwnd)))
            return old;
        if (index == GWL_STYLE) {
            // A window stays a child or a top-level window for its life.
            DWORD keep = WS_VISIBLE | WS_DISABLED;
            if (win::isChildStyle(ss.newStyle) != win::isChildStyle(w->style))
                keep |= WS_CHILD | WS_POPUP;
            // Bits in keep come from the current style, the rest from the request. Setting
            // WS_CHILD | WS_TABSTOP on a visible child leaves WS_VISIBLE on, though the request
            // lacks it.
            w->style = (ss.newStyle & ~keep) | (w->style & keep);
        } else {
            w->exStyle = ss.newStyle;
        }
        // WS_TABSTOP may have changed, so the host's focus policy is brought back in line.
        if (index == GWL_STYLE)
            win::syncTabFocus(*w);
        if (ss.oldStyle != ss.newStyle)
            SendMessage(hwnd, WM_STYLECHANGED, which, reinterpret_cast<LPARAM>(&ss));
        break;
    }
    default:
        if (index >= 0 && std::size_t(index) / sizeof(LONG_PTR) < w->extra.size())
            w->extra[std::size_t(index) / sizeof(LONG_PTR)] = value;
        else
            SetLastError(ERROR_INVALID_PARAMETER);
        break;
    }
    return old;
}

// Narrows to LONG. Where a pointer is wider than that, procedures and pointers kept in user data
// need the Ptr forms.
LONG GetWindowLong(HWND hwnd, int index) { return LONG(GetWindowLongPtr(hwnd, index)); }
LONG SetWindowLong(HWND hwnd, int index, LONG value) { return LONG(SetWindowLongPtr(hwnd, index, value)); }

// The text travels as WM_SETTEXT, so the window's procedure decides how it is stored. Null is sent
// as an empty string.
BOOL SetWindowText(HWND hwnd, LPCSTR text)
{
    if (!IsWindow(hwnd))
        return FALSE;
    return BOOL(SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

int GetWindowText(HWND hwnd, LPSTR buffer, int bufferSize)
{
    if (!IsWindow(hwnd) || !buffer || bufferSize <= 0)
        return 0;
    return int(SendMessage(hwnd, WM_GETTEXT, WPARAM(bufferSize), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) { return IsWindow(hwnd) ? int(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)) : 0; }

BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data)
{
    Window* w = windowObject(hwnd);
    if (!w || !name)
        return FALSE;
    // Integer names are stored as # and the number, so atom 5 and the string "#5" share one entry.
    // Setting a name again replaces its value without releasing the old handle.
    w->props[IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<UINT_PTR>(name)) : std::string(name)] = data;
    return TRUE;
}

HANDLE GetProp(HWND hwnd, LPCSTR name)
{
    Window* w = windowObject(hwnd);
    if (!w || !name)
        return nullptr;
    // A named property is found without making a string of its name:
    // hooks look theirs up on every message.
    auto it = IS_INTRESOURCE(name) ? w->props.find("#" + std::to_string(reinterpret_cast<UINT_PTR>(name)))
                                   : w->props.find(std::string_view(name));
    return it == w->props.end() ? nullptr : it->second;
}

// Hands back the stored handle, which the map does not release, so the caller can dispose of what
// it refers to.
HANDLE RemoveProp(HWND hwnd, LPCSTR name)
{
    Window* w = windowObject(hwnd);
    if (!w || !name)
        return nullptr;
    std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<UINT_PTR>(name)) : std::string(name);
    auto it = w->props.find(key);
    if (it == w->props.end())
        return nullptr;
    HANDLE data = it->second;
    w->props.erase(it);
    return data;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param)
{
    Window* w = windowObject(parent);
    if (!w || !proc)
        return FALSE;
    // The callback may destroy windows, so the walk uses a copy and skips handles that have died
    // since.
    std::vector<HWND> children = w->children;
    for (HWND child : children) {
        if (!IsWindow(child))
            continue;
        if (!proc(child, param))
            return FALSE;
        // Each child is visited before its own descendants. The recursion also returns FALSE when
        // the callback has just destroyed the child, and the IsWindow test keeps that from ending
        // the walk over its siblings.
        if (!EnumChildWindows(child, proc, param) && IsWindow(child) && !windowObject(child)->children.empty())
            return FALSE;
    }
    return TRUE;
}

// Looks at top-level windows only, oldest first. A null argument matches anything; a title must
// equal the stored text exactly, and no WM_GETTEXT is sent.
HWND FindWindow(LPCSTR className, LPCSTR windowName)
{
    for (HWND hwnd : win::g_topLevels) {
        Window* w = windowObject(hwnd);
        if (!w)
            continue;
        if (className && w->windowClass != win::WindowClass::find(className))
            continue;
        if (windowName && w->text != windowName)
            continue;
        return hwnd;
    }
    return nullptr;
}

HMENU GetMenu(HWND hwnd)
{
    Window* w = windowObject(hwnd);
    return (w && !win::isChildStyle(w->style)) ? w->menu : nullptr;
}

BOOL SetMenu(HWND hwnd, HMENU menu)
{
    Window* w = windowObject(hwnd);
    if (!w || win::isChildStyle(w->style) || (menu && !IsMenu(menu)))
        return FALSE;
    // The previous menu is only detached, not destroyed; releasing it is up to the caller.
    w->menu = menu;
    if (menu) {
        if (!w->menuStrip)
            w->menuStrip = std::make_unique<win::MenuStrip>(hwnd, w->host);
        w->menuStrip->setMenu(menu);
    } else {
        w->menuStrip.reset();
    }
    // The client area grows or shrinks by the strip: the window hears of it
    // as of any frame change (WM_SIZE when the client size changed).
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

BOOL DrawMenuBar(HWND hwnd)
{
    Window* w = windowObject(hwnd);
    if (!w || !w->menuStrip)
        return FALSE;
    // For menus edited in place: the strip is rebuilt from its menu first, then the geometry is
    // worked out again around it.
    w->menuStrip->refresh();
    win::applyGeometry(*w);
    return TRUE;
}
