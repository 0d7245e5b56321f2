// The branch area of one tree row, drawn the classic way: dotted lines
// joining each item to its parent and its siblings (TVS_HASLINES) and
// square plus/minus buttons on items with children (TVS_HASBUTTONS), each
// switched on its own. Lines use the palette's mid colour unless given one
// (TVM_SETLINECOLOR); each dot is one
// whole pixel of the content on every other position, so the lines stay
// crisp at any scale and keep their pattern while the tree scrolls.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>

#include <vector>

class QPainter;
class QPalette;

namespace win {

// What one row's branch area shows.
struct TreeBranchRow {
    QRect area;                           // the branch area left of the item, in viewport coordinates
    QPoint contentOffset;                 // how far the view is scrolled, so dots keep their places
    int indent = 19;                      // the width of one level
    std::vector<bool> ancestorContinues;  // from the outermost level drawn: does a line pass down there
    bool lineFromAbove = false;           // a previous sibling or the parent is above
    bool lineBelow = false;               // a next sibling follows
    bool hasChildren = false;
    bool expanded = false;
};

class TreeViewBranches {
public:
    static constexpr int kButtonSize = 9;

    void setParts(bool lines, bool buttons);
    bool lines() const { return m_lines; }
    bool buttons() const { return m_buttons; }
    // The lines' colour; an invalid colour is the palette's mid colour.
    void setLineColour(const QColor& colour) { m_lineColour = colour; }

    void paint(QPainter& painter, const TreeBranchRow& row, const QPalette& palette) const;

    // The button of an item whose own level column is 'column'.
    static QRect buttonRect(const QRect& column);

private:
    void dotsDown(QPainter& painter, int x, int top, int bottom, const QPoint& offset) const;
    void dotsAcross(QPainter& painter, int y, int left, int right, const QPoint& offset) const;
    void paintButton(QPainter& painter, const QRect& box, bool expanded, const QPalette& palette) const;

    bool m_lines = true;
    bool m_buttons = true;
    QColor m_lineColour;
};

}  // namespace win
