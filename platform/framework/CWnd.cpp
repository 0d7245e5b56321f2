// The window object's core: the handle map, creation and subclassing, the
// framework's window procedure, message-map dispatch, commands,
// notifications and their reflection, and destruction.
#include "framework/CWnd.h"

#include "framework/CCmdUI.h"
#include "framework/CHandleMap.h"
#include "framework/CWinApp.h"
#include "win/WindowHost.h"

#include <vector>

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_CTLCOLOR()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

namespace {

using WindowMap = CHandleMap<CWnd, HWND, &CWnd::m_hWnd>;

// The map is built on first use, so a window object constructed during static initialisation can
// already reach it.
WindowMap& windowMap()
{
    static WindowMap map;
    return map;
}

// The message the framework's procedure is handling now; Default and
// reflection read it. Nested sends save and restore it.
MSG& lastSentMessage()
{
    static MSG msg{};
    return msg;
}

// A command-UI probe: records whether an update handler disabled the command.
class CTestCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        m_bEnabled = on;
        m_bEnableChanged = TRUE;
    }
    // The probe stands for no real menu item or button, so check marks and text have nothing to
    // change.
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCTSTR) override {}

    // Starts as TRUE, so a command without an update handler counts as enabled.
    BOOL m_bEnabled = TRUE;
};

}  // namespace

// --- Framework classes and procedure ---

void AfxRegisterFrameworkClasses()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    // Windows of these classes start with the default procedure, which then becomes m_pfnSuper
    // when the framework subclasses them.
    wc.lpfnWndProc = &::DefWindowProc;
    wc.hCursor = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW_ID));
    wc.lpszClassName = AFX_WND;
    RegisterClass(&wc);
    // The structure is reused, so the second class keeps the procedure and cursor set above. It
    // adds a full redraw on resizing and a background; a system colour index plus one is the Win32
    // way to give a colour in place of a brush handle.
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(UINT_PTR(COLOR_WINDOW + 1));
    wc.lpszClassName = AFX_WNDFRAMEORVIEW;
    RegisterClass(&wc);
}

LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The permanent lookup makes no wrapper. A window whose object has detached but which still
    // has this procedure falls through to default processing.
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (!wnd)
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    return AfxCallWndProc(wnd, hwnd, message, wParam, lParam);
}

LRESULT AfxCallWndProc(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG& last = lastSentMessage();
    // The copy is taken by value because a handler may send further messages. If a WM_COMMAND
    // handler causes a WM_SIZE, the inner call overwrites the record, and restoring it lets
    // Default in the outer handler see WM_COMMAND again. The record is static, so restoring it is
    // valid even after the object is deleted.
    const MSG saved = last;
    last.hwnd = hwnd;
    last.message = message;
    last.wParam = wParam;
    last.lParam = lParam;
    // The object may be gone when WindowProc returns (WM_NCDESTROY).
    const LRESULT result = wnd->WindowProc(message, wParam, lParam);
    last = saved;
    return result;
}

CWnd* afxWndFromHandle(HWND hwnd) { return CWnd::FromHandle(hwnd); }

// --- Object and handle map ---

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    // A temporary wrapper must not take the window down with it, so the map has to name this
    // object as the owner. Derived parts are already gone here: virtual calls made during the
    // destruction reach CWnd's own versions, and its empty PostNcDestroy cannot delete the object
    // a second time.
    if (m_hWnd && windowMap().lookupPermanent(m_hWnd) == this)
        DestroyWindow();
}

// Classic code asks a possibly null pointer for its handle; keep the test
// for a null object even under optimisation.
__attribute__((optimize("no-delete-null-pointer-checks"))) HWND CWnd::GetSafeHwnd() const
{
    const void* self = this;
    return self ? m_hWnd : nullptr;
}

CWnd* CWnd::FromHandle(HWND hwnd)
{
    // A handle without an object gets a temporary wrapper, which idle processing deletes, so
    // callers must not keep the returned pointer beyond the current message.
    if (!hwnd || !::IsWindow(hwnd))
        return nullptr;
    return windowMap().fromHandle(hwnd);
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) { return hwnd ? windowMap().lookupPermanent(hwnd) : nullptr; }

void CWnd::DeleteTempMap() { windowMap().deleteTemporaries(); }

