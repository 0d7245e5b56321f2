// Message maps: static tables of typed entries, chained to the base
// class's table. Each entry holds the handler as a member-function pointer
// of the class that declared the map, stored in a generic form together
// with a thunk instantiated for exactly that class and signature, so the
// handler's signature is checked where the entry is written and the call
// is made through the handler's true type.
#pragma once

#include "framework/AfxPriv.h"
#include "framework/CPoint.h"

#include <cstring>

// Forward declarations are enough here because the signatures pass these classes by pointer. The
// cast inside the thunk needs the handler's class to be complete, which it is where a map is
// defined.
class CCmdTarget;
class CCmdUI;
class CDC;
class CMenu;
class CScrollBar;
class CWnd;

// The parameters a handler is called with: a window message, or a command
// with its id and extra (CCmdUI*, AFX_NOTIFY*). Window handlers leave their
// result in 'result'.
struct AfxDispatch {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // Handed on by the signatures that start with a UINT id, so one handler can serve a range and
    // still tell which id fired.
    UINT nID = 0;
    // Untyped, so the sender must match the entry: cmdui reads it as CCmdUI*, the notify forms as
    // AFX_NOTIFY*. The compiler cannot catch a mismatch.
    void* pExtra = nullptr;
    // Starts at zero, and most void window handlers leave it so. The owner-draw forms are the
    // exception: their thunks set TRUE. Notification handlers answer through their own LRESULT
    // pointer instead.
    LRESULT result = 0;
};

// The handler's member-function pointer, copied byte for byte: only the
// thunk made for its exact type copies it back out, so no cast between
// member-pointer types is ever made.
struct AfxHandlerStorage {
    // Two pointers wide because a member-function pointer is commonly a code address plus an
    // adjustment of the object pointer, 16 bytes on a 64-bit build. entry() refuses at compile
    // time a handler that would not fit.
    alignas(void*) unsigned char bytes[2 * sizeof(void*)];
};
// Calls the handler; FALSE means "not handled, keep routing" (only the _EX
// command and notification forms return it).
using AfxThunk = BOOL (*)(CCmdTarget* target, const AfxHandlerStorage& handler, AfxDispatch& call);

// A row for a single id stores it twice, in nID and nLastID, so single ids and ranges have the
// same form. Rows for window messages and reflected messages leave both ids at zero.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage = 0;  // WM_xxx, WM_COMMAND, WM_NOTIFY, or WM_REFLECT_BASE + one of them
    UINT nCode = 0;     // control or notification code (low word), or CN_UPDATE_COMMAND_UI
    UINT nID = 0;       // first command or control id
    UINT nLastID = 0;   // last id of a range
    // A pointer and not a number, because the system hands out registered message numbers at run
    // time, perhaps after this table was built. It is null in the other kinds of entry.
    const UINT* pRegisteredMessage = nullptr;  // ON_REGISTERED_MESSAGE: where its number lives
    AfxHandlerStorage pfn{};
    AfxThunk thunk = nullptr;  // null ends the table
};

// The base map is reached through a function, not a table address. Each table is a local static
// built on the first call, so chaining works whatever order the source files are initialised in.
struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// A registered window message in a map: the message number is taken from
// this variable when the map is searched.
constexpr UINT AFX_REGISTERED_MESSAGE = 0xC000;

// Wrappers the thunks use for handle parameters (temporary objects for
// windows the framework does not know). Defined with CWnd.
CWnd* afxWndFromHandle(HWND hwnd);
CDC* afxDCFromHandle(HDC hdc);
CMenu* afxMenuFromHandle(HMENU menu);
CScrollBar* afxScrollBarFromHandle(HWND hwnd);

