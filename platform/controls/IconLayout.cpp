/*
 * Turns a cell rectangle and a label into the rectangles and text lines of one icon-mode item.
 * place() picks the large or the small arrangement: the large one takes its lines from wrap(), the
 * small one its single line from elide(), and wrap() hands the last line it may use to elide()
 * too. Texts are measured through the TextMeasure given to the constructor, which is kept by
 * reference and so must outlive the layout. No result is stored between calls.
 */
#include "controls/IconLayout.h"

#include "controls/CommCtrl.h"

#include <algorithm>

namespace win {
namespace {

const QString kEllipsis = QStringLiteral("\u2026");

// Characters of average width a label line holds in large-icon and
// small-icon cells of the default spacing.
constexpr int kLargeLabelChars = 12;
constexpr int kSmallLabelChars = 22;

// Right and bottom lie just outside the rectangle: rectOf(2, 3, 10, 5) gives {2, 3, 12, 8}.
RECT rectOf(int left, int top, int width, int height) { return RECT{left, top, left + width, top + height}; }

RECT unite(const RECT& a, const RECT& b)
{
    // An empty a gives b alone; otherwise the bounds of an item without an icon would stretch to
    // the point 0,0.
    if (a.right <= a.left || a.bottom <= a.top)
        return b;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// A cut never splits a surrogate pair.
int safeCut(const QString& text, int n)
{
    // Gives 0 when text starts with a pair and n is 1, so callers must cope with an empty prefix.
    if (n > 0 && n < text.size() && text.at(n - 1).isHighSurrogate())
        --n;
    return n;
}

// The most characters from the start of text that fit 'width' (at least
// one, so that every line takes something).
int fittingPrefix(const QString& text, int width, const TextMeasure& measure)
{
    // Binary search that relies on a longer prefix never being narrower. mid rounds up so that low
    // = mid makes progress. With ten characters of 7 pixels and a width of 30 it tries 6, 3, 4 and
    // 5 and settles on 4.
    int low = 1;
    int high = int(text.size());
    while (low < high) {
        int mid = (low + high + 1) / 2;
        if (measure.width(text.left(mid)) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    int n = safeCut(text, low);
    // Zero means that the text starts with a surrogate pair of which one half was taken; both
    // halves go on the line, so wrap() moves forward.
    return n > 0 ? n : std::min(2, int(text.size()));
}

}  // namespace

// m_stateWidth reads m_mode, so the class must go on declaring m_mode first: members are
// initialised in order of declaration.
IconLayout::IconLayout(DWORD mode, int iconSize, SIZE cell, const TextMeasure& measure, int stateWidth)
    : m_mode(mode & LVS_TYPEMASK), m_iconSize(iconSize), m_cell(cell), m_measure(measure),
      m_stateWidth(m_mode == LVS_ICON ? 0 : std::max(0, stateWidth))
{
}

SIZE IconLayout::defaultCell(DWORD mode, int iconSize, int averageCharWidth, int lineHeight, int stateWidth)
{
    int labelBox = lineHeight + 2 * kLabelPadding;
    if ((mode & LVS_TYPEMASK) == LVS_ICON) {
        // With a 32 pixel icon, characters of 6 and lines of 13, the width is max(40, 72 + 8) = 80
        // and the height 2 + 32 + 2 + 26 + 4 + 2 = 68.
        int width = std::max(iconSize + 4 * kCellGap, kLargeLabelChars * averageCharWidth + 2 * (kCellGap + kLabelPadding));
        int height = kIconTop + iconSize + kIconLabelGap + kLargeLabelLines * lineHeight + 2 * kLabelPadding + kCellGap;
        return SIZE{width, height};
    }
    int width = kSmallIconLeft + std::max(0, stateWidth) + iconSize + kSmallIconLabelGap
              + kSmallLabelChars * averageCharWidth + 2 * kLabelPadding + kCellGap;
    return SIZE{width, std::max(iconSize, labelBox) + kCellGap};
}

int IconLayout::labelWidth(bool hasIcon) const
{
    // Takes off the same margins that defaultCell() adds, so a default large cell of 80 leaves 72,
    // twelve characters of 6. The two must change together.
    int room;
    if (m_mode == LVS_ICON)
        room = m_cell.cx - 2 * (kCellGap + kLabelPadding);
    else
        room = m_cell.cx - kSmallIconLeft - m_stateWidth - (hasIcon ? m_iconSize + kSmallIconLabelGap : 0)
             - 2 * kLabelPadding - kCellGap;
    return std::max(1, room);
}

IconItemGeometry IconLayout::place(const RECT& cell, const QString& label, bool hasIcon, bool whole) const
{
    if (m_mode == LVS_ICON)
        return placeLarge(cell, label, hasIcon, whole);
    return placeSmall(cell, label, hasIcon);
}

IconItemGeometry IconLayout::placeLarge(const RECT& cell, const QString& label, bool hasIcon, bool whole) const
{
    IconItemGeometry g;
    int centre = cell.left + m_cell.cx / 2;
    int labelTop = cell.top + kIconTop;
    if (hasIcon) {
        g.icon = rectOf(cell.left + (m_cell.cx - m_iconSize) / 2, cell.top + kIconTop, m_iconSize, m_iconSize);
        labelTop = g.icon.bottom + kIconLabelGap;
    }
    const int lineHeight = std::max(1, m_measure.lineHeight());
    // A spacing smaller than the default still keeps the label in the cell.
    int roomBelow = cell.top + m_cell.cy - kCellGap - labelTop - 2 * kLabelPadding;
    // Zero tells wrap() to set no limit. In a cell 68 high with a 32 pixel icon, 26 pixels remain,
    // two lines of 13; in one 50 high only 8 remain, and the clamp still gives one line.
    int maxLines = whole ? 0 : std::clamp(roomBelow / lineHeight, 1, kLargeLabelLines);
    g.lines = wrap(label, labelWidth(hasIcon), maxLines, m_measure);
    // Wrapping again without a limit shows whether anything was lost: an elided last line or a
    // missing line makes the two lists differ.
    if (!whole)
        g.cut = g.lines != wrap(label, labelWidth(hasIcon), 0, m_measure);

    int textWidth = 0;
    for (const QString& line : g.lines)
        textWidth = std::max(textWidth, m_measure.width(line));
    // A line can be wider than its room, since wrap() puts at least one character on it; the box
    // still stays inside the cell's gaps.
    int boxWidth = std::min(textWidth + 2 * kLabelPadding, m_cell.cx - 2 * kCellGap);
    // An empty label has no lines but keeps a box one line high.
    int boxHeight = int(std::max<std::size_t>(g.lines.size(), 1)) * lineHeight + 2 * kLabelPadding;
    g.label = rectOf(centre - boxWidth / 2, labelTop, boxWidth, boxHeight);
    g.bounds = unite(g.icon, g.label);
    return g;
}

IconItemGeometry IconLayout::placeSmall(const RECT& cell, const QString& label, bool hasIcon) const
{
    IconItemGeometry g;
    // Without an icon the text moves left to the icon's place, which is why labelWidth() then
    // leaves out the icon's share.
    int textLeft = cell.left + kSmallIconLeft + m_stateWidth;
    if (hasIcon) {
        g.icon = rectOf(textLeft, cell.top + (m_cell.cy - m_iconSize) / 2, m_iconSize, m_iconSize);
        textLeft = g.icon.right + kSmallIconLabelGap;
    }
    QString line = elide(label, labelWidth(hasIcon), m_measure);
    g.cut = line != label;
    int boxWidth = m_measure.width(line) + 2 * kLabelPadding;
    int boxHeight = std::min<int>(m_measure.lineHeight() + 2 * kLabelPadding, m_cell.cy);
    g.label = rectOf(textLeft, cell.top + (m_cell.cy - boxHeight) / 2, boxWidth, boxHeight);
    g.lines.push_back(std::move(line));
    g.bounds = unite(g.icon, g.label);
    return g;
}

std::vector<QString> IconLayout::wrap(const QString& text, int width, int maxLines, const TextMeasure& measure)
{
    // Example with every character, the ellipsis included, 1 wide and a width of 8: "alpha beta
    // gamma" gives "alpha", "beta", "gamma" without a limit, and "alpha", "beta ga…" with two
    // lines. An empty text gives no lines.
    std::vector<QString> lines;
    QString rest = text;
    while (!rest.isEmpty()) {
        if (maxLines > 0 && int(lines.size()) + 1 == maxLines) {
            lines.push_back(elide(rest, width, measure));
            break;
        }
        int n = fittingPrefix(rest, width, measure);
        if (n >= rest.size()) {
            lines.push_back(rest);
            break;
        }
        // Break after the last space that still fits; the spaces at the
        // break belong to neither line.
        int space = int(rest.lastIndexOf(QLatin1Char(' '), n));
        // The search starts at index n, one past the prefix, so a space right after a full line
        // counts: "alpha beta" with room for five breaks at index 5. A space at index 0 is no
        // break, as it would leave an empty line.
        QString line = space > 0 ? rest.left(space) : QString();
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        // No usable space: the word is cut at n, which is at least 1, so the loop ends.
        if (line.isEmpty()) {
            line = rest.left(n);
            rest = rest.mid(n);
        } else {
            rest = rest.mid(space + 1);
        }
        while (rest.startsWith(QLatin1Char(' ')))
            rest.remove(0, 1);
        lines.push_back(line);
    }
    return lines;
}

QString IconLayout::elide(const QString& text, int width, const TextMeasure& measure)
{
    if (measure.width(text) <= width)
        return text;
    // Unlike fittingPrefix() this starts at 0, so in a very narrow width the ellipsis stands
    // alone, even if it does not fit itself.
    int low = 0;
    int high = int(text.size());
    while (low < high) {
        int mid = (low + high + 1) / 2;
        if (measure.width(text.left(safeCut(text, mid)) + kEllipsis) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    QString kept = text.left(safeCut(text, low));
    while (kept.endsWith(QLatin1Char(' ')))
        kept.chop(1);
    return kept + kEllipsis;
}

}  // namespace win