BOOL CWnd::Attach(HWND hwnd)
{
    // An object holds one window at a time. Overwriting m_hWnd would leave the old handle's map
    // entry pointing at an object that no longer refers to it.
    if (!hwnd || m_hWnd)
        return FALSE;
    m_hWnd = hwnd;
    windowMap().setPermanent(hwnd, this);
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hwnd = m_hWnd;
    // The entry is removed only if it belongs to this object, so detaching a temporary wrapper
    // does not cut the real owner off from its messages.
    if (hwnd && windowMap().lookupPermanent(hwnd) == this)
        windowMap().removeHandle(hwnd);
    m_hWnd = nullptr;
    return hwnd;
}

// --- Creation ---

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // An override that leaves the class null and calls this base version gets the plain framework
    // class, registered before its name is used.
    if (!cs.lpszClass) {
        AfxRegisterFrameworkClasses();
        cs.lpszClass = AFX_WND;
    }
    return TRUE;
}

// Edges become position and size: left 10 and right 110 give x 10 and width 100. The id travels in
// the menu parameter, which Win32 takes as the control id for a child window.
BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  CCreateContext* context)
{
    // Create makes child windows only.
    return CreateEx(0, className, windowName, style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent->GetSafeHwnd(), reinterpret_cast<HMENU>(UINT_PTR(id)),
                    static_cast<LPVOID>(context));
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param)
{
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent->GetSafeHwnd(), reinterpret_cast<HMENU>(UINT_PTR(id)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int cx,
                    int cy, HWND parent, HMENU idOrMenu, LPVOID param)
{
    // The initialisers follow the structure's member order, with height before width and y before
    // x. PreCreateWindow may change the fields, so the creation call below reads its arguments
    // from cs and not from the parameters.
    CREATESTRUCT cs{param, AfxGetInstanceHandle(), idOrMenu, parent, cy, cx, y, x, LONG(style), windowName,
                    className, exStyle};
    if (!PreCreateWindow(cs)) {
        // Classes that delete themselves in PostNcDestroy do so on this path too, so after FALSE a
        // caller must not assume that such an object still exists.
        PostNcDestroy();
        return FALSE;
    }
    // Needed here as well, since an override of PreCreateWindow may name a framework class without
    // calling the base version.
    AfxRegisterFrameworkClasses();
    // The object takes the window before its first message, so WM_NCCREATE
    // and WM_CREATE already reach the message map.
    bool hooked = false;
    // The callback refers to a local variable and must not outlive this call. If it did not run,
    // it is removed below before returning, or it would fire for some later, unrelated window.
    win::hookNextWindowCreate([this, &hooked](HWND hwnd) {
        hooked = true;
        attachAndSubclass(hwnd);
    });
    HWND hwnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, DWORD(cs.style), cs.x, cs.y, cs.cx,
                                 cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    if (!hooked) {
        // The window never existed: no WM_NCDESTROY will clean up.
        win::hookNextWindowCreate(nullptr);
        PostNcDestroy();
        return FALSE;
    }
    // When creation failed after the hook, WM_NCDESTROY has run and the
    // object may already be deleted.
    return hwnd != nullptr;
}

void CWnd::attachAndSubclass(HWND hwnd)
{
    // The map entry must exist before the procedure changes, because AfxWndProc finds the object
    // through the map.
    Attach(hwnd);
    PreSubclassWindow();
    auto old = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // Storing AfxWndProc as its own predecessor would make DefWindowProc call back into this
    // object without end.
    if (old != &AfxWndProc)
        m_pfnSuper = old;
}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
    // Attach also fails when the object already has a window, and then the procedure of hwnd stays
    // untouched.
    if (!::IsWindow(hwnd) || !Attach(hwnd))
        return FALSE;
    PreSubclassWindow();
    auto old = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // Unlike the creation path, this keeps a procedure already in m_pfnSuper, for instance one set
    // by a PreSubclassWindow override.
    if (!m_pfnSuper && old != &AfxWndProc)
        m_pfnSuper = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    HWND control = ::GetDlgItem(parent->GetSafeHwnd(), int(id));
    return control ? SubclassWindow(control) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    if (!m_hWnd)
        return nullptr;
    // The old procedure goes back before the object detaches, so the window is not left on
    // AfxWndProc without an owner.
    if (m_pfnSuper)
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    // SubclassWindow keeps a non-null value, so a stale one would send the next window's default
    // processing to this window's procedure.
    m_pfnSuper = nullptr;
    return Detach();
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    HWND hwnd = m_hWnd;
    // This has to be read before the window goes: afterwards a permanent object may be deleted,
    // and only the local copy can tell whether m_hWnd may still be touched.
    const bool permanent = windowMap().lookupPermanent(hwnd) == this;
    const BOOL result = ::DestroyWindow(hwnd);
    // A permanent object detached itself in WM_NCDESTROY (and may be
    // deleted); a temporary or foreign one only forgets the handle.
    if (!permanent)
        m_hWnd = nullptr;
    return result;
}

