/*
 * Creates the combo box window and fetches an item's text as a CString.
 */
#include "framework/CComboBox.h"

#include "controls/CommCtrl.h"

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    InitCommonControls();
    return CWnd::Create("ComboBox", nullptr, style, rect, parent, id);
}

void CComboBox::GetLBText(int index, CString& text) const
{
    int length = GetLBTextLen(index);
    // A bad index gives -1 here, which must not reach GetBuffer as a length.
    if (length == int(CB_ERR)) {
        text.Empty();
        return;
    }
    LPTSTR buffer = text.GetBuffer(length);
    GetLBText(index, buffer);
    text.ReleaseBuffer(length);
}
