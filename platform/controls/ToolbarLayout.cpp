/*
 * Turns button records and toolbar metrics into rectangles by arithmetic alone, keeping no state
 * between calls. arrange() does the placing: it takes one standard size from buttonSize(), asks
 * itemWidth() for the width of each visible item and fills rows from left to right, all of the
 * same height. The outcome of showsLabels() feeds both steps, so a single visible label can make
 * every row taller. wrapWidthForRows() runs arrange() repeatedly as a trial. Results are indexed
 * like the input, so hidden items keep their slots.
 */
#include "controls/ToolbarLayout.h"

#include "controls/CommCtrl.h"

#include <algorithm>

namespace win {
namespace {

bool isSeparator(const ToolbarItem& item) { return (item.style & BTNS_SEP) != 0; }
bool isHidden(const ToolbarItem& item) { return (item.state & TBSTATE_HIDDEN) != 0; }
bool isAutoSize(const ToolbarItem& item) { return (item.style & BTNS_AUTOSIZE) != 0; }

}  // namespace

bool ToolbarLayout::showsLabels(const std::vector<ToolbarItem>& items) const
{
    if (m_metrics.textRows <= 0)
        return false;
    // Hiding the only labelled button takes the label room away from the whole toolbar.
    return std::any_of(items.begin(), items.end(), [](const ToolbarItem& item) {
        return !isSeparator(item) && !isHidden(item) && item.textWidth > 0;
    });
}

SIZE ToolbarLayout::buttonSize(const std::vector<ToolbarItem>& items) const
{
    const ToolbarMetrics& m = m_metrics;
    bool labels = showsLabels(items);
    SIZE size{std::max(m.button.cx, m.bitmap.cx + m.padding.cx), std::max(m.button.cy, m.bitmap.cy + m.padding.cy)};
    if (!labels)
        return SIZE{clampWidth(size.cx), size.cy};
    // A label beside the image needs only the taller of the two; its width is left to itemWidth(),
    // button by button.
    if (m.list) {
        size.cy = std::max<LONG>(size.cy, m.padding.cy + std::max<LONG>(m.bitmap.cy, m.textHeight));
        return SIZE{clampWidth(size.cx), size.cy};
    }
    // Labels below the images: the standard button is as wide as the widest
    // label of the buttons that take the standard width.
    size.cy = std::max<LONG>(size.cy, m.padding.cy + m.bitmap.cy + kLabelGap + m.textHeight);
    // With the default metrics, a text height of 13 and a widest label of 40, the result is 47 by
    // 36: 40 + 7 across, 6 + 16 + 1 + 13 down.
    for (const ToolbarItem& item : items)
        if (!isSeparator(item) && !isHidden(item) && !isAutoSize(item))
            size.cx = std::max<LONG>(size.cx, item.textWidth + m.padding.cx);
    return SIZE{clampWidth(size.cx), size.cy};
}

int ToolbarLayout::itemWidth(const ToolbarItem& item, SIZE standard, bool labels) const
{
    const ToolbarMetrics& m = m_metrics;
    if (isSeparator(item))
        return separatorWidth(item);
    // A fixed width is final: neither the width limits nor the arrow room below apply to it.
    if (item.fixedWidth > 0)
        return item.fixedWidth;
    int text = labels ? item.textWidth : 0;
    int width = standard.cx;
    if (m.list) {
        // The gap counts only when image and label are both there: 16 + 4 + 30 makes 50, or 57
        // with a padding of 7.
        int content = (item.hasImage ? m.bitmap.cx : 0) + (text > 0 ? (item.hasImage ? kListLabelGap : 0) + text : 0);
        width = content + m.padding.cx;
        if (!isAutoSize(item))
            width = std::max<int>(width, standard.cx);
        width = clampWidth(width);
    } else if (isAutoSize(item)) {
        width = clampWidth(std::max<int>(m.bitmap.cx, text) + m.padding.cx);
    }
    // Arrow room is added after clamping, so a button held to a maximum of 50 becomes 64 wide with
    // a separate arrow.
    if (item.style & BTNS_WHOLEDROPDOWN)
        width += kWholeDropDownArrowWidth;
    else if (hasSeparateArrow(item))
        width += kDropDownArrowWidth;
    return width;
}

ToolbarArrangement ToolbarLayout::arrange(const std::vector<ToolbarItem>& items, int wrapWidth) const
{
    ToolbarArrangement out;
    out.rects.assign(items.size(), RECT{0, 0, 0, 0});
    out.rowOf.assign(items.size(), -1);
    const SIZE standard = buttonSize(items);
    const bool labels = showsLabels(items);
    const int height = standard.cy;
    const int indent = m_metrics.indent;

    int x = indent;
    int y = m_metrics.topMargin;
    int row = 0;
    bool rowUsed = false;
    auto newRow = [&](int gap) {
        x = indent;
        y += height + gap;
        ++row;
        rowUsed = false;
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ToolbarItem& item = items[i];
        // Skipping here also ignores a hidden item's TBSTATE_WRAP, so it breaks no row.
        if (isHidden(item))
            continue;
        int width = itemWidth(item, standard, labels);
        // Without rowUsed, an item wider than wrapWidth would leave an empty row before it;
        // instead it stands alone and sticks out.
        bool overflows = wrapWidth > 0 && rowUsed && x + width > wrapWidth;
        if (overflows && isSeparator(item)) {
            // A separator where the row breaks takes no room.
            out.rects[i] = RECT{x, y, x, y + height};
            out.rowOf[i] = row;
            newRow(0);
            continue;
        }
        if (overflows)
            newRow(0);
        out.rects[i] = RECT{x, y, x + width, y + height};
        out.rowOf[i] = row;
        x += width;
        rowUsed = true;
        if (item.state & TBSTATE_WRAP)
            newRow(isSeparator(item) ? wrapGap(item) : 0);
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Measuring only placed items keeps a wrap after the last one from adding an empty row or
        // a trailing gap.
        if (out.rowOf[i] < 0)
            continue;
        out.rows = std::max(out.rows, out.rowOf[i] + 1);
        out.size.cx = std::max(out.size.cx, out.rects[i].right);
        out.size.cy = std::max(out.size.cy, out.rects[i].bottom);
    }
    return out;
}

int ToolbarLayout::wrapWidthForRows(const std::vector<ToolbarItem>& items, int rows) const
{
    if (rows <= 1)
        return 0;
    int widest = int(arrange(items, 0).size.cx);
    int low = 1;
    // At the unwrapped width nothing overflows, so this bound suffices unless TBSTATE_WRAP alone
    // makes too many rows; then the search ends on it.
    int high = std::max(1, widest);
    // Fewer rows never need a narrower width, so the smallest width that
    // gives at most rows rows is found by bisection.
    while (low < high) {
        // Three 23-pixel buttons without indent in two rows give 46: at 45 the second button no
        // longer fits beside the first.
        int mid = low + (high - low) / 2;
        if (arrange(items, mid).rows <= rows)
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

bool ToolbarLayout::hasSeparateArrow(const ToolbarItem& item) const
{
    // Read only the style here: hit testing and painting pass items with no other field filled in.
    return m_metrics.dropDownArrows && (item.style & BTNS_DROPDOWN) && !(item.style & BTNS_WHOLEDROPDOWN)
        && !isSeparator(item);
}

RECT ToolbarLayout::arrowRect(const ToolbarItem& item, const RECT& button) const
{
    if (!hasSeparateArrow(item))
        return RECT{button.right, button.top, button.right, button.bottom};
    return RECT{button.right - kDropDownArrowWidth, button.top, button.right, button.bottom};
}

int ToolbarLayout::separatorWidth(const ToolbarItem& item) const
{
    return item.separatorWidth > 0 ? item.separatorWidth : kSeparatorWidth;
}

// Below a separator that ends a row lies a gap: its whole width in a flat
// toolbar, two thirds of it otherwise.
int ToolbarLayout::wrapGap(const ToolbarItem& item) const
{
    int width = separatorWidth(item);
    // The default separator width of 8 gives a gap of 8 when flat and 5 otherwise, as the division
    // rounds down.
    return m_metrics.flat ? width : width * 2 / 3;
}

int ToolbarLayout::clampWidth(int width) const
{
    if (m_metrics.minButtonWidth > 0)
        width = std::max(width, m_metrics.minButtonWidth);
    // Applied last, so the maximum wins if the two limits conflict.
    if (m_metrics.maxButtonWidth > 0)
        width = std::min(width, m_metrics.maxButtonWidth);
    return width;
}

}  // namespace win
