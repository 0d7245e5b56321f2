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
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnBrowseBack();
    void OnBrowseForward();
    void OnBrowseUp();
    void OnItemCut();
    void OnItemCopy();
    void OnItemPaste();
    void OnItemUndo();
    void OnItemDelete();
    void OnItemProperties();

    DECLARE_MESSAGE_MAP()

private:
    void BuildColumns(int nCols, const int* pWidths, const char* const* pTitles);

    CString m_strPath;
    CFont m_font;
};
