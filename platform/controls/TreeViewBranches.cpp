/*
 * Paints the branch area left of a tree row: dotted connecting lines first, then the expand button
 * over them. The painter takes everything about the row from the TreeBranchRow it is given; only
 * the two part switches and the line colour are kept in the object. Dots are placed by content
 * position rather than by widget position, so separately painted rows join into one even pattern.
 */
#include "controls/TreeViewBranches.h"

#include <QPainter>
#include <QPalette>

namespace win {
namespace {

// A dot where the content position's coordinates add up to an even number:
// vertical and horizontal lines then alternate pixel by pixel.
bool dotAt(int x, int y, const QPoint& offset) { return ((x + offset.x() + y + offset.y()) & 1) == 0; }

}  // namespace

// Only stores the switches; nothing is repainted here.
void TreeViewBranches::setParts(bool lines, bool buttons)
{
    m_lines = lines;
    m_buttons = buttons;
}

QRect TreeViewBranches::buttonRect(const QRect& column)
{
    QPoint centre(column.left() + column.width() / 2, column.top() + column.height() / 2);
    return QRect(centre.x() - kButtonSize / 2, centre.y() - kButtonSize / 2, kButtonSize, kButtonSize);
}

void TreeViewBranches::paint(QPainter& painter, const TreeBranchRow& row, const QPalette& palette) const
{
    // Without room for one whole level nothing is drawn, not even the button.
    if (row.area.width() < row.indent || row.indent <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    // An unset line colour falls back to the palette. The dot helpers take their colour from this
    // brush.
    painter.setBrush(m_lineColour.isValid() ? m_lineColour : palette.color(QPalette::Mid));
    // The item's own level is the rightmost column of the area; the
    // ancestors' levels stand left of it, the innermost nearest.
    QRect own(row.area.right() + 1 - row.indent, row.area.top(), row.indent, row.area.height());
    const int midY = own.top() + own.height() / 2;
    const int midX = own.left() + own.width() / 2;
    if (m_lines) {
        int levels = int(row.ancestorContinues.size());
        // Entry 0 is the outermost ancestor. With indent 19 and an area from x 0 to 56, own starts
        // at 38, so two ancestors get columns 0 and 19. Columns left of the area are skipped.
        for (int i = 0; i < levels; ++i) {
            int column = own.left() - (levels - i) * row.indent;
            if (column >= row.area.left() && row.ancestorContinues[std::size_t(i)])
                dotsDown(painter, column + row.indent / 2, own.top(), own.bottom(), row.contentOffset);
        }
        if (row.lineFromAbove)
            dotsDown(painter, midX, own.top(), midY, row.contentOffset);
        if (row.lineBelow)
            dotsDown(painter, midX, midY, own.bottom(), row.contentOffset);
        dotsAcross(painter, midY, midX, own.right(), row.contentOffset);
    }
    // Comes after the lines because the button's filled box must cover their crossing.
    if (m_buttons && row.hasChildren)
        paintButton(painter, buttonRect(own), row.expanded, palette);
    painter.restore();
}

void TreeViewBranches::dotsDown(QPainter& painter, int x, int top, int bottom, const QPoint& offset) const
{
    for (int y = top; y <= bottom; ++y)
        if (dotAt(x, y, offset))
            painter.fillRect(QRect(x, y, 1, 1), painter.brush());
}

void TreeViewBranches::dotsAcross(QPainter& painter, int y, int left, int right, const QPoint& offset) const
{
    for (int x = left; x <= right; ++x)
        if (dotAt(x, y, offset))
            painter.fillRect(QRect(x, y, 1, 1), painter.brush());
}

// A square with a minus, and a plus while closed.
void TreeViewBranches::paintButton(QPainter& painter, const QRect& box, bool expanded, const QPalette& palette) const
{
    painter.fillRect(box, palette.color(QPalette::Mid));
    QRect inside = box.adjusted(1, 1, -1, -1);
    painter.fillRect(inside, palette.color(QPalette::Base));
    const QColor sign = palette.color(QPalette::Text);
    int mid = box.top() + box.height() / 2;
    int centre = box.left() + box.width() / 2;
    // The two-pixel inset leaves a one-pixel gap between the frame and the sign.
    painter.fillRect(QRect(box.left() + 2, mid, box.width() - 4, 1), sign);
    if (!expanded)
        painter.fillRect(QRect(centre, box.top() + 2, 1, box.height() - 4), sign);
}

}  // namespace win
