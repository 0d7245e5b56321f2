/*
 * Builds the main window's bars on creation and handles the view-mode commands. The status bar,
 * rebar and folder bar come first, and a failure in one of them aborts creation; docking and menus
 * follow. The current display mode is kept only in the active view's window style: the update
 * handlers read it there to mark the menu, and the command handlers rewrite it there.
 */
#include "mainframe/MainFrm.h"

IMPLEMENT_DYNCREATE(CMainFrame, CTarnFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CTarnFrameWnd)
    ON_COMMAND_EX(ID_VIEW_FOLDER_BAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_FOLDER_BAR, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_SMALLICON, ID_VIEW_BYNAME, OnUpdateViewMode)
    ON_COMMAND_RANGE(ID_VIEW_SMALLICON, ID_VIEW_BYNAME, OnViewMode)
    ON_COMMAND(ID_VIEW_CYCLE, OnViewCycle)
    ON_UPDATE_COMMAND_UI(ID_VIEW_CYCLE, OnUpdateViewCycle)
    ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

// The status bar's panes: the message pane and the three lock keys.
const UINT indicators[] = {
    ID_SEPARATOR,
    ID_INDICATOR_CAPS,
    ID_INDICATOR_NUM,
    ID_INDICATOR_SCRL,
};

constexpr DWORD kRebarStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | RBS_TOOLTIPS
                            | RBS_VARHEIGHT | RBS_BANDBORDERS;

// The list-type style of each view-mode command; -1 for the commands that
// set no mode.
int styleOfCommand(UINT nID)
{
    switch (nID) {
    case ID_VIEW_LARGEICON: return LVS_ICON;
    case ID_VIEW_SMALLICON: return LVS_SMALLICON;
    case ID_VIEW_LIST: return LVS_LIST;
    case ID_VIEW_DETAILS: return LVS_REPORT;
    // LVS_ICON is 0, so 0 cannot stand for "no mode"; OnViewMode relies on this by testing style
    // >= 0.
    default: return -1;
    }
}

// The "Views" button's order: large icons, small icons, list, details.
DWORD nextMode(DWORD mode)
{
    switch (mode) {
    case LVS_ICON: return LVS_SMALLICON;
    case LVS_SMALLICON: return LVS_LIST;
    case LVS_LIST: return LVS_REPORT;
    // Details is the last mode, so it lands here and the round starts again with large icons.
    default: return LVS_ICON;
    }
}

}  // namespace

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1, here or below, makes the window's creation fail.
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR))
        return -1;
    if (!m_wndStatusBar.SetIndicators(indicators, sizeof(indicators) / sizeof(UINT)))
        return -1;
    if (!m_wndRebar.Create(this, kRebarStyle, CBRS_ALIGN_TOP, AFX_IDW_TOOLBAR))
        return -1;
    if (!m_wndFileViewBar.Create(this, ID_VIEW_FOLDER_BAR, "All Folders", CSize(200, 100), CBRS_LEFT))
        return -1;

    SetInitialSize(125, 125, 225, 225);
    // Docking is enabled on the bar and on the frame before the bar is docked.
    m_wndFileViewBar.EnableDockingOnSizeBar(CBRS_ALIGN_ANY);
    EnableDockingSizeBar(CBRS_ALIGN_ANY);
    DockSizeBar(&m_wndFileViewBar, nullptr, nullptr);

    m_menuManager.Install(this);
    m_menuManager.LoadToolbar(IDR_MAINFRAME);
    return 0;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    return CFrameWnd::PreCreateWindow(cs) ? TRUE : FALSE;
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg)
{
    // The menu bar sees every message first: Alt, F10 and the mnemonics are its.
    if (m_wndRebar.m_wndMenuBar.FilterFrameMessage(pMsg))
        return TRUE;
    return CFrameWnd::PreTranslateMessage(pMsg);
}

void CMainFrame::OnUpdateViewMode(CCmdUI* pCmdUI)
{
    CView* view = GetActiveView();
    if (!view) {
        pCmdUI->Enable(FALSE);
        return;
    }
    // The mask keeps just the list type, a value from 0 to 3.
    DWORD mode = view->GetStyle() & LVS_TYPEMASK;
    if (pCmdUI->m_nID == ID_VIEW_LINEUP) {
        pCmdUI->Enable(mode == LVS_ICON || mode == LVS_SMALLICON);
        return;
    }
    pCmdUI->Enable(TRUE);
    // A command without a mode yields -1, which equals no list type, so it stays unmarked.
    pCmdUI->SetRadio(styleOfCommand(pCmdUI->m_nID) == int(mode));
}

void CMainFrame::OnViewMode(UINT nID)
{
    CView* view = GetActiveView();
    if (!view)
        return;
    int style = styleOfCommand(nID);
    // The old type bits are cleared before the new ones are set; the types share bits, so merely
    // adding small icons (2) to details (1) would give list (3).
    if (style >= 0)
        view->ModifyStyle(LVS_TYPEMASK, DWORD(style), 0);
    else if (nID == ID_VIEW_LINEUP)
        view->SendMessage(LVM_ARRANGE, LVA_SNAPTOGRID, 0);
}

void CMainFrame::OnViewCycle()
{
    CView* view = GetActiveView();
    if (!view)
        return;
    view->ModifyStyle(LVS_TYPEMASK, nextMode(view->GetStyle() & LVS_TYPEMASK), 0);
}

void CMainFrame::OnUpdateViewCycle(CCmdUI* pCmdUI)
{
    // The button stays enabled even without a view; OnViewCycle then returns at once.
    pCmdUI->Enable(TRUE);
}
