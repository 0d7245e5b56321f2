/*
 * Lends the view's own window handle to an embedded list-control wrapper on request and clears it
 * when the window or the view ends.
 */
#include "framework/CListView.h"

IMPLEMENT_DYNCREATE(CListView, CCtrlView)

BEGIN_MESSAGE_MAP(CListView, CCtrlView)
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CListView::CListView() : CCtrlView(WC_LISTVIEW, AFX_WS_DEFAULT_VIEW) {}

CListView::~CListView() { m_listCtrl.m_hWnd = nullptr; }

CListCtrl& CListView::GetListCtrl() const
{
    m_listCtrl.m_hWnd = m_hWnd;
    return m_listCtrl;
}

void CListView::OnNcDestroy()
{
    m_listCtrl.m_hWnd = nullptr;
    CCtrlView::OnNcDestroy();
}
