/*
 * Runs a top-level frame window: it creates the frame with its menu, accelerators and first view,
 * lays out the control bars around that view, and keeps title and status prompt current. The
 * active view is the link to the document: title, closing and command routing all go through it.
 * Prompts follow two ids, the one wanted (m_nIDTracking) and the one last shown
 * (m_nIDLastMessage); menu and idle handlers send WM_SETMESSAGESTRING when they differ. Layout can
 * run at once or be left to idle time through m_nIdleFlags. Print preview swaps out bars, menu,
 * accelerators and main pane, and restores them from the state object it was given.
 */
#include "framework/CFrameWnd.h"

#include "framework/CCmdUI.h"
#include "framework/CControlBar.h"
#include "framework/CCreateContext.h"
#include "framework/CDocument.h"
#include "framework/CMenu.h"
#include "framework/CPrintPreviewState.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"
#include "controls/CommCtrl.h"
#include "win/WinGdi.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
    ON_WM_INITMENUPOPUP()
    ON_WM_MENUSELECT()
    ON_WM_EXITMENULOOP()
    ON_WM_ENTERIDLE()
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_MESSAGE(WM_POPMESSAGESTRING, OnPopMessageString)
    ON_MESSAGE_VOID(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_KANA, OnUpdateKeyIndicator)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXT, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

namespace {

// The system-menu commands' prompts follow AFX_IDS_SCFIRST in command order.
constexpr UINT kSystemCommandFirst = 0xF000;
constexpr UINT kSystemCommandLast = 0xF1F0;
// System commands are 0x10 apart, so the shift turns them into consecutive string ids: 0xF020 less
// 0xF000 is 0x20, which gives AFX_IDS_SCFIRST + 2.
constexpr UINT promptForSystemCommand(UINT command) { return ((command - kSystemCommandFirst) >> 4) + AFX_IDS_SCFIRST; }

constexpr UINT kVirtualKeyKana = 0x15;

// The lock key an indicator pane stands for; 0 for other ids.
constexpr UINT lockKeyOfIndicator(UINT id)
{
    switch (id) {
    case ID_INDICATOR_CAPS: return VK_CAPITAL;
    case ID_INDICATOR_NUM: return VK_NUMLOCK;
    case ID_INDICATOR_SCRL: return VK_SCROLL;
    case ID_INDICATOR_KANA: return kVirtualKeyKana;
    default: return 0;
    }
}

}  // namespace

// --- Creation ---

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass) {
        AfxRegisterFrameworkClasses();
        cs.lpszClass = AFX_WNDFRAMEORVIEW;
    }
    if (cs.style & FWS_ADDTOTITLE)
        cs.style |= LONG(FWS_PREFIXTITLE);
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return TRUE;
}

