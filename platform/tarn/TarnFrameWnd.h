// The library's frame: the framework frame with sizing dock areas on the
// edges it enables. Layout runs in three steps: the ordinary bars (status
// bar, rebar) take their edges first, the dock areas take theirs from what
// remains, and the view gets exactly the rest. A dock area is as deep as
// its bars' extent, clamped so the view keeps a minimum.
#pragma once

#include "framework/CFrameWnd.h"
#include "tarn/DockLayout.h"

class CTarnControlBar;

class CTarnFrameWnd : public CFrameWnd {
    DECLARE_DYNAMIC(CTarnFrameWnd)
public:
    CTarnFrameWnd();
    ~CTarnFrameWnd() override;

    // Initial extents of the dock areas: the heights of the top and bottom
    // areas, then the widths of the left and right areas. A bar docked
    // at an edge for the first time starts with that extent.
    void SetInitialSize(int cyTop, int cyBottom, int cxLeft, int cxRight);
    // Sizing dock areas on the edges named by CBRS_ALIGN_* bits.
    void EnableDockingSizeBar(DWORD alignments);
    DWORD GetDockingSizeBarStyle() const { return m_dwSizeBarDockStyle; }
    // Docks the bar at the edge its alignment style names or, given a
    // rectangle in screen coordinates, at the allowed edge nearest its
    // centre. The dock-bar argument is accepted for the classic signature.
    void DockSizeBar(CTarnControlBar* bar, void* dockBar = nullptr, LPCRECT rect = nullptr);
    // Docks the bar at one edge (a CBRS_ALIGN_* bit) that both it and the frame allow.
    BOOL DockSizeBarAt(CTarnControlBar* bar, DWORD alignment);
    void RemoveSizeBar(CTarnControlBar* bar);

    // The edges both the bar and the frame accept.
    DWORD GetAllowedEdges(const CTarnControlBar* bar) const;
    // The extent the bar takes when docked at an edge: its last one for that
    // orientation, else the frame's initial size, else its default size.
    int GetExtentForEdge(const CTarnControlBar* bar, tarn::DockEdge edge) const;
    // Sets the extent of the bar's whole area (live resize) and lays out.
    void SetSizeBarExtent(CTarnControlBar* bar, int extent);
    // The largest extent the bar's area may take now.
    int GetMaxSizeBarExtent(const CTarnControlBar* bar) const;

    // What the last layout left for the dock areas, in client coordinates.
    CRect GetDockSpace() const { return m_rectDockSpace; }
    // The dock model as it stands (extents and visibility as of the last layout).
    const tarn::DockLayout& GetDockLayout() const { return m_dockLayout; }
    // The model's key of a docked bar; -1 when the bar is not docked here.
    int GetDockKey(const CTarnControlBar* bar) const;

    void RecalcLayout(BOOL notify = TRUE) override;

protected:
    DECLARE_MESSAGE_MAP()

private:
    struct SizeBar {
        int key;
        CTarnControlBar* bar;
    };
    void syncDockLayout();
    void placeDockedBars(const tarn::DockArrangement& arrangement);
    void placeView(const RECT& rect);

    std::vector<SizeBar> m_sizeBars;
    tarn::DockLayout m_dockLayout;
    std::array<int, tarn::kDockEdgeCount> m_initialExtent{};  // by DockEdge; 0 for none given
    DWORD m_dwSizeBarDockStyle = 0;
    CRect m_rectDockSpace;
    int m_nextDockKey = 1;
};