namespace afx {

// Signatures. Each names the handler type for a class T and says how a
// dispatch unpacks into a call.
namespace sig {

// Commands and control notifications.
struct vv {
    template <class T> using pmf = void (T::*)();
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch&) { (t->*f)(); return TRUE; }
};
// The handler's own answer becomes the thunk's, so returning FALSE passes the command on. With vv
// the command counts as handled whatever the handler did.
struct bv {
    template <class T> using pmf = BOOL (T::*)();
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch&) { return (t->*f)(); }
};
// For a range of 100 to 109, a command with id 104 calls the handler with 104.
struct vw {
    template <class T> using pmf = void (T::*)(UINT);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d) { (t->*f)(d.nID); return TRUE; }
};
// Combines the id argument of vw with the deciding answer of bv: the handler can look at the id
// and decline it by returning FALSE.
struct bw {
    template <class T> using pmf = BOOL (T::*)(UINT);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d) { return (t->*f)(d.nID); }
};
// The handler returns nothing and acts on the CCmdUI object it is given. The thunk reports the
// update as handled even if the handler changed nothing.
struct cmdui {
    template <class T> using pmf = void (T::*)(CCmdUI*);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d)
    {
        (t->*f)(static_cast<CCmdUI*>(d.pExtra));
        return TRUE;
    }
};
struct notify {
    template <class T> using pmf = void (T::*)(NMHDR*, LRESULT*);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d)
    {
        // The notification's answer travels through pResult, which belongs to the sender of the
        // AFX_NOTIFY; d.result is not touched on this path.
        auto* n = static_cast<AFX_NOTIFY*>(d.pExtra);
        (t->*f)(n->pNMHDR, n->pResult);
        return TRUE;
    }
};
// The returned BOOL says only whether routing stops. The value for the control still goes through
// the LRESULT pointer, so a handler that returns TRUE may also have to set that.
struct notify_ex {
    template <class T> using pmf = BOOL (T::*)(NMHDR*, LRESULT*);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d)
    {
        auto* n = static_cast<AFX_NOTIFY*>(d.pExtra);
        return (t->*f)(n->pNMHDR, n->pResult);
    }
};
struct notify_range {
    template <class T> using pmf = void (T::*)(UINT, NMHDR*, LRESULT*);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d)
    {
        auto* n = static_cast<AFX_NOTIFY*>(d.pExtra);
        (t->*f)(d.nID, n->pNMHDR, n->pResult);
        return TRUE;
    }
};
// Takes the id first, unlike notify_ex. ON_NOTIFY_EX uses this form too, so its handlers need the
// UINT parameter even for a single id.
struct notify_ex_range {
    template <class T> using pmf = BOOL (T::*)(UINT, NMHDR*, LRESULT*);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d)
    {
        auto* n = static_cast<AFX_NOTIFY*>(d.pExtra);
        return (t->*f)(d.nID, n->pNMHDR, n->pResult);
    }
};