BOOL CFrameWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                       LPCTSTR menuName, DWORD exStyle, CCreateContext* context)
{
    HMENU menu = nullptr;
    if (menuName) {
        menu = ::LoadMenu(AfxFindResourceHandle(menuName, RT_MENU), menuName);
        if (!menu) {
            // No window exists yet, so no destroy message will arrive to clean up the object;
            // PostNcDestroy is called by hand instead. The caller must not use the frame after
            // FALSE.
            PostNcDestroy();
            return FALSE;
        }
    }
    m_strTitle = windowName;
    // The default rectangle lets the window system place and size the frame.
    const bool placeByDefault = rect.left == CW_USEDEFAULT;
    // Only rect.left is tested for the default; when it is CW_USEDEFAULT the other three members
    // are ignored, as with rectDefault.
    const int x = placeByDefault ? CW_USEDEFAULT : rect.left;
    const int y = placeByDefault ? CW_USEDEFAULT : rect.top;
    const int cx = placeByDefault ? CW_USEDEFAULT : rect.right - rect.left;
    const int cy = placeByDefault ? CW_USEDEFAULT : rect.bottom - rect.top;
    // A window that already existed when creation failed destroys its attached menu along with
    // itself. That is why the failure path asks IsMenu before freeing the handle.
    if (!CreateEx(exStyle, className, windowName, style, x, y, cx, cy, parent ? parent->m_hWnd : nullptr, menu,
                  context)) {
        // The object may be gone by now; only the menu is ours to free.
        if (menu && ::IsMenu(menu))
            ::DestroyMenu(menu);
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    m_nIDHelp = resourceId;
    CString fullString;
    // Field 0 is the part of the resource string before its first newline. If the string cannot be
    // loaded, m_strTitle keeps its earlier value.
    if (fullString.LoadString(resourceId))
        AfxExtractSubString(m_strTitle, fullString, 0);
    AfxRegisterFrameworkClasses();
    // Create assigns its windowName argument to m_strTitle, so it gets a copy here rather than a
    // pointer into the string being assigned.
    const CString title = m_strTitle;
    if (!Create(nullptr, title, style, rectDefault, parent, MAKEINTRESOURCE(resourceId), 0, context))
        return FALSE;  // the frame deleted itself

    m_hMenuDefault = ::GetMenu(m_hWnd);
    LPCTSTR name = MAKEINTRESOURCE(resourceId);
    m_hAccelTable = ::LoadAccelerators(AfxFindResourceHandle(name, RT_ACCELERATOR), name);
    if (HICON icon = ::LoadIcon(AfxFindResourceHandle(name, RT_GROUP_ICON), name)) {
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    // Without a context nobody else sends the views their first update.
    if (!context)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs)
{
    return OnCreateHelper(cs, static_cast<CCreateContext*>(cs->lpCreateParams));
}

int CFrameWnd::OnCreateHelper(LPCREATESTRUCT cs, CCreateContext* context)
{
    // Returning -1 from the create handler makes the window system abandon the window, so a failed
    // client view also fails Create. The client is made before RecalcLayout so that there is a
    // pane to place.
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    if (!OnCreateClient(cs, context))
        return -1;
    // Posted rather than sent: the prompt is handled from the message queue, after creation, when
    // a status bar may exist to show it.
    PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context)
{
    if (context && context->m_pNewViewClass)
        return CreateView(context, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id)
{
    // CreateObject returns a general object pointer and the static_cast checks nothing, so the
    // class has to be proved a CWnd first.
    if (!context->m_pNewViewClass->IsDerivedFrom(RUNTIME_CLASS(CWnd)))
        return nullptr;
    auto* view = static_cast<CWnd*>(context->m_pNewViewClass->CreateObject());
    if (!view)
        return nullptr;
    // A view that fails to create deletes itself.
    if (!view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, id, context))
        return nullptr;
    // The view's sunken edge replaces the frame's.
    if (view->GetExStyle() & WS_EX_CLIENTEDGE)
        ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    return view;
}

// --- Views and documents ---

void CFrameWnd::SetActiveView(CView* view, BOOL notify)
{
    CView* old = m_pViewActive;
    if (view == old)
        return;
    // The member stays null while the old view is told, so a non-null value afterwards can only
    // come from a nested SetActiveView. The old view is told whatever notify says; notify governs
    // the new view's message alone.
    m_pViewActive = nullptr;
    if (old)
        old->OnActivateView(FALSE, view, old);
    // Deactivating may have activated another view: that one stays.
    if (m_pViewActive)
        return;
    if (view && notify)
        view->OnActivateView(TRUE, view, old);
    m_pViewActive = view;
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible)
{
    CView* view = nullptr;
    // The local view is set only when this call picks the active view itself. A view that was
    // already active gets neither of the two notifications below.
    if (!GetActiveView()) {
        CWnd* pane = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        if (pane && pane->IsKindOf(RUNTIME_CLASS(CView))) {
            view = static_cast<CView*>(pane);
            // Activated without notice for now; the view's OnActivateView follows after
            // ActivateFrame has shown the frame.
            SetActiveView(view, FALSE);
        }
    }
    if (makeVisible) {
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        if (view)
            view->OnActivateFrame(WA_INACTIVE, this);
        // The main window shows the way the program was started.
        int cmdShow = -1;
        CWinApp* app = AfxGetApp();
        if (app && app->m_pMainWnd == this) {
            cmdShow = app->m_nCmdShow;
            // The start-up show command is used once. With -1 left behind, later calls let
            // ActivateFrame decide.
            app->m_nCmdShow = -1;
        }
        ActivateFrame(cmdShow);
        if (view)
            view->OnActivateView(TRUE, view, view);
    }
    (void)doc;
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int cmdShow)
{
    // For -1 a hidden frame is shown normally and a minimized one restored; a frame already
    // visible at some size is left alone.
    if (cmdShow == -1) {
        if (!IsWindowVisible())
            cmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            cmdShow = SW_RESTORE;
    }
    if (cmdShow != -1)
        ShowWindow(cmdShow);
}

// --- Layout ---

void CFrameWnd::RecalcLayout(BOOL)
{
    // Moving the bars and the pane can lead back here through size messages; the flag turns such a
    // nested call into a no-op.
    if (m_bInRecalcLayout)
        return;
    m_bInRecalcLayout = TRUE;
    // This pass also settles a delayed request, so idle processing need not lay out again.
    m_nIdleFlags &= ~(idleLayout | idleNotify);
    // Bars take their sides first; the view fills the rest.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);
    m_bInRecalcLayout = FALSE;
}

void CFrameWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (type != SIZE_MINIMIZED)
        RecalcLayout();
}

BOOL CFrameWnd::OnEraseBkgnd(CDC* dc)
{
    // The active view paints the client area itself.
    if (m_pViewActive)
        return TRUE;
    return CWnd::OnEraseBkgnd(dc);
}

void CFrameWnd::OnSetFocus(CWnd* oldWnd)
{
    if (m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(oldWnd);
}

// --- Title ---

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument* doc = GetActiveDocument();
    UpdateFrameTitleForDocument(addToTitle && doc ? LPCTSTR(doc->GetTitle()) : nullptr);
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR docName)
{
    CString text;
    CString number;
    // With title "Editor", document "notes" and window 2, the prefix style gives "notes:2 -
    // Editor" and the other "Editor - notes:2". The number is dropped when there is no document
    // name.
    if (m_nWindow > 0)
        number.Format(":%d", m_nWindow);
    if (GetStyle() & FWS_PREFIXTITLE) {
        if (docName)
            text = CString(docName) + number + " - ";
        text += m_strTitle;
    } else {
        text = m_strTitle;
        if (docName)
            text += CString(" - ") + docName + number;
    }
    // The text is set only when it differs, which spares the caption a redraw on repeated updates.
    CString current;
    GetWindowText(current);
    if (current != text)
        SetWindowText(text);
}

// --- Closing ---

void CFrameWnd::OnClose()
{
    // Closing the frame while previewing closes the preview.
    if (m_pPreviewState && m_pPreviewState->lpfnCloseProc) {
        m_pPreviewState->lpfnCloseProc(this);
        return;
    }
    CDocument* doc = GetActiveDocument();
    // The document can refuse here, before anything has been hidden or destroyed.
    if (doc && !doc->CanCloseFrame(this))
        return;
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // Without an active document nobody has been asked about unsaved changes yet, so the
        // application asks here; a refusal leaves everything open.
        if (!doc && !app->SaveAllModified())
            return;
        app->HideApplication();
        // Closing the documents destroys their frames, this one included.
        app->CloseAllDocuments(FALSE);
        // An empty m_pMainWnd means the main frame went down with its documents. The test reads
        // the local app pointer because this object may no longer exist.
        if (!app->m_pMainWnd)
            return;
    }
    if (doc && doc->m_bAutoDelete && ::IsWindow(m_hWnd)) {
        // The last frame of the document: closing the document closes it.
        doc->OnCloseDocument();
        return;
    }
    if (::IsWindow(m_hWnd))
        DestroyWindow();
}

