// The sizing dock areas of a frame as plain arithmetic, without widgets.
// Each edge of the space the ordinary bars leave can hold an area; an area
// is as deep as the largest extent among its visible bars and is shared
// along its length by those bars. The top and bottom areas span the whole
// width, the left and right areas fill the height between them, and the
// view gets exactly what remains. Extents shrink in proportion when the
// frame is too small to leave the view its minimum.
#pragma once

#include "win/WinTypes.h"

#include <array>
#include <optional>
#include <vector>

namespace tarn {

enum class DockEdge { left, top, right, bottom };
inline constexpr int kDockEdgeCount = 4;

// The CBRS_ALIGN_* bit of an edge, and the first edge (left, top, right,
// bottom) whose bit is set in an alignment mask.
DWORD alignmentOfEdge(DockEdge edge);
std::optional<DockEdge> edgeOfAlignment(DWORD alignment);
// Top and bottom areas are horizontal: their extent is a height.
constexpr bool isHorizontalEdge(DockEdge edge) { return edge == DockEdge::top || edge == DockEdge::bottom; }

// One bar's place after a layout: its window and the splitter strip along
// the area's inner edge, both empty for a hidden bar.
struct DockBarPlacement {
    int id = 0;
    DockEdge edge = DockEdge::left;
    RECT window{0, 0, 0, 0};
    RECT splitter{0, 0, 0, 0};
};

struct DockArrangement {
    std::array<RECT, kDockEdgeCount> areas{};  // indexed by DockEdge; empty when unused
    std::vector<DockBarPlacement> bars;        // in docking order
    RECT rest{0, 0, 0, 0};                     // the view's rectangle
};

class DockLayout {
public:
    static constexpr int kSplitterSize = 5;
    static constexpr int kDefaultMinimumRest = 50;

    // The least width and height the view keeps while the client allows it.
    void setMinimumRest(int size) { m_minimumRest = size; }
    int minimumRest() const { return m_minimumRest; }

    // Docks a bar at the end of an edge's area; a bar already docked moves there.
    void dock(int id, DockEdge edge, int extent, bool visible = true);
    void remove(int id);
    bool contains(int id) const { return find(id) != nullptr; }
    std::optional<DockEdge> edgeOf(int id) const;
    void setExtent(int id, int extent);
    void setVisible(int id, bool visible);
    int barCount() const { return int(m_bars.size()); }

    // The depth an area asks for: its visible bars' largest extent, 0 when none.
    int requestedExtent(DockEdge edge) const;
    // The depth an area gets in a client rectangle, after clamping.
    int extentIn(DockEdge edge, const RECT& client) const;
    // The largest extent an area may take in a client rectangle without
    // squeezing the view below its minimum (the others keep theirs).
    int maximumExtentIn(DockEdge edge, const RECT& client) const;

    DockArrangement arrange(const RECT& client) const;

private:
    struct Entry {
        int id;
        DockEdge edge;
        int extent;  // width for left/right, height for top/bottom
        bool visible;
    };
    const Entry* find(int id) const;
    Entry* find(int id);
    std::array<int, kDockEdgeCount> clampedExtents(const RECT& client) const;

    std::vector<Entry> m_bars;  // docking order; the order within an area is along its length
    int m_minimumRest = kDefaultMinimumRest;
};

}  // namespace tarn