// Window messages.
struct msg_lwl {
    // Gets both parameters undecoded, so the handler does its own unpacking. It cannot decline the
    // message: the thunk returns TRUE and the handler's value goes to the result.
    template <class T> using pmf = LRESULT (T::*)(WPARAM, LPARAM);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d) { d.result = (t->*f)(d.wParam, d.lParam); return TRUE; }
};
// For messages whose parameters the handler does not need. Whatever wParam and lParam held is
// dropped, and the result keeps the value it had.
struct msg_vv {
    template <class T> using pmf = void (T::*)();
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch&) { (t->*f)(); return TRUE; }
};
struct msg_create {
    template <class T> using pmf = int (T::*)(LPCREATESTRUCT);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d)
    {
        // The int is the message's result, not a handled flag: by the Win32 rule 0 lets creation
        // go on and -1 makes the window creation fail.
        d.result = (t->*f)(reinterpret_cast<LPCREATESTRUCT>(d.lParam));
        return TRUE;
    }
};
// Width and height are read as unsigned words, unlike the signed coordinates of msg_move. An
// lParam of 0x02580320 gives a width of 800 and a height of 600.
struct msg_size {
    template <class T> using pmf = void (T::*)(UINT, int, int);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d)
    {
        (t->*f)(UINT(d.wParam), LOWORD(DWORD_PTR(d.lParam)), HIWORD(DWORD_PTR(d.lParam)));
        return TRUE;
    }
};
// Coordinates are sign-extended, because a window may lie left of or above the primary monitor. A
// low word of 0xFFF8 gives x = -8, where LOWORD would give 65528.
struct msg_move {
    template <class T> using pmf = void (T::*)(int, int);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d)
    {
        (t->*f)(GET_X_LPARAM(d.lParam), GET_Y_LPARAM(d.lParam));
        return TRUE;
    }
};
struct msg_erasebkgnd {
    template <class T> using pmf = BOOL (T::*)(CDC*);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d)
    {
        // The handler's BOOL tells Windows whether the background was erased. It goes into the
        // result, so FALSE still counts as a handled message and does not continue the routing.
        d.result = (t->*f)(afxDCFromHandle(reinterpret_cast<HDC>(d.wParam)));
        return TRUE;
    }
};
// The point is in screen coordinates. When the menu is asked for from the keyboard lParam is -1,
// which unpacks to the point (-1, -1), and the handler must choose a position itself.
struct msg_contextmenu {
    template <class T> using pmf = void (T::*)(CWnd*, CPoint);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d)
    {
        (t->*f)(afxWndFromHandle(reinterpret_cast<HWND>(d.wParam)), CPoint(GET_X_LPARAM(d.lParam), GET_Y_LPARAM(d.lParam)));
        return TRUE;
    }
};
// The low word is the position of the submenu in its parent menu; the high word is nonzero when it
// is the window (system) menu.
struct msg_initmenupopup {
    template <class T> using pmf = void (T::*)(CMenu*, UINT, BOOL);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d)
    {
        (t->*f)(afxMenuFromHandle(reinterpret_cast<HMENU>(d.wParam)), LOWORD(DWORD_PTR(d.lParam)), HIWORD(DWORD_PTR(d.lParam)));
        return TRUE;
    }
};
struct msg_initmenu {
    template <class T> using pmf = void (T::*)(CMenu*);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d)
    {
        (t->*f)(afxMenuFromHandle(reinterpret_cast<HMENU>(d.wParam)));
        return TRUE;
    }
};
// The menu stays a raw HMENU here because it may be null: when a menu closes, Windows sends flags
// of 0xFFFF with a null handle. The low word is a command id, or a position if the item opens a
// submenu.
struct msg_menuselect {
    template <class T> using pmf = void (T::*)(UINT, UINT, HMENU);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d)
    {
        (t->*f)(LOWORD(d.wParam), HIWORD(d.wParam), reinterpret_cast<HMENU>(d.lParam));
        return TRUE;
    }
};
// A window handle in wParam (focus changes).
struct msg_wnd_w {
    // The handle names the other window of the focus change and may be null, for example when the
    // focus comes from another application.
    template <class T> using pmf = void (T::*)(CWnd*);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d)
    {
        (t->*f)(afxWndFromHandle(reinterpret_cast<HWND>(d.wParam)));
        return TRUE;
    }
};
// A window handle in lParam (capture changes).
struct msg_wnd_l {
    template <class T> using pmf = void (T::*)(CWnd*);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d)
    {
        (t->*f)(afxWndFromHandle(reinterpret_cast<HWND>(d.lParam)));
        return TRUE;
    }
};
// The order is character or key code, repeat count, flags. The flags are the high word of lParam,
// so its bit 30, the previous key state, is bit 14 (0x4000) of the handler's third argument.
struct msg_key {
    template <class T> using pmf = void (T::*)(UINT, UINT, UINT);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d)
    {
        (t->*f)(UINT(d.wParam), LOWORD(DWORD_PTR(d.lParam)), HIWORD(DWORD_PTR(d.lParam)));
        return TRUE;
    }
};
// A UINT in wParam and the whole lParam (system commands, parent notices).
struct msg_wl {
    template <class T> using pmf = void (T::*)(UINT, LPARAM);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d) { (t->*f)(UINT(d.wParam), d.lParam); return TRUE; }
};
// The point is signed because a captured mouse can move left of or above the client area, which
// gives negative coordinates.
struct msg_mouse {
    template <class T> using pmf = void (T::*)(UINT, CPoint);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d)
    {
        (t->*f)(UINT(d.wParam), CPoint(GET_X_LPARAM(d.lParam), GET_Y_LPARAM(d.lParam)));
        return TRUE;
    }
};
struct msg_mousewheel {
    template <class T> using pmf = BOOL (T::*)(UINT, short, CPoint);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d)
    {
        // The rotation is cast to short to keep its sign: a high word of 0xFF88 becomes -120, one
        // notch towards the user. The low word holds the key flags, and the point is in screen
        // coordinates, unlike that of the other client mouse messages.
        d.result = (t->*f)(LOWORD(d.wParam), short(HIWORD(d.wParam)), CPoint(GET_X_LPARAM(d.lParam), GET_Y_LPARAM(d.lParam)));
        return TRUE;
    }
};
struct msg_setcursor {
    template <class T> using pmf = BOOL (T::*)(CWnd*, UINT, UINT);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d)
    {
        // The handler's BOOL is the message's result: TRUE tells Windows that the cursor is set
        // and stops further processing. The low word is the hit-test code, the high word the mouse
        // message that caused this one.
        d.result = (t->*f)(afxWndFromHandle(reinterpret_cast<HWND>(d.wParam)), LOWORD(DWORD_PTR(d.lParam)), HIWORD(DWORD_PTR(d.lParam)));
        return TRUE;
    }
};
struct msg_mouseactivate {
    template <class T> using pmf = int (T::*)(CWnd*, UINT, UINT);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d)
    {
        // The answer is one of the MA_ codes, which decide whether the window is activated and
        // whether the click is then delivered. The window passed is the top-level parent of the
        // one clicked.
        d.result = (t->*f)(afxWndFromHandle(reinterpret_cast<HWND>(d.wParam)), LOWORD(DWORD_PTR(d.lParam)), HIWORD(DWORD_PTR(d.lParam)));
        return TRUE;
    }
};
struct msg_nccalcsize {
    // When the BOOL is FALSE, lParam points to a single RECT, not to a whole NCCALCSIZE_PARAMS.
    // The handler may then touch only rgrc[0], which lies at the same address.
    template <class T> using pmf = void (T::*)(BOOL, NCCALCSIZE_PARAMS*);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d)
    {
        (t->*f)(BOOL(d.wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(d.lParam));
        return TRUE;
    }
};
struct msg_nchittest {
    template <class T> using pmf = LRESULT (T::*)(CPoint);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d)
    {
        // The point is in screen coordinates and signed, so it works on monitors left of the
        // primary one. The returned hit-test code becomes the result.
        d.result = (t->*f)(CPoint(GET_X_LPARAM(d.lParam), GET_Y_LPARAM(d.lParam)));
        return TRUE;
    }
};
// The id keeps its full pointer width, so a timer whose id was made from an address arrives
// unchanged on 64-bit builds.
struct msg_timer {
    template <class T> using pmf = void (T::*)(UINT_PTR);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d) { (t->*f)(UINT_PTR(d.wParam)); return TRUE; }
};
// The second argument is zero when the message comes from a direct ShowWindow call; otherwise it
// gives the reason, such as a parent being minimised.
struct msg_showwindow {
    template <class T> using pmf = void (T::*)(BOOL, UINT);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d) { (t->*f)(BOOL(d.wParam), UINT(d.lParam)); return TRUE; }
};
// The arguments do not follow the parameter order: state from the low word of wParam, other window
// from lParam, minimised flag from the high word of wParam. That flag is any nonzero value, so
// test it for nonzero rather than against TRUE.
struct msg_activate {
    template <class T> using pmf = void (T::*)(UINT, CWnd*, BOOL);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d)
    {
        (t->*f)(LOWORD(d.wParam), afxWndFromHandle(reinterpret_cast<HWND>(d.lParam)), HIWORD(d.wParam));
        return TRUE;
    }
};
struct msg_activateapp {
    template <class T> using pmf = void (T::*)(BOOL, DWORD);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d) { (t->*f)(BOOL(d.wParam), DWORD(d.lParam)); return TRUE; }
};
// A BOOL in wParam (enable, menu loops).
struct msg_b {
    template <class T> using pmf = void (T::*)(BOOL);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d) { (t->*f)(BOOL(d.wParam)); return TRUE; }
};
// The BOOL goes to the result. When the title bar is to turn inactive, answering FALSE prevents
// the change, so the handler normally answers TRUE.
struct msg_ncactivate {
    template <class T> using pmf = BOOL (T::*)(BOOL);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d) { d.result = (t->*f)(BOOL(d.wParam)); return TRUE; }
};
struct msg_getdlgcode {
    template <class T> using pmf = UINT (T::*)();
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d) { d.result = (t->*f)(); return TRUE; }
};
struct msg_querydragicon {
    template <class T> using pmf = HCURSOR (T::*)();
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d) { d.result = reinterpret_cast<LRESULT>((t->*f)()); return TRUE; }
};
// The handler answers by editing the structure in place. Windows fills it with defaults
// beforehand, so fields left alone keep them.
struct msg_minmax {
    template <class T> using pmf = void (T::*)(MINMAXINFO*);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d) { (t->*f)(reinterpret_cast<MINMAXINFO*>(d.lParam)); return TRUE; }
};
// The first argument is the id of the control to be drawn and is zero when the message comes from
// a menu.
struct msg_drawitem {
    template <class T> using pmf = void (T::*)(int, LPDRAWITEMSTRUCT);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d)
    {
        (t->*f)(int(d.wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(d.lParam));
        d.result = TRUE;  // owner-draw messages answer TRUE when handled
        return TRUE;
    }
};
struct msg_measureitem {
    template <class T> using pmf = void (T::*)(int, LPMEASUREITEMSTRUCT);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d)
    {
        (t->*f)(int(d.wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(d.lParam));
        d.result = TRUE;  // owner-draw messages answer TRUE when handled
        return TRUE;
    }
};
// The string may be null, as when the change is told by the UINT alone, so the handler must check
// it before reading.
struct msg_settingchange {
    template <class T> using pmf = void (T::*)(UINT, LPCTSTR);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d)
    {
        (t->*f)(UINT(d.wParam), reinterpret_cast<LPCTSTR>(d.lParam));
        return TRUE;
    }
};
// Serves both position messages. Edits to the structure take effect for WM_WINDOWPOSCHANGING; by
// WM_WINDOWPOSCHANGED the move is already done.
struct msg_windowpos {
    template <class T> using pmf = void (T::*)(WINDOWPOS*);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d) { (t->*f)(reinterpret_cast<WINDOWPOS*>(d.lParam)); return TRUE; }
};
// Every WM_CTLCOLORxxx arrives as WM_CTLCOLOR with an AFX_CTLCOLOR* in lParam.
struct msg_ctlcolor {
    template <class T> using pmf = HBRUSH (T::*)(CDC*, CWnd*, UINT);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d)
    {
        // Unpacks the bundle of device context, control window and control type. The message
        // counts as handled even if the handler returns a null brush, unlike in reflect_ctlcolor.
        auto* c = reinterpret_cast<AFX_CTLCOLOR*>(d.lParam);
        d.result = reinterpret_cast<LRESULT>((t->*f)(afxDCFromHandle(c->hDC), afxWndFromHandle(c->hWnd), c->nCtlType));
        return TRUE;
    }
};
struct msg_enteridle {
    template <class T> using pmf = void (T::*)(UINT, CWnd*);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d)
    {
        (t->*f)(UINT(d.wParam), afxWndFromHandle(reinterpret_cast<HWND>(d.lParam)));
        return TRUE;
    }
};
// The scroll bar's handle is null when the message comes from the window's own standard bar. The
// position is only 16 bits wide: a thumb at 70000 arrives as 4464, so long ranges need
// GetScrollInfo.
struct msg_scroll {
    template <class T> using pmf = void (T::*)(UINT, UINT, CScrollBar*);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d)
    {
        (t->*f)(LOWORD(d.wParam), HIWORD(d.wParam), afxScrollBarFromHandle(reinterpret_cast<HWND>(d.lParam)));
        return TRUE;
    }
};