void CFrameWnd::OnDestroy() { CWnd::OnDestroy(); }

// --- Commands ---

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // A command goes to the active view, then to the frame, then to the application, and the first
    // that handles it ends the search. A view can therefore override a frame command with the same
    // id.
    if (CView* view = GetActiveView(); view && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg)
{
    if (CWnd::PreTranslateMessage(msg))
        return TRUE;
    // Accelerators are tried only after the base class has declined the message. A match sends the
    // command to the frame, and TRUE keeps the key from being dispatched as well.
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) {
        HACCEL accelerators = GetDefaultAccelerator();
        return accelerators && ::TranslateAccelerator(m_hWnd, accelerators, msg);
    }
    return FALSE;
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu)
{
    if (sysMenu || !popup)
        return;
    CCmdUI state;
    state.m_pMenu = popup;
    state.m_nIndexMax = popup->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = popup->GetMenuItemID(int(state.m_nIndex));
        if (state.m_nID == 0)
            continue;  // a separator
        // GetMenuItemID returns -1 for an item that opens a sub-menu. If the first entry of that
        // sub-menu is a separator or another sub-menu, there is no command id to ask about and the
        // item is left as it is.
        if (state.m_nID == UINT(-1)) {
            // A sub-menu is updated through its first item and never disabled for want of a handler.
            state.m_pSubMenu = popup->GetSubMenu(int(state.m_nIndex));
            if (!state.m_pSubMenu)
                continue;
            state.m_nID = state.m_pSubMenu->GetMenuItemID(0);
            if (state.m_nID == 0 || state.m_nID == UINT(-1))
                continue;
            state.DoUpdate(this, FALSE);
        } else {
            // System commands are never disabled automatically.
            state.m_pSubMenu = nullptr;
            state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < kSystemCommandFirst);
        }
        // An update may have added or removed items (the recent-file list).
        const UINT count = popup->GetMenuItemCount();
        // After a removal the index steps back by the number of lost items, then skips entries
        // that still carry the id just handled. If 10 items become 8 at index 5, it returns to 3
        // and the loop goes on at 4, so items that moved up are not missed.
        if (count < state.m_nIndexMax) {
            state.m_nIndex -= state.m_nIndexMax - count;
            while (state.m_nIndex < count && popup->GetMenuItemID(int(state.m_nIndex)) == state.m_nID)
                ++state.m_nIndex;
        }
        // Items added during the update are covered too, since the loop's limit follows the new
        // count.
        state.m_nIndexMax = count;
    }
}

