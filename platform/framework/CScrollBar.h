// A scroll-bar control; the framework passes it to scroll handlers.
#pragma once

#include "framework/CWnd.h"

class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    CScrollBar() = default;
    static CScrollBar* FromHandle(HWND hwnd);
};
