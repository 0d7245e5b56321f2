/*
 * Docks sizing bars around the frame's view and lays them out. Each bar gets a key that ties its
 * entry in m_sizeBars to its place in m_dockLayout, which knows the edges. The bars themselves own
 * their visibility and extent, and RecalcLayout copies both into the layout before arranging. It
 * lets the ordinary bars take their space first, arranges the sizing bars in what is left and
 * gives the view the rest. Docking and resizing therefore change the bar first and then call
 * RecalcLayout.
 */
#include "tarn/TarnFrameWnd.h"

#include "framework/AfxPriv.h"
#include "tarn/DockDragTracker.h"
#include "tarn/TarnControlBar.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CTarnFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CTarnFrameWnd, CFrameWnd)
END_MESSAGE_MAP()

using tarn::DockEdge;

namespace {

constexpr int edgeIndex(DockEdge edge) { return int(edge); }

}  // namespace

CTarnFrameWnd::CTarnFrameWnd() = default;

CTarnFrameWnd::~CTarnFrameWnd()
{
    // Bars that outlive the frame must not call back into it.
    for (const SizeBar& entry : m_sizeBars)
        entry.bar->SetSizeSite(nullptr);
}

// --- Set-up ---

void CTarnFrameWnd::SetInitialSize(int cyTop, int cyBottom, int cxLeft, int cxRight)
{
    // Negative sizes become 0, which GetExtentForEdge reads as no initial extent.
    m_initialExtent[edgeIndex(DockEdge::top)] = std::max(0, cyTop);
    m_initialExtent[edgeIndex(DockEdge::bottom)] = std::max(0, cyBottom);
    m_initialExtent[edgeIndex(DockEdge::left)] = std::max(0, cxLeft);
    m_initialExtent[edgeIndex(DockEdge::right)] = std::max(0, cxRight);
}

void CTarnFrameWnd::EnableDockingSizeBar(DWORD alignments) { m_dwSizeBarDockStyle = alignments & CBRS_ALIGN_ANY; }

DWORD CTarnFrameWnd::GetAllowedEdges(const CTarnControlBar* bar) const
{
    // An edge must be enabled on both the bar and the frame; a null bar may use none.
    return bar ? (bar->GetSizeBarDockStyle() & m_dwSizeBarDockStyle) : 0;
}

// Tries the bar's own extent for that orientation, then the frame's initial one for the edge, then
// the default size. A bar with width 200, no height yet and default size 150 by 90 gets 200 at
// left or right, and 90 at the bottom if the frame has no initial extent there.
int CTarnFrameWnd::GetExtentForEdge(const CTarnControlBar* bar, DockEdge edge) const
{
    const bool horizontal = tarn::isHorizontalEdge(edge);
    if (const int own = bar->GetExtent(horizontal); own > 0)
        return own;
    if (const int initial = m_initialExtent[edgeIndex(edge)]; initial > 0)
        return initial;
    const CSize size = bar->GetDefaultSize();
    return horizontal ? size.cy : size.cx;
}

// --- Docking ---

void CTarnFrameWnd::DockSizeBar(CTarnControlBar* bar, void*, LPCRECT rect)
{
    if (!bar)
        return;
    const DWORD allowed = GetAllowedEdges(bar);
    std::optional<DockEdge> edge;
    if (rect) {
        // The edge of the dock space nearest the rectangle's centre.
        CRect screen(rect);
        CPoint centre = screen.CenterPoint();
        // The dock space is kept in client coordinates, so the centre must be too.
        ScreenToClient(&centre);
        tarn::DockDragTracker tracker(m_dockLayout, m_rectDockSpace, 0, allowed, {});
        edge = tracker.edgeAt(centre);
    } else {
        // The edge the bar's alignment names; failing that, any it may use here.
        edge = tarn::edgeOfAlignment(bar->GetDockedAlignment() & allowed);
        if (!edge)
            edge = tarn::edgeOfAlignment(allowed);
    }
    if (edge)
        DockSizeBarAt(bar, tarn::alignmentOfEdge(*edge));
}

BOOL CTarnFrameWnd::DockSizeBarAt(CTarnControlBar* bar, DWORD alignment)
{
    // An edge that is not allowed ends here with FALSE, before the bar is changed.
    const std::optional<DockEdge> edge = tarn::edgeOfAlignment(alignment & GetAllowedEdges(bar));
    if (!edge || !bar->m_hWnd)
        return FALSE;
    const bool horizontal = tarn::isHorizontalEdge(*edge);
    const int extent = GetExtentForEdge(bar, *edge);
    // Stored on the bar before RecalcLayout, since syncDockLayout overwrites the layout's extent
    // with the bar's.
    bar->SetExtent(horizontal, extent);
    // The docked edge becomes the bar's alignment; the splitter replaces the classic borders.
    bar->SetBarStyle((bar->GetBarStyle() & ~(CBRS_ALIGN_ANY | CBRS_BORDER_ANY)) | tarn::alignmentOfEdge(*edge));

    // A bar that is only moving to another edge keeps its key; a new one is entered in the list
    // and learns its frame.
    int key = GetDockKey(bar);
    if (key < 0) {
        key = m_nextDockKey++;
        m_sizeBars.push_back(SizeBar{key, bar});
        bar->SetSizeSite(this);
    }
    m_dockLayout.dock(key, *edge, extent, bar->IsVisible() != FALSE);
    RecalcLayout();
    // Same size but a new edge: the splitter moved, so the child must follow.
    bar->SetChild(bar->GetChild());
    bar->Invalidate();
    return TRUE;
}

