// The list view: the frame's only view, a list control in details mode
// with the columns "Name", "Size", "Type" and "Modified".
#pragma once

#include "app/StdAfx.h"

class CFerngroveView : public CListView {
    DECLARE_DYNCREATE(CFerngroveView)

public:
    CFerngroveView();
    ~CFerngroveView() override;

    CListCtrl* m_pListCtrl = nullptr;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;

protected:
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnBrowseBack();
    afx_msg void OnBrowseForward();
    afx_msg void OnBrowseUp();
    afx_msg void OnItemCut();
    afx_msg void OnItemCopy();
    afx_msg void OnItemPaste();
    afx_msg void OnItemUndo();
    afx_msg void OnItemDelete();
    afx_msg void OnItemProperties();

    DECLARE_MESSAGE_MAP()

private:
    void BuildColumns(int nCols, const int* pWidths, const char* const* pTitles);

    CString m_strPath;
    CFont m_font;
};