// Reflected messages, handled by the control that caused them.
struct reflect_drawitem {
    // No control id is passed, since the handler belongs to the very control being drawn.
    template <class T> using pmf = void (T::*)(LPDRAWITEMSTRUCT);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d)
    {
        (t->*f)(reinterpret_cast<LPDRAWITEMSTRUCT>(d.lParam));
        d.result = TRUE;
        return TRUE;
    }
};
struct reflect_measureitem {
    template <class T> using pmf = void (T::*)(LPMEASUREITEMSTRUCT);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d)
    {
        (t->*f)(reinterpret_cast<LPMEASUREITEMSTRUCT>(d.lParam));
        d.result = TRUE;
        return TRUE;
    }
};
struct reflect_ctlcolor {
    template <class T> using pmf = HBRUSH (T::*)(CDC*, UINT);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d)
    {
        auto* c = reinterpret_cast<AFX_CTLCOLOR*>(d.lParam);
        HBRUSH brush = (t->*f)(afxDCFromHandle(c->hDC), c->nCtlType);
        // Stored before the null test, so a declined message leaves zero here while the routing
        // goes on.
        d.result = reinterpret_cast<LRESULT>(brush);
        // A null brush means "not handled": the parent then colours the control.
        return brush != nullptr;
    }
};
// Needs no scroll bar argument, because the control receiving the reflected message is the scroll
// bar itself. The 16-bit limit on the position holds here too.
struct reflect_scroll {
    template <class T> using pmf = void (T::*)(UINT, UINT);
    template <class T> static BOOL call(T* t, pmf<T> f, AfxDispatch& d)
    {
        (t->*f)(LOWORD(d.wParam), HIWORD(d.wParam));
        return TRUE;
    }
};

}  // namespace sig