void CWnd::OnNcDestroy()
{
    // The main window's end ends the program.
    if (CWinThread* thread = AfxGetThread(); thread && thread->m_pMainWnd == this) {
        // The quit message ends the loop in Run. Clearing m_pMainWnd keeps idle and
        // pre-translation code from using an object that may be deleted a few lines further on.
        AfxPostQuitMessage(0);
        thread->m_pMainWnd = nullptr;
    }
    // Default processing, then give the window back its own procedure.
    const auto ours = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(m_hWnd, GWLP_WNDPROC));
    // The previous procedure may itself install another one while it handles the message. The
    // comparison below puts m_pfnSuper back only if the procedure is still the one seen before.
    Default();
    if (reinterpret_cast<WNDPROC>(::GetWindowLongPtr(m_hWnd, GWLP_WNDPROC)) == ours && m_pfnSuper)
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    Detach();
    // This comes last because an override may delete the object; no member may be used after it.
    PostNcDestroy();
}

// --- Message processing ---

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // FALSE means that no handler took the message, and the result then comes from the procedure
    // below the framework.
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper)
        return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    // The record holds the message as it arrived, so values a handler changed in its own
    // parameters have no effect here. A WM_CTLCOLORxxx also keeps its original number, although
    // OnWndMsg looks it up as WM_CTLCOLOR.
    const MSG& last = lastSentMessage();
    return DefWindowProc(last.message, last.wParam, last.lParam);
}

// The pointer leads to the shared record, whose contents change during nested sends; copy the
// message to keep it.
const MSG* CWnd::GetCurrentMessage() { return &lastSentMessage(); }

namespace {

// True when the object's message routing is CWnd's own: no class below CWnd
// overrides WindowProc, OnWndMsg or DefWindowProc. GCC resolves a bound
// member pointer to the function the object would call; elsewhere the
// answer is a safe false.
bool routesAsCWnd(const CWnd& wnd)
{
#if defined(__GNUC__) && !defined(__clang__)
    // A windowless plain CWnd supplies the addresses to compare with: a derived class that
    // overrides one of the three functions yields a different address.
    static const CWnd plain;
    auto& self = const_cast<CWnd&>(wnd);
    auto& base = const_cast<CWnd&>(plain);
    LRESULT (CWnd::*windowProc)(UINT, WPARAM, LPARAM) = &CWnd::WindowProc;
    BOOL (CWnd::*onWndMsg)(UINT, WPARAM, LPARAM, LRESULT*) = &CWnd::OnWndMsg;
    LRESULT (CWnd::*defWindowProc)(UINT, WPARAM, LPARAM) = &CWnd::DefWindowProc;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
    return reinterpret_cast<void*>(self.*windowProc) == reinterpret_cast<void*>(base.*windowProc) &&
           reinterpret_cast<void*>(self.*onWndMsg) == reinterpret_cast<void*>(base.*onWndMsg) &&
           reinterpret_cast<void*>(self.*defWindowProc) == reinterpret_cast<void*>(base.*defWindowProc);
#pragma GCC diagnostic pop
#else
    (void)wnd;
    return false;
#endif
}

}  // namespace

BOOL CWnd::WouldPassStraightTo(WNDPROC procedure, UINT message) const
{
    if (!m_hWnd || !procedure)
        return FALSE;
    const auto current = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(m_hWnd, GWLP_WNDPROC));
    if (current == procedure)
        return TRUE;
    // Otherwise only the framework's procedure, right on the class's, for
    // the window's own object (a wrapper such as CListView's list control
    // is not it).
    const CWnd* owner = FromHandlePermanent(m_hWnd);
    if (current != &AfxWndProc || !owner || owner->m_pfnSuper != procedure)
        return FALSE;
    // Messages the framework turns into something else never pass.
    if (message == WM_COMMAND || message == WM_NOTIFY ||
        (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC))
        return FALSE;
    // The search covers the whole map chain, CWnd's own entries included. WM_HSCROLL, for example,
    // has an entry there for reflection, so it does not pass straight through a window that the
    // framework has subclassed.
    return !owner->findWindowEntry(message) && routesAsCWnd(*owner);
}