void CTarnFrameWnd::RemoveSizeBar(CTarnControlBar* bar)
{
    const int key = GetDockKey(bar);
    if (key < 0)
        return;
    // Layout and list are cleared together, because other methods expect every listed bar to have
    // an edge. The freed space is handed out at the next RecalcLayout.
    m_dockLayout.remove(key);
    std::erase_if(m_sizeBars, [bar](const SizeBar& e) { return e.bar == bar; });
    bar->SetSizeSite(nullptr);
}

int CTarnFrameWnd::GetDockKey(const CTarnControlBar* bar) const
{
    auto it = std::find_if(m_sizeBars.begin(), m_sizeBars.end(), [bar](const SizeBar& e) { return e.bar == bar; });
    return it == m_sizeBars.end() ? -1 : it->key;
}

// --- Sizing ---

void CTarnFrameWnd::SetSizeBarExtent(CTarnControlBar* bar, int extent)
{
    const int key = GetDockKey(bar);
    if (key < 0)
        return;
    // Dereferenced without a test: DockSizeBarAt enters a bar in both the list and the layout.
    const DockEdge edge = *m_dockLayout.edgeOf(key);
    const bool horizontal = tarn::isHorizontalEdge(edge);
    // The area moves as one: every bar in it takes the new extent.
    for (const SizeBar& entry : m_sizeBars) {
        // With two bars at the left and one dragged to 260, both store 260, and syncDockLayout
        // then passes it on.
        if (m_dockLayout.edgeOf(entry.key) == edge)
            entry.bar->SetExtent(horizontal, extent);
    }
    RecalcLayout();
}

int CTarnFrameWnd::GetMaxSizeBarExtent(const CTarnControlBar* bar) const
{
    const int key = GetDockKey(bar);
    if (key < 0)
        return 0;
    // Measured against the dock space of the last RecalcLayout.
    return m_dockLayout.maximumExtentIn(*m_dockLayout.edgeOf(key), m_rectDockSpace);
}

// --- Layout ---

void CTarnFrameWnd::RecalcLayout(BOOL)
{
    // Placing windows sends size messages that can lead back here, so a nested call returns at
    // once.
    if (m_bInRecalcLayout || !m_hWnd)
        return;
    m_bInRecalcLayout = TRUE;
    // This pass does the layout that was pending for idle time.
    m_nIdleFlags &= ~(idleLayout | idleNotify);

    // The ordinary bars take their edges first: measure what they leave, then place them.
    CRect space;
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &space);
    // Places the ordinary bars but leaves the view alone, as placeView sets it once the sizing
    // bars have taken their share.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposNoPosLeftOver);
    space.DeflateRect(&m_rectBorder);
    // In a tiny frame the border can push right past left: a width of 3 with borders of 2 gives
    // left 2 and right 1, corrected to an empty width at 2.
    space.right = std::max(space.left, space.right);
    space.bottom = std::max(space.top, space.bottom);
    m_rectDockSpace = space;

    syncDockLayout();
    const tarn::DockArrangement arrangement = m_dockLayout.arrange(space);
    placeDockedBars(arrangement);
    placeView(arrangement.rest);
    m_bInRecalcLayout = FALSE;
}

// Must run before arrange, or a bar just hidden or resized would be laid out with its old values.
void CTarnFrameWnd::syncDockLayout()
{
    for (const SizeBar& entry : m_sizeBars) {
        const std::optional<DockEdge> edge = m_dockLayout.edgeOf(entry.key);
        if (!edge)
            continue;
        m_dockLayout.setVisible(entry.key, entry.bar->IsVisible() != FALSE);
        m_dockLayout.setExtent(entry.key, entry.bar->GetExtent(tarn::isHorizontalEdge(*edge)));
    }
}

void CTarnFrameWnd::placeDockedBars(const tarn::DockArrangement& arrangement)
{
    for (const tarn::DockBarPlacement& placement : arrangement.bars) {
        // The placement's id is the key given in DockSizeBarAt.
        auto it = std::find_if(m_sizeBars.begin(), m_sizeBars.end(),
                               [&placement](const SizeBar& e) { return e.key == placement.id; });
        if (it == m_sizeBars.end() || !it->bar->IsVisible())
            continue;
        AfxRepositionWindow(nullptr, it->bar->m_hWnd, &placement.window);
    }
}

void CTarnFrameWnd::placeView(const RECT& rect)
{
    HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
    if (!pane)
        return;
    CRect window(rect);
    // The rectangle is meant for the view's client area, so the view's object may enlarge it for
    // its borders; a pane without such an object takes it unchanged.
    if (CWnd* view = FromHandlePermanent(pane))
        view->CalcWindowRect(&window);
    AfxRepositionWindow(nullptr, pane, &window);
}
