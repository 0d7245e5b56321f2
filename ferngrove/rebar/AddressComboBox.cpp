#include "rebar/AddressComboBox.h"

#include "mainframe/MainFrm.h"

BEGIN_MESSAGE_MAP(CAddressComboBox, CComboBox)
    ON_CONTROL_REFLECT(CBN_DROPDOWN, OnDropDown)
    ON_CONTROL_REFLECT(CBN_SELENDOK, OnSelEndOk)
END_MESSAGE_MAP()

namespace {

// The height of the box with its list dropped.
constexpr int kDroppedHeight = 200;

}  // namespace

CAddressComboBox::CAddressComboBox() = default;

CAddressComboBox::~CAddressComboBox() = default;

void CAddressComboBox::OnDropDown()
{
    CRect rect;
    GetWindowRect(&rect);
    // No SWP_NOZORDER: the box also rises above its siblings in the rebar.
    SetWindowPos(nullptr, 0, 0, rect.Width(), kDroppedHeight, SWP_NOMOVE | SWP_NOACTIVATE);
}

void CAddressComboBox::OnSelEndOk()
{
    CWnd* pMainWnd = AfxGetMainWnd();
    const int index = GetCurSel();
    if (!pMainWnd || index == CB_ERR)
        return;
    CString strPath;
    GetLBText(index, strPath);
    static_cast<CMainFrame*>(pMainWnd)->m_wndFileViewBar.m_wndShellTree.TunnelTree(strPath);
}
