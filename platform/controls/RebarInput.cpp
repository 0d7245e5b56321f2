// The rebar's mouse handling: a press on a band's header (gripper or label)
// captures the mouse; moving past a few pixels turns it into a drag, which
// moves the band's left edge within its row or carries the band to another
// row; releasing without a drag maximizes or minimizes the band.
#include "controls/RebarState.h"

#include "win/Win32.h"

#include <algorithm>
#include <cstdlib>

namespace win {
namespace {

constexpr int kDragThreshold = 3;  // pixels the pointer moves before a press becomes a drag

DWORD packPoint(POINT p) { return DWORD(MAKELONG(WORD(p.x), WORD(p.y))); }

// A drag position in client coordinates.
POINT unpackPosition(DWORD position, HWND hwnd)
{
    if (position == DWORD(-1)) {
        DWORD pos = GetMessagePos();
        POINT p{GET_X_LPARAM(LPARAM(pos)), GET_Y_LPARAM(LPARAM(pos))};
        ScreenToClient(hwnd, &p);
        return p;
    }
    return POINT{GET_X_LPARAM(LPARAM(position)), GET_Y_LPARAM(LPARAM(position))};
}

int middleOf(const RECT& r) { return (r.left + r.right) / 2; }

}  // namespace

// --- Dragging ---

void Rebar::beginDrag(int index, DWORD position)
{
    if (!validIndex(index) || m->layout.bands[std::size_t(index)].row < 0)
        return;
    POINT p = toLayout(unpackPosition(position, m->hwnd));
    m->dragBand = index;
    m->anchorX = p.x;
    m->anchorLeft = m->layout.bands[std::size_t(index)].band.left;
}

void Rebar::endDrag() { m->dragBand = -1; }

// The row under y: each row reaches down to the next row's top. Above the
// first row is -1, below the last the row count.
int Rebar::rowAt(int y) const
{
    const std::vector<RebarRow>& rows = m->layout.rows;
    if (y < 0)
        return -1;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        int bottom = r + 1 < rows.size() ? rows[r + 1].top : rows[r].top + rows[r].height;
        if (y < bottom)
            return int(r);
    }
    return int(rows.size());
}

void Rebar::dragMove(DWORD position)
{
    if (!validIndex(m->dragBand) || m->layout.bands[std::size_t(m->dragBand)].row < 0)
        return;
    const POINT p = toLayout(unpackPosition(position, m->hwnd));
    const int current = m->layout.bands[std::size_t(m->dragBand)].row;
    const int rows = rowCount();
    const bool alone = m->layout.rows[std::size_t(current)].bands.size() == 1;
    int target = rowAt(p.y);
    if (alone && ((target < 0 && current == 0) || (target >= rows && current == rows - 1)))
        target = current;

    if (target != current && !(style() & RBS_FIXEDORDER)) {
        m->dragBand = moveBandToRow(m->dragBand, target, p.x);
        relayout();
        if (!alive())
            return;
        m->layoutChanged = true;
        m->anchorX = p.x;
        m->anchorLeft = m->layout.bands[std::size_t(m->dragBand)].band.left;
        return;
    }

    // Within the row the band's left edge follows the pointer: the band
    // before it grows or shrinks, the bands after it stay where they are.
    const std::vector<int>& row = m->layout.rows[std::size_t(current)].bands;
    auto at = std::find(row.begin(), row.end(), m->dragBand);
    if (at == row.begin())
        return;
    const int previous = *(at - 1);
    const RebarBandPlacement& before = m->layout.bands[std::size_t(previous)];
    const RebarBandPlacement& place = m->layout.bands[std::size_t(m->dragBand)];
    const int gap = place.band.left - before.band.right;
    const int minLeft = before.band.left + before.minWidth + gap;
    const int maxLeft = std::max(minLeft, int(place.band.right) - place.minWidth);
    const int left = std::clamp(m->anchorLeft + (p.x - m->anchorX), minLeft, maxLeft);
    if (left == place.band.left)
        return;
    const int right = place.band.right;
    const int previousLeft = before.band.left;
    freezeRowWidths(current);
    m->bands[std::size_t(previous)].width = left - gap - previousLeft;
    m->bands[std::size_t(m->dragBand)].width = right - left;
    relayout();
    if (alive())
        m->layoutChanged = true;
}

// Every band of the row asks for the width it has now, so a change to one
// band moves only its neighbours.
void Rebar::freezeRowWidths(int row)
{
    for (int i : m->layout.rows[std::size_t(row)].bands) {
        const RECT& r = m->layout.bands[std::size_t(i)].band;
        m->bands[std::size_t(i)].width = r.right - r.left;
    }
}