// The thunk restores the handler's true type and calls it on the object,
// which is at least a T because maps are searched from the object's own
// class towards its bases.
template <class Sig, class T>
BOOL thunk(CCmdTarget* target, const AfxHandlerStorage& stored, AfxDispatch& call)
{
    // The same Sig and T were used when entry() stored the pointer, so type and size agree with
    // what was copied in. Copying the bytes out under another type would call through a wrong
    // pointer.
    typename Sig::template pmf<T> handler;
    std::memcpy(&handler, stored.bytes, sizeof handler);
    // The downcast also adjusts the address if CCmdTarget is not the first base of T. It needs a
    // non-virtual base: with a virtual one this line does not compile.
    return Sig::call(static_cast<T*>(target), handler, call);
}

// T cannot be deduced from the handler, so the macros name it. That lets a handler inherited from
// a base class convert to a member pointer of T, and picks the overload with the right signature.
// Any other signature fails to compile.
template <class Sig, class T>
AFX_MSGMAP_ENTRY entry(UINT message, UINT code, UINT id, UINT lastId, typename Sig::template pmf<T> handler,
                       const UINT* registered = nullptr)
{
    static_assert(sizeof handler <= sizeof(AfxHandlerStorage::bytes), "member pointers fit the storage");
    // The storage starts zeroed, so bytes beyond a shorter member pointer stay zero. The thunk's
    // address is what ties the untyped bytes to Sig and T.
    AFX_MSGMAP_ENTRY e{message, code, id, lastId, registered, {}, &thunk<Sig, T>};
    std::memcpy(e.pfn.bytes, &handler, sizeof handler);
    return e;
}

}  // namespace afx

// --- Declaring and defining maps ---

#define DECLARE_MESSAGE_MAP()                                  \
protected:                                                     \
    static const AFX_MSGMAP* GetThisMessageMap();              \
    const AFX_MSGMAP* GetMessageMap() const override;

// Leaves the function and the array open for entries; END_MESSAGE_MAP closes them, so only entry
// macros may stand between. The body is a member function of the class, which lets entries name
// protected and private handlers.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                         \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                    \
    {                                                                                  \
        using ThisClass [[maybe_unused]] = theClass;                                   \
        using TheBaseClass = baseClass;                                                \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// The value-initialised last entry has the null thunk that ends the table, so even a map without
// entries is a valid array. Naming the base's function here chains the maps; the base must declare
// or inherit a map.
#define END_MESSAGE_MAP()                                                                       \
        AFX_MSGMAP_ENTRY{}};                                                                    \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
        return &messageMap;                                                                     \
    }

// Ends with a comma because each use is one array element, so entry macros take no semicolon.
// ThisClass is the alias set up by BEGIN_MESSAGE_MAP, so this works only inside a map.
#define AFX_ENTRY_(sigName, message, code, id, lastId, handler) \
    ::afx::entry<::afx::sig::sigName, ThisClass>(UINT(message), UINT(code), UINT(id), UINT(lastId), &ThisClass::handler),

