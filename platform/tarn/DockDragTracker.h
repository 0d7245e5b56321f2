// Where a bar dragged by its caption would dock, as plain arithmetic: the
// drag starts once the pointer has moved past the drag threshold; the
// target is the allowed edge of the dock space nearest the pointer, and the
// drop rectangle is the bar's window after docking there, computed by the
// same layout the frame uses.
#pragma once

#include "tarn/DockLayout.h"

namespace tarn {

class DockDragTracker {
public:
    // 'space' is the dock space (the frame's client area less its ordinary
    // bars) in the coordinates of the points given later; 'allowed' holds the
    // CBRS_ALIGN_* bits of the edges both the bar and the frame accept;
    // 'extents' the extent the bar takes on each edge.
    DockDragTracker(const DockLayout& layout, const RECT& space, int barId, DWORD allowed,
                    const std::array<int, kDockEdgeCount>& extents);

    // True once the pointer is further from the press than the threshold on either axis.
    static bool pastThreshold(POINT press, POINT now, SIZE threshold);

    // The allowed edge nearest the point (outside the space counts as
    // nearest the side it is beyond); none when no edge is allowed.
    std::optional<DockEdge> edgeAt(POINT point) const;
    // The bar's window after docking at an edge, at the end of that area.
    RECT dropRect(DockEdge edge) const;

private:
    DockLayout m_layout;
    RECT m_space;
    int m_barId;
    DWORD m_allowed;
    std::array<int, kDockEdgeCount> m_extents;
};

}  // namespace tarn
