// The geometry of one item of a list view's icon modes as plain arithmetic,
// without widgets: every item owns a cell of the same size (the icon
// spacing), whatever its label. Large icons put the picture centred at the
// top of the cell and the label under it, wrapped to at most two centred
// lines and cut with an ellipsis after that; the focused item may show its
// whole label, running below its cell over the neighbours. Small icons and
// list put the picture at the left and the label beside it on one line,
// cut to the cell's width. The label lines come out as they are drawn, so
// painting, hit tests and item rectangles all agree.
#pragma once

#include "win/WinTypes.h"

#include <QString>

#include <vector>

namespace win {

// Widths of texts in the font the labels are drawn in.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual int width(const QString& text) const = 0;
    virtual int lineHeight() const = 0;
};

// Where the parts of one item go inside its cell.
struct IconItemGeometry {
    RECT icon{};                  // the picture; empty for an item without one
    RECT label{};                 // the label's box: its text plus the padding
    RECT bounds{};                // icon and label together
    std::vector<QString> lines;   // the label's lines as drawn
    bool cut = false;             // part of the label is not shown
};

class IconLayout {
public:
    static constexpr int kLargeLabelLines = 2;   // lines of a large-icon label that is not focused
    static constexpr int kIconTop = 2;           // above a large icon
    static constexpr int kIconLabelGap = 2;      // between a large icon and its label
    static constexpr int kSmallIconLeft = 2;     // left of a small icon
    static constexpr int kSmallIconLabelGap = 2; // between a small icon and its label
    static constexpr int kLabelPadding = 2;      // around a label's text, each side
    static constexpr int kCellGap = 2;           // kept free at a cell's edge

    // mode is LVS_ICON, LVS_SMALLICON or LVS_LIST; cell is the icon spacing.
    // stateWidth is the state images' width, which stands before a small
    // icon (large icons leave it out).
    IconLayout(DWORD mode, int iconSize, SIZE cell, const TextMeasure& measure, int stateWidth = 0);

    // The cell a mode uses when the program set no spacing of its own: room
    // for about thirteen average characters per large-icon label line, and
    // for a name of about twenty-two characters beside a small icon.
    static SIZE defaultCell(DWORD mode, int iconSize, int averageCharWidth, int lineHeight, int stateWidth = 0);

    // The parts of an item standing in the cell at 'cell'. whole gives the
    // focused large-icon item's label all the lines it needs.
    IconItemGeometry place(const RECT& cell, const QString& label, bool hasIcon, bool whole = false) const;

    // The room a label's text has on one line.
    int labelWidth(bool hasIcon) const;

    // Lines of at most 'width' pixels: broken after spaces where a line
    // holds one, inside a word where it does not; at most maxLines lines
    // (0 for no limit), the last one cut with an ellipsis when text is left.
    static std::vector<QString> wrap(const QString& text, int width, int maxLines, const TextMeasure& measure);
    // The text cut with an ellipsis to fit 'width'; unchanged when it fits.
    static QString elide(const QString& text, int width, const TextMeasure& measure);

private:
    IconItemGeometry placeLarge(const RECT& cell, const QString& label, bool hasIcon, bool whole) const;
    IconItemGeometry placeSmall(const RECT& cell, const QString& label, bool hasIcon) const;

    DWORD m_mode;
    int m_iconSize;
    SIZE m_cell;
    const TextMeasure& m_measure;
    int m_stateWidth;
};

}  // namespace win
