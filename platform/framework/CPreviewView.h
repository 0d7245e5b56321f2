// Print preview: a view that takes the place of the frame's view and shows
// the printed pages at screen scale, each a white sheet with a shadow,
// drawn by the printing view's OnPrepareDC and OnPrint on a DC that
// answers as the printer's page would. Above it sits the preview bar
// (Print..., Next Page, Prev Page, Two Page/One Page, Zoom In, Zoom Out,
// Close); the status bar names the pages shown. Close, Esc or closing the
// frame give the frame back as it was.
#pragma once

#include "framework/CView.h"

#include <memory>
#include <vector>

class CToolBar;
struct CPrintPreviewState;

class CPreviewView : public CView {
    DECLARE_DYNCREATE(CPreviewView)
public:
    enum ZoomState { ZOOM_OUT, ZOOM_MIDDLE, ZOOM_IN };

    CPreviewView();
    ~CPreviewView() override;

    // Prepares printing for the view without a dialog (the run's printer)
    // and begins it; FALSE when it could not be prepared.
    BOOL SetPrintView(CView* printView);
    // The preview bar, made over the frame's top edge.
    BOOL CreateToolBar(CFrameWnd* frame);
    // Ends the preview once the current command has returned.
    void ClosePreview(UINT commandAfter = 0);
    // Gives the frame back and destroys this view (which deletes it).
    void RestoreFrame();

    void OnDraw(CDC* dc) override;

    UINT GetCurrentPage() const { return m_nCurrentPage; }
    UINT GetPagesShown() const { return m_nPages; }
    ZoomState GetZoomState() const { return m_nZoomState; }
    // Where the sheets lie in the client area now, left to right.
    std::vector<CRect> GetPageRects() const;

    std::unique_ptr<CPrintPreviewState> m_pPreviewState;
    CView* m_pPrintView = nullptr;
    CToolBar* m_pToolBar = nullptr;  // deletes itself with its window

protected:
    void OnPreviewClose();
    void OnPreviewPrint();
    void OnNextPage();
    void OnPrevPage();
    void OnNumPageChange();
    void OnZoomIn();
    void OnZoomOut();
    void OnUpdateNextPage(CCmdUI* cmdUI);
    void OnUpdatePrevPage(CCmdUI* cmdUI);
    void OnUpdateNumPageChange(CCmdUI* cmdUI);
    void OnUpdateZoomIn(CCmdUI* cmdUI);
    void OnUpdateZoomOut(CCmdUI* cmdUI);
    LRESULT OnEndPreview(WPARAM commandAfter, LPARAM);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    struct Layout;
    Layout layout() const;
    int printerCaps(int index) const;
    bool pageExists(UINT page);
    void drawPage(CDC* dc, UINT page, const CRect& paper, int dpi);
    void setZoom(ZoomState zoom);
    void scrollBy(int dx, int dy);
    void pagesChanged();
    void endPreview(UINT commandAfter);

    std::unique_ptr<CPrintInfo> m_pPreviewInfo;
    HDC m_hPrinterDC = nullptr;  // the job dialog's, in m_pPreviewInfo
    BOOL m_bBegun = FALSE;       // OnBeginPrinting ran: OnEndPrinting is owed
    BOOL m_bClosing = FALSE;
    UINT m_nCurrentPage = 1;
    UINT m_nPages = 1;  // 1 or 2 sheets side by side when zoomed out
    ZoomState m_nZoomState = ZOOM_OUT;
    CPoint m_scroll{0, 0};  // how far a zoomed sheet is scrolled
    int m_nScreenDpi = 96;
};
