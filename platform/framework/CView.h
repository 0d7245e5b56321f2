// A view: a child window of a frame that shows its document. Views are
// made by the frame from the create context's view class, join their
// document in OnCreate, get OnInitialUpdate when the frame first shows the
// document, and delete themselves after their window is gone.
#pragma once

#include "framework/CWnd.h"

class CDC;
class CDocument;
class CFrameWnd;
class CPrintInfo;

// The style a frame gives the view it creates.
constexpr DWORD AFX_WS_DEFAULT_VIEW = WS_CHILD | WS_VISIBLE | WS_BORDER;


class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    virtual void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView);
    virtual void OnActivateFrame(UINT state, CFrameWnd* frame) { (void)state, (void)frame; }
    virtual void OnDraw(CDC* dc) = 0;
    // Printing: a job whose page count nobody set stops after page 1.
    virtual void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void CalcWindowRect(LPRECT clientRect, UINT adjustType = 0) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Printing (CViewPrinting.cpp). OnFilePrint runs the course:
    // OnPreparePrinting (which calls DoPreparePrinting: the print dialog,
    // or the run's printer when printing direct), OnBeginPrinting, the
    // document started, for each page OnPrepareDC and OnPrint between page
    // start and end, the document ended, OnEndPrinting. The "Printing" box
    // shows meanwhile; its Cancel stops the job.
    virtual BOOL OnPreparePrinting(CPrintInfo* info);
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
    virtual void OnPrint(CDC* dc, CPrintInfo* info);
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);
    BOOL DoPreparePrinting(CPrintInfo* info);
    void OnFilePrint();
    void OnFilePrintPreview();

    // Panes: without a splitter there is no next pane; the commands are
    // disabled and do nothing.
    void OnUpdateNextPaneMenu(CCmdUI* cmdUI);
    BOOL OnNextPaneCmd(UINT id);

    CDocument* m_pDocument = nullptr;

protected:
    CView() = default;
    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnPaint();
    int OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message);

    DECLARE_MESSAGE_MAP()
};
