// ListViewPanel's geometry: where items and their parts lie in the
// window's client coordinates, hit tests, scrolling to an item, and the
// room the items take. The views themselves are in ListViewPanel.cpp.
#include "controls/ListViewPanel.h"

#include "controls/CommCtrl.h"
#include "controls/IconLayout.h"
#include "controls/ListItemStore.h"
#include "controls/ListViewModel.h"
#include "controls/RectConversion.h"

#include <QHeaderView>
#include <QListView>
#include <QTreeView>

#include <algorithm>

namespace win {
namespace {

// Room beside a report row's icon.
constexpr int kReportIconMargin = 4;
// Before a report item's state image and icon, as the classic control keeps it.
constexpr int kReportItemMargin = 2;

}  // namespace

// The items' bounds together, in client coordinates; empty at the view's
// origin when there are none.
RECT ListViewPanel::itemsBounds() const
{
    QRect all;
    const int rows = m_model ? m_model->rowCount() : 0;
    for (int row = 0; row < rows; ++row) {
        RECT r{LVIR_BOUNDS, 0, 0, 0};
        if (itemRect(row, LVIR_BOUNDS, &r))
            all = all.united(toQRect(r));
    }
    if (all.isNull()) {
        const QPoint corner = m_icons->viewport()->mapTo(this, QPoint(0, 0));
        const POINT origin = viewOrigin();
        return RECT{corner.x() - origin.x, corner.y() - origin.y, corner.x() - origin.x, corner.y() - origin.y};
    }
    return toRect(all);
}

// The room count items need when the view has room.cx by room.cy pixels
// (a negative size is the view's own).
SIZE ListViewPanel::approximateViewSize(int count, SIZE room) const
{
    if (m_model) {
        m_model->flush();
        if (count < 0)
            count = m_model->rowCount();
    }
    count = std::max(0, count);
    const QSize port = currentView()->viewport()->size();
    const int width = room.cx >= 0 ? room.cx : port.width();
    const int height = room.cy >= 0 ? room.cy : port.height();
    if (m_mode == LVS_REPORT) {
        const int rowHeight = count > 0 && m_model->rowCount() > 0 ? m_report->sizeHintForRow(0)
                                                                   : fontMetrics().height() + kReportIconMargin;
        int total = 0;
        for (int column = 0; column < m_model->store().columnCount(); ++column)
            total += header()->sectionSize(column);
        const int headerHeight = header()->isHidden() ? 0 : header()->sizeHint().height();
        return SIZE{total, count * rowHeight + headerHeight};
    }
    const SIZE cell = iconSpacing(m_mode != LVS_ICON);
    if (m_mode == LVS_LIST) {
        const int perColumn = std::max(1, height / std::max<LONG>(1, cell.cy));
        const int columns = (count + perColumn - 1) / perColumn;
        return SIZE{columns * cell.cx, std::min(count, perColumn) * cell.cy};
    }
    const int perRow = std::max(1, width / std::max<LONG>(1, cell.cx));
    const int rows = (count + perRow - 1) / perRow;
    return SIZE{std::min(count, perRow) * cell.cx, rows * cell.cy};
}

bool ListViewPanel::inHeader(POINT point) const
{
    QHeaderView* head = header();
    if (m_mode != LVS_REPORT || !head->isVisible())
        return false;
    QPoint p = head->mapFrom(this, QPoint(point.x, point.y));
    return head->rect().contains(p);
}

// The parts of a report item as the classic control has them: the icon
// after a margin and the state images (empty without a small image list),
// the label from there to the first column's end, the bounds over all
// columns (empty without columns) and the selection over icon and label,
// or the whole row with LVS_EX_FULLROWSELECT.
struct ListViewPanel::ReportParts {
    QRect icon;
    QRect label;
    QRect bounds;
    QRect select;
};

ListViewPanel::ReportParts ListViewPanel::reportParts(int row) const
{
    const ListItemStore& store = m_model->store();
    const QHeaderView* head = header();
    const QRect cell = m_report->visualRect(m_model->index(row, 0));
    const int columns = store.columnCount();
    ReportParts parts;
    const int rowLeft = -head->offset();
    int total = 0;
    for (int column = 0; column < columns; ++column)
        total += head->sectionSize(column);
    parts.bounds = QRect(rowLeft, cell.top(), total, cell.height());
    const int firstLeft = columns > 0 ? head->sectionViewportPosition(0) : rowLeft;
    const int firstRight = columns > 0 ? firstLeft + head->sectionSize(0) : rowLeft;
    const ListItem* item = store.item(row);
    const int indent = item ? std::max(0, item->indent) * m_smallIcon : 0;
    const int iconLeft = firstLeft + kReportItemMargin + m_stateWidth + indent;
    const int iconWidth = m_smallList ? m_smallIcon : 0;
    parts.icon = QRect(iconLeft, cell.top(), iconWidth, cell.height());
    parts.label =
        QRect(parts.icon.left() + iconWidth, cell.top(), std::max(0, firstRight - iconLeft - iconWidth), cell.height());
    const int selectRight = m_fullRowSelect ? parts.bounds.left() + total : parts.label.left() + parts.label.width();
    parts.select = QRect(iconLeft, cell.top(), std::max(0, selectRight - iconLeft), cell.height());
    return parts;
}

int ListViewPanel::itemAt(POINT point, UINT* flags, int* subItem) const
{
    if (m_model)
        m_model->flush();
    QAbstractItemView* view = currentView();
    QWidget* port = view->viewport();
    QPoint p = port->mapFrom(this, QPoint(point.x, point.y));
    UINT f = 0;
    if (p.y() < 0)
        f |= LVHT_ABOVE;
    else if (p.y() >= port->height())
        f |= LVHT_BELOW;
    if (p.x() < 0)
        f |= LVHT_TOLEFT;
    else if (p.x() >= port->width())
        f |= LVHT_TORIGHT;
    int row = -1;
    int column = 0;
    if (!f) {
        QModelIndex index = view->indexAt(p);
        if (!index.isValid()) {
            f = LVHT_NOWHERE;
        } else {
            row = index.row();
            column = index.column();
            if (m_mode == LVS_REPORT) {
                const ReportParts parts = reportParts(row);
                const int stateLeft = parts.icon.left() - m_stateWidth;
                if (column == 0 && m_stateWidth > 0 && p.x() >= stateLeft && p.x() < parts.icon.left())
                    f = LVHT_ONITEMSTATEICON;
                else if (column == 0 && parts.icon.contains(p))
                    f = LVHT_ONITEMICON;
                else
                    f = LVHT_ONITEMLABEL;
            } else {
                const IconItemGeometry g = iconGeometry(row);
                const QRect icon = toQRect(g.icon);
                const int partsLeft = std::min(g.icon.left, g.label.left);
                if (m_mode != LVS_ICON && m_stateWidth > 0 && p.x() < partsLeft && p.x() >= partsLeft - m_stateWidth)
                    f = LVHT_ONITEMSTATEICON;
                else
                    f = icon.contains(p) ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
            }
        }
    }
    if (flags)
        *flags = f;
    if (subItem)
        *subItem = column;
    return row;
}

bool ListViewPanel::itemRect(int row, int portion, RECT* rect) const
{
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return false;
    m_model->flush();
    QAbstractItemView* view = currentView();
    QRect cell = view->visualRect(m_model->index(row, 0));
    if (!cell.isValid())
        return false;
    QRect icon;
    QRect label;
    QRect bounds;
    QRect selectBounds;
    if (m_mode == LVS_REPORT) {
        const ReportParts parts = reportParts(row);
        icon = parts.icon;
        label = parts.label;
        bounds = parts.bounds;
        selectBounds = parts.select;
    } else {
        IconItemGeometry g = iconGeometry(row);
        icon = toQRect(g.icon);
        label = toQRect(g.label);
        bounds = selectBounds = toQRect(g.bounds);
        // A small icon's state image belongs to the item, not to its selection.
        if (m_mode != LVS_ICON)
            bounds.setLeft(bounds.left() - m_stateWidth);
    }
    QRect chosen;
    switch (portion) {
    case LVIR_ICON: chosen = icon; break;
    case LVIR_LABEL: chosen = label; break;
    case LVIR_SELECTBOUNDS: chosen = selectBounds; break;
    case LVIR_BOUNDS: chosen = bounds; break;
    default: return false;
    }
    chosen.translate(view->viewport()->mapTo(this, QPoint(0, 0)));
    *rect = toRect(chosen);
    return true;
}

// A sub-item has no icon of its own: its icon part is empty at the cell's
// left, and its label is the whole cell.
bool ListViewPanel::subItemRect(int row, int column, int portion, RECT* rect) const
{
    if (!m_model || m_mode != LVS_REPORT || row < 0 || row >= m_model->rowCount() || column <= 0
        || column >= m_model->store().columnCount())
        return false;
    m_model->flush();
    const QRect cell = m_report->visualRect(m_model->index(row, 0));
    const QHeaderView* head = header();
    QRect chosen(head->sectionViewportPosition(column), cell.top(), head->sectionSize(column), cell.height());
    switch (portion) {
    case LVIR_ICON: chosen.setWidth(0); break;
    case LVIR_LABEL:
    case LVIR_SELECTBOUNDS:
    case LVIR_BOUNDS: break;
    default: return false;
    }
    chosen.translate(m_report->viewport()->mapTo(this, QPoint(0, 0)));
    *rect = toRect(chosen);
    return true;
}

void ListViewPanel::ensureVisible(int row)
{
    if (!m_model)
        return;
    m_model->flush();
    currentView()->scrollTo(m_model->index(row, 0), QAbstractItemView::EnsureVisible);
}

int ListViewPanel::topIndex() const
{
    if (!m_model || (m_mode != LVS_REPORT && m_mode != LVS_LIST))
        return 0;
    m_model->flush();
    QModelIndex top = currentView()->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

int ListViewPanel::countPerPage() const
{
    if (!m_model)
        return 0;
    m_model->flush();
    if (m_mode == LVS_ICON || m_mode == LVS_SMALLICON)
        return m_model->rowCount();
    QAbstractItemView* view = currentView();
    QSize port = view->viewport()->size();
    if (m_mode == LVS_REPORT) {
        int rowHeight = m_model->rowCount() > 0 ? m_report->sizeHintForRow(0) : 0;
        if (rowHeight <= 0)
            rowHeight = fontMetrics().height() + kReportIconMargin;
        return std::max(0, port.height() / rowHeight);
    }
    QSize cell = m_icons->gridSize();
    if (cell.width() <= 0 || cell.height() <= 0)
        return 0;
    return std::max(1, port.width() / cell.width()) * std::max(0, port.height() / cell.height());
}

}  // namespace win