// --- Prompts ---

void CFrameWnd::OnMenuSelect(UINT itemId, UINT flags, HMENU menu)
{
    // Windows reports a closed menu by flags of 0xFFFF together with a null menu handle; both are
    // needed.
    if (flags == 0xFFFF && !menu) {
        // The menu closed: back to the idle prompt.
        m_nIDTracking = AFX_IDS_IDLEMESSAGE;
    } else if (itemId == 0 || (flags & (MF_SEPARATOR | MF_POPUP))) {
        // Id 0 has no prompt, so separators and sub-menus blank the status bar instead of leaving
        // the previous item's text.
        m_nIDTracking = 0;
    } else if (itemId >= kSystemCommandFirst && itemId < kSystemCommandLast) {
        m_nIDTracking = promptForSystemCommand(itemId);
    } else {
        // A command's id is also the id of its prompt string.
        m_nIDTracking = itemId;
    }
    // The status bar shows the prompt at once, while the menu is open.
    if (m_nIDTracking != m_nIDLastMessage)
        SetMessageText(m_nIDTracking);
}

void CFrameWnd::OnExitMenuLoop(BOOL trackPopup)
{
    CWnd::OnExitMenuLoop(trackPopup);
    // Whatever the menu showed, the status bar goes back to the idle prompt.
    m_nIDTracking = AFX_IDS_IDLEMESSAGE;
    if (m_nIDTracking != m_nIDLastMessage)
        SetMessageText(m_nIDTracking);
}

void CFrameWnd::OnEnterIdle(UINT why, CWnd* who)
{
    CWnd::OnEnterIdle(why, who);
    if (why == MSGF_MENU && m_nIDTracking != m_nIDLastMessage)
        SetMessageText(m_nIDTracking);
}

void CFrameWnd::GetMessageString(UINT id, CString& message) const
{
    // During preview the idle prompt can be replaced by the preview's own text; an empty one falls
    // through to the string resource.
    if (id == AFX_IDS_IDLEMESSAGE && m_pPreviewState && !m_pPreviewState->strIdleMessage.IsEmpty()) {
        message = m_pPreviewState->strIdleMessage;
        return;
    }
    CString text;
    if (!text.LoadString(id)) {
        message.Empty();
        return;
    }
    // A string such as "Save the file\nSave" holds the prompt before the newline and the tool tip
    // after it; OnToolTipText takes the second part.
    const int newline = text.Find('\n');
    message = newline >= 0 ? text.Left(newline) : text;
}

