// A static control ("Static"): labels, pictures, frames. A thin wrapper
// that sends the control's messages; the control draws itself.
#pragma once

#include "framework/CWnd.h"

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    CStatic() = default;

    BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xffff);

    HICON SetIcon(HICON icon);
    HICON GetIcon() const;
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const;
    HCURSOR SetCursor(HCURSOR cursor);
    HCURSOR GetCursor() const;
};
