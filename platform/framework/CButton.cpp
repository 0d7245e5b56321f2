/*
 * Creates the "Button" window and exchanges its images through messages, keeping no copy of the
 * handles in the object.
 */
#include "framework/CButton.h"

#include "controls/CommCtrl.h"

IMPLEMENT_DYNAMIC(CButton, CWnd)

BOOL CButton::Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // The window class has to be registered before Create can name it.
    InitCommonControls();
    return CWnd::Create("Button", text, style, rect, parent, id);
}

HICON CButton::SetIcon(HICON icon)
{
    // The reply to BM_SETIMAGE is the previous image, null if there was none.
    return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)));
}

HICON CButton::GetIcon() const { return reinterpret_cast<HICON>(SendMessage(BM_GETIMAGE, IMAGE_ICON)); }

HBITMAP CButton::SetBitmap(HBITMAP bitmap)
{
    return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}

HBITMAP CButton::GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(BM_GETIMAGE, IMAGE_BITMAP)); }