int Rebar::moveBandToRow(int index, int row, int x)
{
    const std::vector<RebarRow>& rows = m->layout.rows;
    const RebarBandPlacement& place = m->layout.bands[std::size_t(index)];

    // The row the band leaves keeps its start: the next band takes the break.
    const std::vector<int>& oldRow = rows[std::size_t(place.row)].bands;
    if (oldRow.front() == index && oldRow.size() > 1)
        m->bands[std::size_t(oldRow[1])].style |= RBBS_BREAK;

    Band moving = m->bands[std::size_t(index)];
    int anchor = -1;        // the band the moving band goes next to (old index)
    bool before = false;    // before the anchor rather than after it
    if (row < 0) {
        for (int i : rows.front().bands)
            if (i != index) {
                anchor = i;
                break;
            }
        before = true;
        moving.style &= ~RBBS_BREAK;
        if (anchor >= 0)
            m->bands[std::size_t(anchor)].style |= RBBS_BREAK;
    } else if (row >= int(rows.size())) {
        moving.style |= RBBS_BREAK;
    } else {
        std::vector<int> target;
        for (int i : rows[std::size_t(row)].bands)
            if (i != index)
                target.push_back(i);
        auto right = std::find_if(target.begin(), target.end(), [&](int i) {
            return middleOf(m->layout.bands[std::size_t(i)].band) > x;
        });
        if (right == target.begin()) {
            anchor = target.front();
            before = true;
            moving.style |= RBBS_BREAK;
            m->bands[std::size_t(anchor)].style &= ~RBBS_BREAK;
        } else {
            anchor = *(right - 1);
            moving.style &= ~RBBS_BREAK;
        }
    }

    m->bands.erase(m->bands.begin() + index);
    int position = bandCount();
    if (anchor >= 0) {
        int shifted = anchor > index ? anchor - 1 : anchor;
        position = before ? shifted : shifted + 1;
    }
    m->bands.insert(m->bands.begin() + position, moving);
    return position;
}

// --- The mouse ---

LRESULT Rebar::leftButtonDown(POINT point)
{
    RBHITTESTINFO hit{};
    hit.pt = point;
    int index = hitTest(hit);
    if (index < 0 || (hit.flags != RBHT_GRABBER && hit.flags != RBHT_CAPTION))
        return 0;
    m->pressed = index;
    m->pressPoint = point;
    m->mouseDrag = false;
    m->layoutChanged = false;
    SetCapture(m->hwnd);
    return 0;
}

LRESULT Rebar::mouseMove(POINT point)
{
    if (m->pressed < 0)
        return 0;
    if (!m->mouseDrag) {
        if (std::abs(point.x - m->pressPoint.x) < kDragThreshold && std::abs(point.y - m->pressPoint.y) < kDragThreshold)
            return 0;
        if (m->bands[std::size_t(m->pressed)].style & RBBS_FIXEDSIZE)
            return 0;
        if (notifyBand(RBN_BEGINDRAG, m->pressed) != 0) {
            if (alive())
                cancelPress();
            return 0;
        }
        if (!alive() || m->pressed < 0)
            return 0;
        m->mouseDrag = true;
        beginDrag(m->pressed, packPoint(m->pressPoint));
    }
    dragMove(packPoint(point));
    return 0;
}

LRESULT Rebar::leftButtonUp(POINT)
{
    if (m->pressed < 0)
        return 0;
    const int pressed = m->pressed;
    const bool dragged = m->mouseDrag;
    if (dragged) {
        cancelPress();
        return 0;
    }
    m->pressed = -1;
    if (GetCapture() == m->hwnd)
        ReleaseCapture();
    if (alive() && !(style() & RBS_DBLCLKTOGGLE))
        toggleBand(pressed);
    return 0;
}

LRESULT Rebar::leftButtonDoubleClick(POINT point)
{
    if (!(style() & RBS_DBLCLKTOGGLE))
        return leftButtonDown(point);
    RBHITTESTINFO hit{};
    hit.pt = point;
    int index = hitTest(hit);
    if (index >= 0 && (hit.flags == RBHT_GRABBER || hit.flags == RBHT_CAPTION))
        toggleBand(index);
    return 0;
}

// Ends a press or a drag, telling the notify window of a drag's end and
// of a changed layout.
void Rebar::cancelPress()
{
    if (m->pressed < 0 && m->dragBand < 0)
        return;
    const bool dragged = m->mouseDrag;
    const bool changed = m->layoutChanged;
    const int band = m->dragBand;
    m->pressed = -1;
    m->mouseDrag = false;
    m->layoutChanged = false;
    endDrag();
    if (GetCapture() == m->hwnd)
        ReleaseCapture();
    if (!dragged || !alive())
        return;
    notifyBand(RBN_ENDDRAG, band);
    if (changed && alive()) {
        NMHDR nm{};
        notify(nm, RBN_LAYOUTCHANGED);
    }
}

// A band wider than its minimum shrinks to it; one at its minimum grows.
// A fixed-size band keeps its size.
void Rebar::toggleBand(int index)
{
    if (!validIndex(index) || m->layout.bands[std::size_t(index)].row < 0
        || (m->bands[std::size_t(index)].style & RBBS_FIXEDSIZE))
        return;
    const RebarBandPlacement place = m->layout.bands[std::size_t(index)];
    if (place.band.right - place.band.left > place.minWidth)
        minimizeBand(index);
    else
        maximizeBand(index, true);
    if (!alive() || !validIndex(index))
        return;
    if (!EqualRect(&place.band, &m->layout.bands[std::size_t(index)].band)) {
        NMHDR nm{};
        notify(nm, RBN_LAYOUTCHANGED);
    }
}

bool Rebar::setCursorFor(POINT point) const
{
    RBHITTESTINFO hit{};
    hit.pt = point;
    if (hitTest(hit) < 0 || hit.flags != RBHT_GRABBER)
        return false;
    const UINT_PTR along = vertical() ? IDC_SIZENS_ID : IDC_SIZEWE_ID;
    const UINT_PTR cursor = (style() & RBS_FIXEDORDER) ? along : IDC_SIZEALL_ID;
    SetCursor(LoadCursor(nullptr, MAKEINTRESOURCE(cursor)));
    return true;
}

}  // namespace win
