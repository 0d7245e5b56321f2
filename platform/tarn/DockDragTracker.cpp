/*
 * Answers where a dragged bar would dock, working on a copy of the layout taken when the tracker
 * is built. The caller gets an edge from edgeAt and passes it to dropRect, which docks the bar in
 * a second copy and arranges that, so trying positions leaves the stored layout unchanged.
 */
#include "tarn/DockDragTracker.h"

#include <climits>
#include <cstdlib>

namespace tarn {

DockDragTracker::DockDragTracker(const DockLayout& layout, const RECT& space, int barId, DWORD allowed,
                                 const std::array<int, kDockEdgeCount>& extents)
    : m_layout(layout), m_space(space), m_barId(barId), m_allowed(allowed), m_extents(extents)
{
}

bool DockDragTracker::pastThreshold(POINT press, POINT now, SIZE threshold)
{
    return std::abs(now.x - press.x) > threshold.cx || std::abs(now.y - press.y) > threshold.cy;
}

std::optional<DockEdge> DockDragTracker::edgeAt(POINT point) const
{
    // Signed distances: a point beyond a side is at a negative distance from it.
    const std::array<std::pair<DockEdge, int>, kDockEdgeCount> distances{{
        {DockEdge::left, point.x - m_space.left},
        {DockEdge::top, point.y - m_space.top},
        {DockEdge::right, m_space.right - point.x},
        {DockEdge::bottom, m_space.bottom - point.y},
    }};
    std::optional<DockEdge> nearest;
    int best = INT_MAX;
    for (const auto& [edge, distance] : distances) {
        // The strict comparison lets the earlier edge win a tie: a point 10 from both left and top
        // gives left when both are allowed.
        if ((m_allowed & alignmentOfEdge(edge)) && distance < best) {
            best = distance;
            nearest = edge;
        }
    }
    return nearest;
}

RECT DockDragTracker::dropRect(DockEdge edge) const
{
    DockLayout moved = m_layout;
    moved.dock(m_barId, edge, m_extents[int(edge)], true);
    for (const DockBarPlacement& p : moved.arrange(m_space).bars) {
        if (p.id == m_barId)
            return p.window;
    }
    return RECT{0, 0, 0, 0};
}

}  // namespace tarn