const AFX_MSGMAP_ENTRY* CWnd::findWindowEntry(UINT message) const
{
    if (message < AFX_REGISTERED_MESSAGE)
        return FindEntryInChain(GetMessageMap(), message, 0, 0);
    // Registered message numbers are assigned at run time, so these entries hold a pointer to the
    // number instead of a constant. The chain is followed from the object's own class towards its
    // bases, so a derived handler wins, and an entry with a null thunk ends each table.
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = BaseMap(map)) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->thunk; ++e)
            if (e->pRegisteredMessage && *e->pRegisteredMessage == message)
                return e;
    }
    return nullptr;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT value = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        value = 1;
    } else if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // OnNotify reads the header and looks up its sender without further tests, so a null
        // header or sender is turned away here and left to default processing.
        if (!header || !header->hwndFrom || !OnNotify(wParam, lParam, &value))
            return FALSE;
    } else {
        // Every WM_CTLCOLORxxx goes to the one WM_CTLCOLOR entry.
        AFX_CTLCOLOR ctl{};
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
            // The difference gives the control type: WM_CTLCOLORMSGBOX becomes 0 and
            // WM_CTLCOLORSTATIC becomes 6. The structure is declared outside this block because
            // lParam points to it until the handler returns.
            ctl = AFX_CTLCOLOR{reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX};
            message = WM_CTLCOLOR;
            wParam = 0;
            lParam = reinterpret_cast<LPARAM>(&ctl);
        }
        const AFX_MSGMAP_ENTRY* entry = findWindowEntry(message);
        if (!entry)
            return FALSE;
        AfxDispatch call;
        call.message = message;
        call.wParam = wParam;
        call.lParam = lParam;
        // A thunk may decline the message, which then counts as unhandled and goes on to default
        // processing.
        if (!entry->thunk(this, entry->pfn, call))
            return FALSE;
        value = call.result;
    }
    if (result)
        *result = value;
    return TRUE;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg)
{
    for (HWND hwnd = msg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
        if (CWnd* wnd = FromHandlePermanent(hwnd); wnd && wnd->PreTranslateMessage(msg))
            return TRUE;
        // The test follows the offer, so the stop window gets its turn too. With a null stop, or
        // one that is not an ancestor, the walk ends at the topmost window.
        if (hwnd == stop)
            break;
    }
    return FALSE;
}

// --- Commands and notifications ---

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word holds the id and the high word the notification code: 0x000103E8 from a control
    // means id 1000, code 1.
    const UINT id = LOWORD(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    int code = HIWORD(wParam);
    if (!control) {
        // A menu item or accelerator: a command an update handler disabled
        // does nothing, even when its accelerator still fires.
        if (id == 0)
            return FALSE;
        CTestCmdUI state;
        state.m_nID = id;
        // This runs the update handlers against the probe before the command itself. A disabled
        // command is reported as handled, so it does not reach default processing either.
        OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
        if (!state.m_bEnabled)
            return TRUE;
        // Menus send 0 and accelerators 1 in the high word; replacing both with CN_COMMAND leads
        // them to the same map entry.
        code = CN_COMMAND;
    } else if (ReflectLastMsg(control)) {
        // The control handled its own notification.
        return TRUE;
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    HWND control = header->hwndFrom;
    if (ReflectLastMsg(control, result))
        return TRUE;
    // The id comes from the sending window, not from wParam, and is looked up only when the
    // control itself did not take the notification.
    const UINT id = UINT(::GetDlgCtrlID(control));
    AFX_NOTIFY notify{result, header};
    // The notification code goes in the low word and WM_NOTIFY in the high word, which keeps it
    // apart from WM_COMMAND codes. NM_CLICK, which is -2, travels as 0xFFFE.
    return OnCmdMsg(id, MAKELONG(WORD(header->code), WORD(WM_NOTIFY)), &notify, nullptr);
}

// --- Reflection ---

BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* result)
{
    // Reflection needs a permanent object; a control without one has no message map of its own, so
    // the parent handles the notification.
    CWnd* wnd = FromHandlePermanent(child);
    return wnd ? wnd->SendChildNotifyLastMsg(result) : FALSE;
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* result)
{
    // This works only while the parent is still handling the message, since the record then holds
    // the parent's message and not one of the control's.
    const MSG& last = lastSentMessage();
    return OnChildNotify(last.message, last.wParam, last.lParam, result);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // A control class can override OnChildNotify to see the parent's message before its own map is
    // searched.
    return ReflectChildNotify(message, wParam, lParam, result);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
        // The offset separates a reflected message from the same message sent to the control
        // itself. The qualified call bypasses a control's override of OnWndMsg and goes directly
        // to the map lookup.
        return CWnd::OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, result);
    case WM_COMMAND:
        // Not the virtual OnCmdMsg: a reflected notification stays with the control.
        if (CCmdTarget::OnCmdMsg(0, MAKELONG(HIWORD(wParam), WORD(WM_REFLECT_BASE + WM_COMMAND)), nullptr, nullptr)) {
            if (result)
                *result = 1;
            return TRUE;
        }
        return FALSE;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        AFX_NOTIFY notify{result, header};
        // Id 0 stands for the control itself in reflected entries, and the handler returns its
        // answer through the result pointer in notify.
        return CCmdTarget::OnCmdMsg(0, MAKELONG(WORD(header->code), WORD(WM_REFLECT_BASE + WM_NOTIFY)), &notify, nullptr);
    }
    default:
        // The message record still has the original WM_CTLCOLORxxx parameters, so the structure
        // that OnWndMsg built for the parent is built again for the control.
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
            AFX_CTLCOLOR ctl{reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX};
            return CWnd::OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&ctl), result);
        }
        return FALSE;
    }
}

