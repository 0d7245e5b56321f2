// The list view: the frame's only view, a list control in details mode
// with the columns "Name", "Size", "Type" and "Modified". It lists one
// folder at a time, folders first, with the system's shared file icons.
#pragma once

#include "app/StdAfx.h"

class CFerngroveView : public CListView {
    DECLARE_DYNCREATE(CFerngroveView)

public:
    CFerngroveView();
    ~CFerngroveView() override;

    CListCtrl* m_pListCtrl = nullptr;

    // Lists the folder's entries: folders first, then files, each group in
    // the order the search returns them.
    void FillFileList(CString strPath);
    // The folder last passed to FillFileList, as it was given.
    const CString& GetPath() const { return m_strPath; }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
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

    void InsertEntry(CFileFind& finder, int& nFolders);

    CString m_strPath;
    CFont m_font;
    CImageList m_largeImages;
    CImageList m_smallImages;
};