// Literal text travels with id 0, so wanted and shown ids both become 0 and idle processing does
// not overwrite it. The message is sent, not posted, so the pointer has to last only for this
// call.
void CFrameWnd::SetMessageText(LPCTSTR text) { SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(text)); }

void CFrameWnd::SetMessageText(UINT id) { SendMessage(WM_SETMESSAGESTRING, id); }

CWnd* CFrameWnd::GetMessageBar() { return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE); }

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    const UINT last = m_nIDLastMessage;
    // The wanted id is recorded even without a bar, while m_nIDLastMessage changes only once a bar
    // has taken the text. The gap between them is what makes idle try again.
    m_nIDTracking = UINT(wParam);
    CWnd* bar = GetMessageBar();
    // Without a status bar yet, the prompt stays pending: idle shows it
    // once the bar exists.
    if (!bar)
        return last;
    CString message;
    if (lParam)
        message = reinterpret_cast<LPCTSTR>(lParam);
    else if (wParam)
        GetMessageString(UINT(wParam), message);
    bar->SetWindowText(message);
    m_nIDLastMessage = UINT(wParam);
    return last;
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam)
{
    // An id of 0 falls back to the idle prompt; lParam, when set, still takes precedence as
    // literal text.
    return SendMessage(WM_SETMESSAGESTRING, wParam ? wParam : AFX_IDS_IDLEMESSAGE, lParam);
}

void CFrameWnd::OnIdleUpdateCmdUI()
{
    if (m_nIdleFlags & idleTitle)
        OnUpdateFrameTitle(TRUE);
    if (m_nIdleFlags & idleLayout) {
        RecalcLayout((m_nIdleFlags & idleNotify) != 0);
        UpdateWindow();
    }
    if (m_nIDTracking != m_nIDLastMessage)
        SetMessageText(m_nIDTracking);
    // Cleared last, so requests raised by the handlers above count as served in this same pass.
    m_nIdleFlags = 0;
}

// --- Bars ---

void CFrameWnd::AddControlBar(CControlBar* bar)
{
    // A bar is listed once: adding it again, or adding null, changes nothing and asks for no
    // layout.
    if (!bar || std::find(m_listControlBars.begin(), m_listControlBars.end(), bar) != m_listControlBars.end())
        return;
    m_listControlBars.push_back(bar);
    DelayRecalcLayout();
}

void CFrameWnd::RemoveControlBar(CControlBar* bar)
{
    auto it = std::find(m_listControlBars.begin(), m_listControlBars.end(), bar);
    if (it == m_listControlBars.end())
        return;
    // The bar is dropped from the list but not deleted, and its dock site is cleared so that it no
    // longer points at this frame.
    m_listControlBars.erase(it);
    bar->m_pDockSite = nullptr;
    DelayRecalcLayout();
}

CControlBar* CFrameWnd::GetControlBar(UINT id)
{
    // A listed bar may have no window yet, and only a window has a control id, so the handle is
    // tested first.
    for (CControlBar* bar : m_listControlBars)
        if (bar->m_hWnd && UINT(bar->GetDlgCtrlID()) == id)
            return bar;
    return nullptr;
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL delay)
{
    if (!bar || !bar->m_hWnd)
        return;
    bar->ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
    // Delayed layout lets several bars change with one pass at idle time; otherwise the pane is
    // fitted at once.
    if (delay)
        DelayRecalcLayout();
    else
        RecalcLayout();
}

