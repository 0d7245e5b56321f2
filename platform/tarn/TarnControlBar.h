// A sizing bar that docks in the library frame's dock areas: it keeps its
// extent (width when docked left or right, height when docked top or
// bottom) for each orientation, sizes its one child to its inside on every
// size change, and carries a splitter strip on the edge that faces the
// view, which resizes it live while dragged. The frame, not the classic
// bar layout, places it.
#pragma once

#include "framework/CControlBar.h"

class CTarnFrameWnd;

class CTarnControlBar : public CControlBar {
    DECLARE_DYNAMIC(CTarnControlBar)
public:
    // The smallest extent the splitter lets a bar take.
    static constexpr int minimumExtent = 30;

    CTarnControlBar();
    ~CTarnControlBar() override;

    // The edges (CBRS_ALIGN_*) this bar may dock to.
    void EnableDockingOnSizeBar(DWORD alignments) { m_dwSizeBarDockStyle = alignments & CBRS_ALIGN_ANY; }
    DWORD GetSizeBarDockStyle() const { return m_dwSizeBarDockStyle; }

    // The window the bar sizes to its inside; null for none.
    void SetChild(CWnd* child);
    CWnd* GetChild() const { return m_pChild; }

    // The extent for one orientation (bHorz: docked top or bottom); 0 while
    // it was never docked that way.
    int GetExtent(BOOL bHorz) const { return m_extent[bHorz ? 1 : 0]; }
    void SetExtent(BOOL bHorz, int extent) { m_extent[bHorz ? 1 : 0] = extent; }
    // The size given at creation, used when the frame has no initial extent.
    CSize GetDefaultSize() const { return m_sizeDefault; }
    // The edge the bar is docked at (one CBRS_ALIGN_* bit), 0 while undocked.
    DWORD GetDockedAlignment() const { return m_dwStyle & CBRS_ALIGN_ANY; }
    BOOL IsHorzDocked() const { return (m_dwStyle & CBRS_ORIENT_HORZ) != 0; }

    // The frame whose dock areas hold the bar, null when it is not in one.
    CTarnFrameWnd* GetSizeSite() const { return m_pSizeSite; }
    void SetSizeSite(CTarnFrameWnd* frame) { m_pSizeSite = frame; }

    // Client rectangles: the splitter strip, and the inside the child fills.
    CRect GetSplitterRect() const;
    virtual CRect GetChildRect() const;
    BOOL IsTrackingSplitter() const { return m_bTrackingSplitter; }

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

protected:
    CSize m_sizeDefault{0, 0};

    LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnCaptureChanged(CWnd* wnd);

    DECLARE_MESSAGE_MAP()

private:
    void layoutChild();
    void trackSplitterTo(CPoint screenPoint);
    void endSplitterTracking();

    CWnd* m_pChild = nullptr;
    CTarnFrameWnd* m_pSizeSite = nullptr;
    DWORD m_dwSizeBarDockStyle = 0;
    int m_extent[2] = {0, 0};          // vertical (left/right), horizontal (top/bottom)
    BOOL m_bTrackingSplitter = FALSE;
    CPoint m_ptSplitterStart;          // screen point of the press
    int m_nSplitterStartExtent = 0;    // the extent when the press came
};
