// A view whose window is a built-in control (list view, tree view, edit):
// it is created with the control's class and draws nothing itself.
#pragma once

#include "framework/CView.h"

class CCtrlView : public CView {
    DECLARE_DYNAMIC(CCtrlView)
public:
    CCtrlView(LPCTSTR className, DWORD defaultStyle);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDraw(CDC* dc) override;

    CString m_strClass;
    DWORD m_dwDefaultStyle;

protected:
    // The control paints itself.
    void OnPaint();

    DECLARE_MESSAGE_MAP()
};