// --- Default handlers that reflect ---

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT drawItem)
{
    // For a menu item, hwndItem holds a menu handle instead of a window, so there is no control to
    // reflect to.
    if (drawItem->CtlType != ODT_MENU && ReflectLastMsg(drawItem->hwndItem))
        return;
    Default();
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT measureItem)
{
    if (measureItem->CtlType != ODT_MENU) {
        // The measure structure carries no window handle, so the control has to be found by its id
        // among the descendants that have permanent objects.
        CWnd* child = GetDescendantWindow(int(measureItem->CtlID), TRUE);
        if (child && child->SendChildNotifyLastMsg())
            return;
    }
    Default();
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* wnd, UINT)
{
    LRESULT result = 0;
    // A brush supplied by the control's own handler takes precedence; otherwise default processing
    // chooses one.
    if (wnd && ReflectLastMsg(wnd->m_hWnd, &result))
        return reinterpret_cast<HBRUSH>(result);
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar*)
{
    // The window's own scroll bars send a null lParam, which matches no object and so ends in
    // default processing.
    if (ReflectLastMsg(reinterpret_cast<HWND>(lastSentMessage().lParam)))
        return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar*)
{
    if (ReflectLastMsg(reinterpret_cast<HWND>(lastSentMessage().lParam)))
        return;
    Default();
}

// --- Descendants ---

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep, BOOL onlyPermanent)
{
    SendMessageToDescendants(m_hWnd, message, wParam, lParam, deep, onlyPermanent);
}

void CWnd::SendMessageToDescendants(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL deep,
                                    BOOL onlyPermanent)
{
    // A snapshot of the children, since a handler may create or destroy windows.
    std::vector<HWND> children;
    for (HWND child = ::GetTopWindow(hwnd); child; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    for (HWND child : children) {
        // A handler that ran for an earlier sibling may have destroyed this window since the
        // snapshot was taken.
        if (!::IsWindow(child))
            continue;
        if (!onlyPermanent)
            ::SendMessage(child, message, wParam, lParam);
        else if (CWnd* wnd = FromHandlePermanent(child))
            AfxCallWndProc(wnd, child, message, wParam, lParam);
        // The child's own handler may have destroyed it, hence the second test. The descent also
        // passes through children without objects, so permanent windows below them are still
        // reached.
        if (deep && ::IsWindow(child) && ::GetTopWindow(child))
            SendMessageToDescendants(child, message, wParam, lParam, deep, onlyPermanent);
    }
}

namespace {

HWND findDescendant(HWND parent, int id, bool onlyPermanent)
{
    // The search goes depth first: a child's whole subtree is searched before its next sibling. A
    // match without a permanent object is passed over when one is required, but its children are
    // still searched.
    for (HWND child = ::GetTopWindow(parent); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(child) == id && (!onlyPermanent || CWnd::FromHandlePermanent(child)))
            return child;
        if (HWND found = findDescendant(child, id, onlyPermanent))
            return found;
    }
    return nullptr;
}

}  // namespace

CWnd* CWnd::GetDescendantWindow(int id, BOOL onlyPermanent) const
{
    HWND found = findDescendant(m_hWnd, id, onlyPermanent);
    // A failed search gives null from either lookup. Without onlyPermanent the result may be a
    // temporary wrapper, with the short life described at FromHandle.
    return onlyPermanent ? FromHandlePermanent(found) : FromHandle(found);
}