BOOL CFrameWnd::OnBarCheck(UINT id)
{
    // The menu command's id doubles as the bar's control id. FALSE for a missing bar lets the
    // command travel on to other handlers.
    CControlBar* bar = GetControlBar(id);
    if (!bar)
        return FALSE;
    ShowControlBar(bar, !bar->IsVisible(), FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* cmdUI)
{
    if (CControlBar* bar = GetControlBar(cmdUI->m_nID)) {
        cmdUI->SetCheck(bar->IsVisible() ? 1 : 0);
        return;
    }
    // No such bar: nothing to toggle, unless a later target knows better.
    cmdUI->Enable(FALSE);
    cmdUI->ContinueRouting();
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* cmdUI)
{
    const UINT key = lockKeyOfIndicator(cmdUI->m_nID);
    if (!key) {
        cmdUI->ContinueRouting();
        return;
    }
    // The low bit of GetKeyState is the toggle state, which is what a lock indicator needs; the
    // high bit would tell whether the key is held down.
    cmdUI->Enable((::GetKeyState(int(key)) & 1) != 0);
}

BOOL CFrameWnd::OnToolTipText(UINT, NMHDR* header, LRESULT* result)
{
    auto* info = reinterpret_cast<NMTTDISPINFO*>(header);
    UINT_PTR id = header->idFrom;
    // A tool that is a window names itself by handle.
    if (info->uFlags & TTF_IDISHWND)
        id = UINT_PTR(::GetDlgCtrlID(reinterpret_cast<HWND>(id)));
    if (id == 0)
        return FALSE;  // a separator
    CString full;
    if (!full.LoadString(UINT(id)))
        return FALSE;  // no string: no tip
    CString tip;
    // Field 1, counted from 0, is the text after the first newline: "Save the file\nSave" gives
    // "Save".
    AfxExtractSubString(tip, full, 1, '\n');
    // Longer tips are cut to leave room for the terminator in the fixed szText buffer.
    const std::size_t length = std::min<std::size_t>(std::size_t(tip.GetLength()), sizeof info->szText - 1);
    std::copy_n(LPCTSTR(tip), length, info->szText);
    info->szText[length] = '\0';
    info->lpszText = info->szText;
    if (result)
        *result = 0;
    return TRUE;
}

// --- Print preview ---

void CFrameWnd::OnSetPreviewMode(BOOL preview, CPrintPreviewState* state)
{
    // Entering twice would overwrite the saved menu, keys and bar list with preview values, so a
    // call that changes nothing is ignored.
    if (!state || bool(preview) == (m_pPreviewState != nullptr))
        return;
    if (preview) {
        // The status bar stays (it shows the page); the other bars go.
        state->barsShown.clear();
        for (CControlBar* bar : m_listControlBars) {
            const bool statusBar = bar->m_hWnd && bar->GetDlgCtrlID() == AFX_IDW_STATUS_BAR;
            // Visibility is recorded before ShowControlBar changes it. A status bar that was
            // hidden is shown for the preview but not recorded, so leaving hides it again.
            if (bar->IsVisible())
                state->barsShown.push_back(bar);
            ShowControlBar(bar, statusBar, TRUE);
        }
        // The main pane is hidden and given another id, which frees its own id during the preview
        // and lets the way back find it by AFX_IDW_PANE_SAVE.
        if (HWND pane = ::GetDlgItem(m_hWnd, int(state->nIDMainPane))) {
            ::ShowWindow(pane, SW_HIDE);
            ::SetWindowLong(pane, GWLP_ID, AFX_IDW_PANE_SAVE);
        }
        // SetMenu with null detaches the menu without destroying it; the handle kept in the state
        // puts it back later.
        state->hMenu = ::GetMenu(m_hWnd);
        if (state->hMenu)
            ::SetMenu(m_hWnd, nullptr);
        state->hAccelTable = m_hAccelTable;
        LPCTSTR keys = MAKEINTRESOURCE(AFX_IDR_PREVIEW_ACCEL);
        m_hAccelTable = ::LoadAccelerators(AfxFindResourceHandle(keys, RT_ACCELERATOR), keys);
        m_pPreviewState = state;
        return;
    }
    // Cleared before the rest is restored, so that the idle prompt requested at the end comes from
    // the string resource and not from the preview.
    m_pPreviewState = nullptr;
    if (HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_SAVE)) {
        ::SetWindowLong(pane, GWLP_ID, LONG(state->nIDMainPane));
        ::ShowWindow(pane, SW_SHOW);
    }
    if (state->hMenu && ::IsMenu(state->hMenu))
        ::SetMenu(m_hWnd, state->hMenu);
    m_hAccelTable = state->hAccelTable;
    for (CControlBar* bar : m_listControlBars) {
        // Bars missing from the saved list are hidden, including one added while the preview was
        // open.
        const bool shown =
            std::find(state->barsShown.begin(), state->barsShown.end(), bar) != state->barsShown.end();
        ShowControlBar(bar, shown, TRUE);
    }
    SetMessageText(AFX_IDS_IDLEMESSAGE);
}
