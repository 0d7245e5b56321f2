/*
 * Flattens the header at both points where the list can gain its window, attachment through
 * PreSubclassWindow and creation through OnCreate, each time after the base class has done its own
 * part.
 */
#include "tarn/TarnListCtrl.h"

#include "framework/AfxMsgMap.h"
#include "win/FlatHeaders.h"

IMPLEMENT_DYNAMIC(CTarnListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CTarnListCtrl, CListCtrl)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CTarnListCtrl::CTarnListCtrl() = default;

CTarnListCtrl::~CTarnListCtrl() = default;

void CTarnListCtrl::PreSubclassWindow()
{
    CListCtrl::PreSubclassWindow();
    flattenHeader();
}

int CTarnListCtrl::OnCreate(LPCREATESTRUCT cs)
{
    if (CListCtrl::OnCreate(cs) == -1)
        return -1;
    flattenHeader();
    return 0;
}

void CTarnListCtrl::flattenHeader() { win::flattenHeaders(m_hWnd); }

BOOL CTarnListCtrl::IsHeaderFlat() const { return win::headersAreFlat(m_hWnd); }
