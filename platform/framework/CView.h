// A view: a child window of a frame that shows its document. Views are
// made by the frame from the create context's view class, join their
// document in OnCreate, get OnInitialUpdate when the frame first shows the
// document, and delete themselves after their window is gone.
#pragma once

#include "framework/CWnd.h"

class CDC;
class CDocument;
class CFrameWnd;
class CPreviewView;
class CPrintInfo;
class CRuntimeClass;
struct CPrintPreviewState;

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
    // Print preview (CPreviewView): OnPreparePrinting and OnBeginPrinting
    // as for printing, the pages through OnPrepareDC and OnPrint at screen
    // scale, and at the end OnEndPrintPreview, which calls OnEndPrinting
    // and gives the frame back.
    void OnFilePrintPreview();
    // Puts a preview view of the class in the frame's place of this view;
    // it takes the state. FALSE when the preview could not start.
    BOOL DoPrintPreview(CView* printView, CRuntimeClass* previewViewClass, CPrintPreviewState* state);
    virtual void OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* view);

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