// --- Commands and command-UI updates ---
#define ON_COMMAND(id, memberFxn) AFX_ENTRY_(vv, WM_COMMAND, CN_COMMAND, id, id, memberFxn)
// The handler takes the id and returns BOOL; FALSE passes the command on, so several targets can
// look at the same command.
#define ON_COMMAND_EX(id, memberFxn) AFX_ENTRY_(bw, WM_COMMAND, CN_COMMAND, id, id, memberFxn)
// Both ends are stored as given, the first id in nID and the last in nLastID. The ids must
// therefore be consecutive numbers, lowest first.
#define ON_COMMAND_RANGE(id, idLast, memberFxn) AFX_ENTRY_(vw, WM_COMMAND, CN_COMMAND, id, idLast, memberFxn)
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn) AFX_ENTRY_(bw, WM_COMMAND, CN_COMMAND, id, idLast, memberFxn)
// Shares WM_COMMAND with the command entries and differs from them in the code, so one id can have
// both a command handler and an update handler in the same map.
#define ON_UPDATE_COMMAND_UI(id, memberFxn) AFX_ENTRY_(cmdui, WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, memberFxn)
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
    AFX_ENTRY_(cmdui, WM_COMMAND, CN_UPDATE_COMMAND_UI, id, idLast, memberFxn)

// --- Control notifications (WM_COMMAND from a child) ---
#define ON_CONTROL(wNotifyCode, id, memberFxn) AFX_ENTRY_(vv, WM_COMMAND, WORD(wNotifyCode), id, id, memberFxn)
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn) \
    AFX_ENTRY_(vw, WM_COMMAND, WORD(wNotifyCode), id, idLast, memberFxn)
// The ids are zero because the control handles its own notification. Adding WM_REFLECT_BASE keeps
// the entry apart from notifications sent by the control's children.
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn) \
    AFX_ENTRY_(vv, WM_REFLECT_BASE + WM_COMMAND, WORD(wNotifyCode), 0, 0, memberFxn)
// A handler that returns FALSE lets the notification go on, so that the control can act on it
// without hiding it from others.
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn) \
    AFX_ENTRY_(bv, WM_REFLECT_BASE + WM_COMMAND, WORD(wNotifyCode), 0, 0, memberFxn)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)

// --- WM_NOTIFY ---
#define ON_NOTIFY(wNotifyCode, id, memberFxn) AFX_ENTRY_(notify, WM_NOTIFY, WORD(wNotifyCode), id, id, memberFxn)
// Notification codes are mostly negative numbers held in a UINT, and WORD keeps the low half:
// NM_CLICK, which is -2, is stored as 0xFFFE. A search must compare the low word as well.
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn) \
    AFX_ENTRY_(notify_range, WM_NOTIFY, WORD(wNotifyCode), id, idLast, memberFxn)
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn) \
    AFX_ENTRY_(notify_ex_range, WM_NOTIFY, WORD(wNotifyCode), id, id, memberFxn)
#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn) \
    AFX_ENTRY_(notify_ex_range, WM_NOTIFY, WORD(wNotifyCode), id, idLast, memberFxn)
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn) \
    AFX_ENTRY_(notify, WM_REFLECT_BASE + WM_NOTIFY, WORD(wNotifyCode), 0, 0, memberFxn)
// The handler takes no id, unlike one for ON_NOTIFY_EX, since the control is its own sender.
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn) \
    AFX_ENTRY_(notify_ex, WM_REFLECT_BASE + WM_NOTIFY, WORD(wNotifyCode), 0, 0, memberFxn)

// --- Any message ---
#define ON_MESSAGE(message, memberFxn) AFX_ENTRY_(msg_lwl, message, 0, 0, 0, memberFxn)
#define ON_MESSAGE_VOID(message, memberFxn) AFX_ENTRY_(msg_vv, message, 0, 0, 0, memberFxn)
// Stores the variable's address, so it must be a UINT variable that lives as long as the static
// table, not a constant or a local. The shared number 0xC000 only marks the entry as this kind.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                                                  \
    ::afx::entry<::afx::sig::msg_lwl, ThisClass>(AFX_REGISTERED_MESSAGE, 0, 0, 0, &ThisClass::memberFxn, \
                                                 &nMessageVariable),

