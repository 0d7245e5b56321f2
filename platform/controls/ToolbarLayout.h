// The toolbar's geometry as plain arithmetic, without widgets: the standard
// button size from the bitmap size, the labels and the padding; each
// button's width (separators, drop-down arrows, auto-sized and list-style
// buttons); and the placement in rows, broken at TBSTATE_WRAP and, for a
// wrapable toolbar, wherever the next button would pass the width.
#pragma once

#include "win/WinTypes.h"

#include <vector>

namespace win {

// What the layout needs to know of one button.
struct ToolbarItem {
    BYTE style = 0;           // BTNS_* bits
    BYTE state = 0x04;        // TBSTATE_* bits; TBSTATE_ENABLED by default
    int separatorWidth = 0;   // a separator's iBitmap; 0 or less takes the default
    bool hasImage = true;     // false for iBitmap == I_IMAGENONE
    int textWidth = 0;        // width of the label, '&' removed; 0 for none
    int fixedWidth = 0;       // TBBUTTONINFO::cx: the button's own width; 0 for none
};

// The toolbar-wide settings the layout works from.
struct ToolbarMetrics {
    SIZE bitmap{16, 16};      // TB_SETBITMAPSIZE
    SIZE button{23, 22};      // TB_SETBUTTONSIZE: the smallest standard button
    SIZE padding{7, 6};       // TB_SETPADDING: room around image and label
    int textHeight = 0;       // one label line in the toolbar's font
    int textRows = 1;         // TB_SETMAXTEXTROWS; 0 shows no labels
    int minButtonWidth = 0;   // TB_SETBUTTONWIDTH; 0 is no limit
    int maxButtonWidth = 0;
    int indent = 0;           // TB_SETINDENT: room before the first button of each row
    int topMargin = 0;        // above the first row: 2 pixels unless TBSTYLE_FLAT
    bool list = false;        // TBSTYLE_LIST: labels beside the images
    bool flat = false;        // TBSTYLE_FLAT
    bool dropDownArrows = false;  // TBSTYLE_EX_DRAWDDARROWS
};

// The result of a layout: one rectangle per item (empty for hidden items),
// the row of each item (-1 when hidden), and the size all rows cover.
struct ToolbarArrangement {
    std::vector<RECT> rects;
    std::vector<int> rowOf;
    int rows = 0;
    SIZE size{0, 0};
};

class ToolbarLayout {
public:
    static constexpr int kSeparatorWidth = 8;
    // The separate arrow part of a BTNS_DROPDOWN button under
    // TBSTYLE_EX_DRAWDDARROWS, and the arrow inside a BTNS_WHOLEDROPDOWN one.
    static constexpr int kDropDownArrowWidth = 14;
    static constexpr int kWholeDropDownArrowWidth = 10;
    // Between the image and a label below it, or beside it in list style.
    static constexpr int kLabelGap = 1;
    static constexpr int kListLabelGap = 4;

    explicit ToolbarLayout(const ToolbarMetrics& metrics) : m_metrics(metrics) {}

    const ToolbarMetrics& metrics() const { return m_metrics; }

    // True when labels are shown: some visible button has one and the
    // toolbar allows at least one text row.
    bool showsLabels(const std::vector<ToolbarItem>& items) const;
    // The standard button: the size every plain button gets.
    SIZE buttonSize(const std::vector<ToolbarItem>& items) const;
    // One item's width, given the standard button size.
    int itemWidth(const ToolbarItem& item, SIZE standard, bool labels) const;

    // Places the items in rows. A wrapWidth of 0 or less breaks rows only
    // after items with TBSTATE_WRAP.
    ToolbarArrangement arrange(const std::vector<ToolbarItem>& items, int wrapWidth) const;

    // The smallest wrap width that lays the items out in at most rows rows;
    // 0 (no wrapping) for one row.
    int wrapWidthForRows(const std::vector<ToolbarItem>& items, int rows) const;

    // The arrow part of a drop-down button's rectangle; empty for a button
    // without a separate arrow.
    RECT arrowRect(const ToolbarItem& item, const RECT& button) const;
    bool hasSeparateArrow(const ToolbarItem& item) const;

private:
    int separatorWidth(const ToolbarItem& item) const;
    int wrapGap(const ToolbarItem& item) const;
    int clampWidth(int width) const;

    ToolbarMetrics m_metrics;
};

}  // namespace win
