/*
 * Keeps the docked bars in one list and turns it into rectangles for a given client area. The
 * stored extents are only wishes: clampedExtents shrinks them afresh on each query, and arrange,
 * extentIn and maximumExtentIn build on its result, so a bar regains its size when the client
 * grows. The list's order decides each bar's place along its edge.
 */
#include "tarn/DockLayout.h"

#include "framework/CControlBar.h"

#include <algorithm>

namespace win {

namespace {

constexpr int edgeIndex(DockEdge edge) { return int(edge); }

// An inverted rectangle counts as empty, so the sums below never start from a negative size.
int width(const RECT& r) { return std::max(0, int(r.right - r.left)); }
int height(const RECT& r) { return std::max(0, int(r.bottom - r.top)); }

// Shrinks two extents that share one axis, in proportion, so that together
// they fit in 'available'.
void fitPair(int& first, int& second, int available)
{
    // A negative space, from a client smaller than the view's minimum, counts as none, and both
    // extents become 0.
    available = std::max(0, available);
    const int sum = first + second;
    if (sum <= available)
        return;
    // Here sum is greater than available and so above 0, which keeps the division defined. The
    // product is taken in long long so that large extents don't overflow it. 300 and 200 in 400
    // give 300 * 400 / 500 = 240, and the second takes the remaining 160, so rounding loses no
    // pixel.
    const int shrunkFirst = int(static_cast<long long>(first) * available / sum);
    first = shrunkFirst;
    second = available - shrunkFirst;
}

// The splitter strip of a bar window: the side that faces the view.
RECT splitterOf(const RECT& window, DockEdge edge, int size)
{
    // The strip lies inside the window: a left bar from 0 to 200 with size 5 gets 195 to 200. The
    // max and min below keep it from reaching past a window thinner than the strip, which then
    // becomes splitter as a whole.
    RECT s = window;
    switch (edge) {
    case DockEdge::left:
        s.left = std::max(window.left, window.right - size);
        break;
    case DockEdge::right:
        s.right = std::min(window.right, window.left + size);
        break;
    case DockEdge::top:
        s.top = std::max(window.top, window.bottom - size);
        break;
    case DockEdge::bottom:
        s.bottom = std::min(window.bottom, window.top + size);
        break;
    }
    return s;
}

}  // namespace

DWORD alignmentOfEdge(DockEdge edge)
{
    switch (edge) {
    case DockEdge::left:
        return CBRS_ALIGN_LEFT;
    case DockEdge::top:
        return CBRS_ALIGN_TOP;
    case DockEdge::right:
        return CBRS_ALIGN_RIGHT;
    case DockEdge::bottom:
        return CBRS_ALIGN_BOTTOM;
    }
    return 0;
}

std::optional<DockEdge> edgeOfAlignment(DWORD alignment)
{
    for (DockEdge edge : {DockEdge::left, DockEdge::top, DockEdge::right, DockEdge::bottom}) {
        if (alignment & alignmentOfEdge(edge))
            return edge;
    }
    return std::nullopt;
}

// --- Bars ---

const DockLayout::Entry* DockLayout::find(int id) const
{
    auto it = std::find_if(m_bars.begin(), m_bars.end(), [id](const Entry& e) { return e.id == id; });
    return it == m_bars.end() ? nullptr : &*it;
}

DockLayout::Entry* DockLayout::find(int id)
{
    // The cast is valid because this overload runs on a non-const layout, whose entries aren't
    // const either.
    return const_cast<Entry*>(static_cast<const DockLayout*>(this)->find(id));
}

void DockLayout::dock(int id, DockEdge edge, int extent, bool visible)
{
    // Removing first keeps ids unique in the list and puts a moved bar behind all others, even
    // when its edge stays the same.
    remove(id);
    m_bars.push_back(Entry{id, edge, std::max(0, extent), visible});
}

void DockLayout::remove(int id)
{
    std::erase_if(m_bars, [id](const Entry& e) { return e.id == id; });
}

std::optional<DockEdge> DockLayout::edgeOf(int id) const
{
    const Entry* e = find(id);
    return e ? std::optional<DockEdge>(e->edge) : std::nullopt;
}

void DockLayout::setExtent(int id, int extent)
{
    if (Entry* e = find(id))
        e->extent = std::max(0, extent);
}

void DockLayout::setVisible(int id, bool visible)
{
    // A hidden bar keeps its entry, extent and place in the order, so showing it again brings it
    // back between the same neighbours.
    if (Entry* e = find(id))
        e->visible = visible;
}

// --- Extents ---

int DockLayout::requestedExtent(DockEdge edge) const
{
    int extent = 0;
    for (const Entry& e : m_bars) {
        if (e.edge == edge && e.visible)
            extent = std::max(extent, e.extent);
    }
    return extent;
}

std::array<int, kDockEdgeCount> DockLayout::clampedExtents(const RECT& client) const
{
    std::array<int, kDockEdgeCount> ext{};
    for (DockEdge edge : {DockEdge::left, DockEdge::top, DockEdge::right, DockEdge::bottom})
        ext[edgeIndex(edge)] = requestedExtent(edge);
    // Each opposite pair is fitted on its own axis with the view's minimum set aside first. In a
    // client 400 wide with a minimum of 50, left 300 and right 200 share 350 and get 210 and 140.
    fitPair(ext[edgeIndex(DockEdge::left)], ext[edgeIndex(DockEdge::right)], width(client) - m_minimumRest);
    fitPair(ext[edgeIndex(DockEdge::top)], ext[edgeIndex(DockEdge::bottom)], height(client) - m_minimumRest);
    return ext;
}

int DockLayout::extentIn(DockEdge edge, const RECT& client) const { return clampedExtents(client)[edgeIndex(edge)]; }

int DockLayout::maximumExtentIn(DockEdge edge, const RECT& client) const
{
    DockEdge opposite = DockEdge::right;
    switch (edge) {
    case DockEdge::left:
        opposite = DockEdge::right;
        break;
    case DockEdge::right:
        opposite = DockEdge::left;
        break;
    case DockEdge::top:
        opposite = DockEdge::bottom;
        break;
    case DockEdge::bottom:
        opposite = DockEdge::top;
        break;
    }
    const int span = isHorizontalEdge(edge) ? height(client) : width(client);
    // The opposite area counts with its clamped depth, which depends in turn on this edge's
    // present extent. A span of 400 with a minimum of 50 and 100 on the other side leaves 250.
    return std::max(0, span - m_minimumRest - extentIn(opposite, client));
}

// --- Arrangement ---

DockArrangement DockLayout::arrange(const RECT& client) const
{
    const auto ext = clampedExtents(client);
    const int top = client.top + ext[edgeIndex(DockEdge::top)];
    const int bottom = std::max(top, int(client.bottom) - ext[edgeIndex(DockEdge::bottom)]);
    const int left = client.left + ext[edgeIndex(DockEdge::left)];
    const int right = std::max(left, int(client.right) - ext[edgeIndex(DockEdge::right)]);

    DockArrangement result;
    std::array<RECT, kDockEdgeCount> area{};
    area[edgeIndex(DockEdge::top)] = RECT{client.left, client.top, client.right, top};
    area[edgeIndex(DockEdge::bottom)] = RECT{client.left, bottom, client.right, client.bottom};
    area[edgeIndex(DockEdge::left)] = RECT{client.left, top, left, bottom};
    area[edgeIndex(DockEdge::right)] = RECT{right, top, client.right, bottom};
    result.rest = RECT{left, top, right, bottom};

    for (DockEdge edge : {DockEdge::left, DockEdge::top, DockEdge::right, DockEdge::bottom}) {
        const RECT& a = area[edgeIndex(edge)];
        const int count = int(std::count_if(m_bars.begin(), m_bars.end(),
                                             [edge](const Entry& e) { return e.edge == edge && e.visible; }));
        // An edge without visible bars keeps its zero rectangle instead of a strip of no depth at
        // the client's side.
        if (count > 0)
            result.areas[edgeIndex(edge)] = a;
    }

    // Visible bars share their area's length in docking order; the last
    // one takes what the division leaves over.
    std::array<int, kDockEdgeCount> seen{};
    for (const Entry& e : m_bars) {
        DockBarPlacement placement;
        placement.id = e.id;
        placement.edge = e.edge;
        // A hidden bar is still reported, with empty rectangles, but takes no share of the length.
        if (e.visible) {
            const RECT& a = area[edgeIndex(e.edge)];
            const bool horizontal = isHorizontalEdge(e.edge);
            // The count includes this bar itself, so it is at least 1 and can divide below.
            const int count = int(std::count_if(m_bars.begin(), m_bars.end(),
                                                [&e](const Entry& o) { return o.edge == e.edge && o.visible; }));
            const int length = horizontal ? width(a) : height(a);
            const int start = horizontal ? a.left : a.top;
            const int index = seen[edgeIndex(e.edge)]++;
            // Both ends are computed from the whole length, multiplying before dividing, so one
            // bar's end equals the next one's start. Three bars over a length of 100 get 0 to 33,
            // 33 to 66 and 66 to 100.
            const int from = start + length * index / count;
            const int to = index == count - 1 ? start + length : start + length * (index + 1) / count;
            placement.window = horizontal ? RECT{from, a.top, to, a.bottom} : RECT{a.left, from, a.right, to};
            placement.splitter = splitterOf(placement.window, e.edge, kSplitterSize);
        }
        result.bars.push_back(placement);
    }
    return result;
}

}  // namespace win