// --- Window messages to the classic handler names ---
#define ON_WM_CREATE() AFX_ENTRY_(msg_create, WM_CREATE, 0, 0, 0, OnCreate)
#define ON_WM_DESTROY() AFX_ENTRY_(msg_vv, WM_DESTROY, 0, 0, 0, OnDestroy)
#define ON_WM_NCDESTROY() AFX_ENTRY_(msg_vv, WM_NCDESTROY, 0, 0, 0, OnNcDestroy)
#define ON_WM_SIZE() AFX_ENTRY_(msg_size, WM_SIZE, 0, 0, 0, OnSize)
#define ON_WM_MOVE() AFX_ENTRY_(msg_move, WM_MOVE, 0, 0, 0, OnMove)
// The handler gets no device context and must validate the window, usually through BeginPaint, or
// Windows goes on sending WM_PAINT.
#define ON_WM_PAINT() AFX_ENTRY_(msg_vv, WM_PAINT, 0, 0, 0, OnPaint)
#define ON_WM_ERASEBKGND() AFX_ENTRY_(msg_erasebkgnd, WM_ERASEBKGND, 0, 0, 0, OnEraseBkgnd)
// Windows destroys the window only in its default handling of this message, so a handler that
// simply returns keeps the window open.
#define ON_WM_CLOSE() AFX_ENTRY_(msg_vv, WM_CLOSE, 0, 0, 0, OnClose)
#define ON_WM_CONTEXTMENU() AFX_ENTRY_(msg_contextmenu, WM_CONTEXTMENU, 0, 0, 0, OnContextMenu)
#define ON_WM_INITMENU() AFX_ENTRY_(msg_initmenu, WM_INITMENU, 0, 0, 0, OnInitMenu)
#define ON_WM_INITMENUPOPUP() AFX_ENTRY_(msg_initmenupopup, WM_INITMENUPOPUP, 0, 0, 0, OnInitMenuPopup)
#define ON_WM_MENUSELECT() AFX_ENTRY_(msg_menuselect, WM_MENUSELECT, 0, 0, 0, OnMenuSelect)
#define ON_WM_ENTERMENULOOP() AFX_ENTRY_(msg_b, WM_ENTERMENULOOP, 0, 0, 0, OnEnterMenuLoop)
#define ON_WM_EXITMENULOOP() AFX_ENTRY_(msg_b, WM_EXITMENULOOP, 0, 0, 0, OnExitMenuLoop)
#define ON_WM_SETFOCUS() AFX_ENTRY_(msg_wnd_w, WM_SETFOCUS, 0, 0, 0, OnSetFocus)
// The window passed is the one that receives the focus; for ON_WM_SETFOCUS it is the one that lost
// it.
#define ON_WM_KILLFOCUS() AFX_ENTRY_(msg_wnd_w, WM_KILLFOCUS, 0, 0, 0, OnKillFocus)
// The window passed is the one gaining the capture, taken from lParam and not from wParam as for
// focus changes.
#define ON_WM_CAPTURECHANGED() AFX_ENTRY_(msg_wnd_l, WM_CAPTURECHANGED, 0, 0, 0, OnCaptureChanged)
#define ON_WM_KEYDOWN() AFX_ENTRY_(msg_key, WM_KEYDOWN, 0, 0, 0, OnKeyDown)
#define ON_WM_KEYUP() AFX_ENTRY_(msg_key, WM_KEYUP, 0, 0, 0, OnKeyUp)
#define ON_WM_CHAR() AFX_ENTRY_(msg_key, WM_CHAR, 0, 0, 0, OnChar)
#define ON_WM_SYSKEYDOWN() AFX_ENTRY_(msg_key, WM_SYSKEYDOWN, 0, 0, 0, OnSysKeyDown)
#define ON_WM_SYSKEYUP() AFX_ENTRY_(msg_key, WM_SYSKEYUP, 0, 0, 0, OnSysKeyUp)
#define ON_WM_SYSCHAR() AFX_ENTRY_(msg_key, WM_SYSCHAR, 0, 0, 0, OnSysChar)
#define ON_WM_SYSCOMMAND() AFX_ENTRY_(msg_wl, WM_SYSCOMMAND, 0, 0, 0, OnSysCommand)
#define ON_WM_PARENTNOTIFY() AFX_ENTRY_(msg_wl, WM_PARENTNOTIFY, 0, 0, 0, OnParentNotify)
#define ON_WM_MOUSEMOVE() AFX_ENTRY_(msg_mouse, WM_MOUSEMOVE, 0, 0, 0, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_ENTRY_(msg_mouse, WM_LBUTTONDOWN, 0, 0, 0, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_ENTRY_(msg_mouse, WM_LBUTTONUP, 0, 0, 0, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_ENTRY_(msg_mouse, WM_LBUTTONDBLCLK, 0, 0, 0, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_ENTRY_(msg_mouse, WM_RBUTTONDOWN, 0, 0, 0, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_ENTRY_(msg_mouse, WM_RBUTTONUP, 0, 0, 0, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_ENTRY_(msg_mouse, WM_RBUTTONDBLCLK, 0, 0, 0, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_ENTRY_(msg_mouse, WM_MBUTTONDOWN, 0, 0, 0, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_ENTRY_(msg_mouse, WM_MBUTTONUP, 0, 0, 0, OnMButtonUp)
#define ON_WM_MOUSEWHEEL() AFX_ENTRY_(msg_mousewheel, WM_MOUSEWHEEL, 0, 0, 0, OnMouseWheel)
// In the non-client mouse entries the UINT is a hit-test code such as HTCAPTION, not key flags,
// and the point is in screen coordinates.
#define ON_WM_NCMOUSEMOVE() AFX_ENTRY_(msg_mouse, WM_NCMOUSEMOVE, 0, 0, 0, OnNcMouseMove)
#define ON_WM_NCLBUTTONDOWN() AFX_ENTRY_(msg_mouse, WM_NCLBUTTONDOWN, 0, 0, 0, OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() AFX_ENTRY_(msg_mouse, WM_NCLBUTTONUP, 0, 0, 0, OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() AFX_ENTRY_(msg_mouse, WM_NCLBUTTONDBLCLK, 0, 0, 0, OnNcLButtonDblClk)
#define ON_WM_SETCURSOR() AFX_ENTRY_(msg_setcursor, WM_SETCURSOR, 0, 0, 0, OnSetCursor)
#define ON_WM_MOUSEACTIVATE() AFX_ENTRY_(msg_mouseactivate, WM_MOUSEACTIVATE, 0, 0, 0, OnMouseActivate)
#define ON_WM_NCCALCSIZE() AFX_ENTRY_(msg_nccalcsize, WM_NCCALCSIZE, 0, 0, 0, OnNcCalcSize)
// The update region that Windows passes in wParam is not handed to the handler.
#define ON_WM_NCPAINT() AFX_ENTRY_(msg_vv, WM_NCPAINT, 0, 0, 0, OnNcPaint)
#define ON_WM_NCHITTEST() AFX_ENTRY_(msg_nchittest, WM_NCHITTEST, 0, 0, 0, OnNcHitTest)
#define ON_WM_NCACTIVATE() AFX_ENTRY_(msg_ncactivate, WM_NCACTIVATE, 0, 0, 0, OnNcActivate)
#define ON_WM_TIMER() AFX_ENTRY_(msg_timer, WM_TIMER, 0, 0, 0, OnTimer)
#define ON_WM_SHOWWINDOW() AFX_ENTRY_(msg_showwindow, WM_SHOWWINDOW, 0, 0, 0, OnShowWindow)
#define ON_WM_ACTIVATE() AFX_ENTRY_(msg_activate, WM_ACTIVATE, 0, 0, 0, OnActivate)
#define ON_WM_ACTIVATEAPP() AFX_ENTRY_(msg_activateapp, WM_ACTIVATEAPP, 0, 0, 0, OnActivateApp)
#define ON_WM_ENABLE() AFX_ENTRY_(msg_b, WM_ENABLE, 0, 0, 0, OnEnable)
#define ON_WM_GETDLGCODE() AFX_ENTRY_(msg_getdlgcode, WM_GETDLGCODE, 0, 0, 0, OnGetDlgCode)
#define ON_WM_QUERYDRAGICON() AFX_ENTRY_(msg_querydragicon, WM_QUERYDRAGICON, 0, 0, 0, OnQueryDragIcon)
#define ON_WM_GETMINMAXINFO() AFX_ENTRY_(msg_minmax, WM_GETMINMAXINFO, 0, 0, 0, OnGetMinMaxInfo)
#define ON_WM_DRAWITEM() AFX_ENTRY_(msg_drawitem, WM_DRAWITEM, 0, 0, 0, OnDrawItem)
#define ON_WM_MEASUREITEM() AFX_ENTRY_(msg_measureitem, WM_MEASUREITEM, 0, 0, 0, OnMeasureItem)
#define ON_WM_SETTINGCHANGE() AFX_ENTRY_(msg_settingchange, WM_SETTINGCHANGE, 0, 0, 0, OnSettingChange)
#define ON_WM_SYSCOLORCHANGE() AFX_ENTRY_(msg_vv, WM_SYSCOLORCHANGE, 0, 0, 0, OnSysColorChange)
#define ON_WM_WINDOWPOSCHANGED() AFX_ENTRY_(msg_windowpos, WM_WINDOWPOSCHANGED, 0, 0, 0, OnWindowPosChanged)
#define ON_WM_WINDOWPOSCHANGING() AFX_ENTRY_(msg_windowpos, WM_WINDOWPOSCHANGING, 0, 0, 0, OnWindowPosChanging)
// One entry serves all control types; the handler tells them apart by its UINT argument.
#define ON_WM_CTLCOLOR() AFX_ENTRY_(msg_ctlcolor, WM_CTLCOLOR, 0, 0, 0, OnCtlColor)
#define ON_WM_ENTERIDLE() AFX_ENTRY_(msg_enteridle, WM_ENTERIDLE, 0, 0, 0, OnEnterIdle)
#define ON_WM_HSCROLL() AFX_ENTRY_(msg_scroll, WM_HSCROLL, 0, 0, 0, OnHScroll)
#define ON_WM_VSCROLL() AFX_ENTRY_(msg_scroll, WM_VSCROLL, 0, 0, 0, OnVScroll)

// --- Reflected owner-draw, colour and scroll messages ---
#define ON_WM_DRAWITEM_REFLECT() AFX_ENTRY_(reflect_drawitem, WM_REFLECT_BASE + WM_DRAWITEM, 0, 0, 0, DrawItem)
#define ON_WM_MEASUREITEM_REFLECT() \
    AFX_ENTRY_(reflect_measureitem, WM_REFLECT_BASE + WM_MEASUREITEM, 0, 0, 0, MeasureItem)
// With a null brush from CtlColor the parent gets its turn, so a control can colour itself in some
// states only.
#define ON_WM_CTLCOLOR_REFLECT() AFX_ENTRY_(reflect_ctlcolor, WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, CtlColor)
#define ON_WM_HSCROLL_REFLECT() AFX_ENTRY_(reflect_scroll, WM_REFLECT_BASE + WM_HSCROLL, 0, 0, 0, HScroll)
#define ON_WM_VSCROLL_REFLECT() AFX_ENTRY_(reflect_scroll, WM_REFLECT_BASE + WM_VSCROLL, 0, 0, 0, VScroll)
