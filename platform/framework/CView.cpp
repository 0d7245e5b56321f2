/*
 * Connects a frame's child window to the document it shows. On creation the view joins the
 * document named in the create context, and its destructor takes it out again. Painting prepares
 * the DC first and then calls the derived class's OnDraw, while an update simply invalidates the
 * window so that the same path redraws it. Commands try the view's own handlers before the
 * document's.
 */
#include "framework/CView.h"

#include "framework/CCmdUI.h"
#include "framework/CCreateContext.h"
#include "framework/CDC.h"
#include "framework/CDocument.h"
#include "framework/CFrameWnd.h"
#include "framework/res/afxres.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_UPDATE_COMMAND_UI(ID_NEXT_PANE, OnUpdateNextPaneMenu)
    ON_COMMAND_EX(ID_NEXT_PANE, OnNextPaneCmd)
    ON_UPDATE_COMMAND_UI(ID_PREV_PANE, OnUpdateNextPaneMenu)
    ON_COMMAND_EX(ID_PREV_PANE, OnNextPaneCmd)
    ON_MESSAGE_VOID(WM_INITIALUPDATE, OnInitialUpdate)
END_MESSAGE_MAP()

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

void CView::PostNcDestroy() { delete this; }

BOOL CView::PreCreateWindow(CREATESTRUCT& cs)
{
    // A class name already set by the caller or a derived class is kept; the framework's class is
    // only the fallback.
    if (!cs.lpszClass) {
        AfxRegisterFrameworkClasses();
        cs.lpszClass = AFX_WNDFRAMEORVIEW;
    }
    // A bordered view gets the sunken client edge instead, as on the classic desktop.
    if (cs.style & WS_BORDER) {
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
        cs.style &= ~LONG(WS_BORDER);
    }
    return TRUE;
}

// Style 0 and no menu are passed, so only the extended style, such as the client edge set in
// PreCreateWindow, can enlarge the rectangle. With adjustType 0 it stays as given.
void CView::CalcWindowRect(LPRECT clientRect, UINT adjustType)
{
    // Laid out by its frame, a view fills the space it is given, edge included.
    if (adjustType != 0)
        ::AdjustWindowRectEx(clientRect, 0, FALSE, GetExStyle());
}

int CView::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // Create parameters may be null or carry no document; the window is still created, just
    // without joining one.
    auto* context = static_cast<CCreateContext*>(cs->lpCreateParams);
    if (context && context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy()
{
    // The frame must drop its pointer here, because PostNcDestroy deletes this object soon
    // afterwards.
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr);
    CWnd::OnDestroy();
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

int CView::OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message)
{
    const int result = CWnd::OnMouseActivate(topParent, hitTest, message);
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() != this)
        frame->SetActiveView(this);
    return result;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnActivateView(BOOL activate, CView* activateView, CView*)
{
    if (activate && activateView == this && m_hWnd)
        SetFocus();
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The view comes first, so its handler for a command hides one in the document.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CView::OnUpdateNextPaneMenu(CCmdUI* cmdUI) { cmdUI->Enable(FALSE); }

// FALSE tells the command routing that the command was not handled, so it goes on looking.
BOOL CView::OnNextPaneCmd(UINT) { return FALSE; }
