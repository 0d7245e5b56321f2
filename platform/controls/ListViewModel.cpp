/*
 * Presents the item store to Qt's views and makes the structural changes to it, reporting each one
 * as it happens or, during a batch, leaving them to one reset. Changes to a row's data are
 * gathered into a single range of dirty rows, which flush() sends at the end of the turn or
 * earlier on request. A structural change outside a batch flushes that range first, since its row
 * numbers would otherwise go stale.
 */
#include "controls/ListViewModel.h"

#include "controls/CommCtrl.h"
#include "win/DisplayText.h"

#include <QTimer>

#include <algorithm>

namespace win {
namespace {

Qt::Alignment alignmentFor(int format)
{
    switch (format & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT: return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER: return Qt::AlignHCenter | Qt::AlignVCenter;
    // Left alignment also serves any justification value not listed above.
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

}  // namespace

ListViewModel::ListViewModel(ListItemStore& store, QObject* parent) : BatchedModel(parent), m_store(store) {}

ListViewModel::~ListViewModel()
{
    // Closed here, while this class's rowCount() and data() can still be reached by views that
    // react to the end of the reset.
    closeBatch();
}

void ListViewModel::flush()
{
    if (batchOpen()) {
        // The reset tells the views of every row; pending row reports go with it.
        m_dirtyFirst = m_dirtyLast = -1;
        closeBatch();
        return;
    }
    if (m_dirtyFirst >= 0) {
        int first = m_dirtyFirst;
        // The range is cut to the rows that exist now, and skipped if none of it remains. Changes
        // to rows 3 and 7 are sent as 3 to 7, including the rows between.
        int last = std::min(m_dirtyLast, m_store.count() - 1);
        // Cleared before the signal, so a change made by a receiver starts a new range and isn't
        // lost.
        m_dirtyFirst = m_dirtyLast = -1;
        if (first <= last)
            emit dataChanged(index(first, 0), index(last, std::max(0, columnCount() - 1)));
    }
}

int ListViewModel::insertItem(int position, ListItem item)
{
    position = std::clamp(position, 0, m_store.count());
    // Inside a batch the store is changed without row signals; the reset at its end covers the
    // row.
    if (joinBatch())
        return m_store.insert(position, std::move(item));
    flush();  // pending row numbers refer to the rows before the insert
    beginInsertRows(QModelIndex(), position, position);
    int at = m_store.insert(position, std::move(item));
    endInsertRows();
    return at;
}

bool ListViewModel::removeItem(int index)
{
    if (index < 0 || index >= m_store.count())
        return false;
    if (joinBatch())
        return m_store.remove(index);
    flush();
    beginRemoveRows(QModelIndex(), index, index);
    m_store.remove(index);
    endRemoveRows();
    return true;
}

void ListViewModel::removeAllItems()
{
    if (m_store.count() == 0)
        return;
    // The batch is left open on purpose: inserts that follow in the same turn join it, and flush()
    // ends it.
    openBatch();
    m_store.clear();
}

void ListViewModel::sortItems(const std::function<bool(const ListItem&, const ListItem&)>& less)
{
    // The new order is reported as a reset, with no row moves. The batch must open before the
    // store is reordered.
    openBatch();
    m_store.sort(less);
}

int ListViewModel::insertColumn(int position, ListColumn column)
{
    position = std::clamp(position, 0, m_store.columnCount());
    // Column changes use a batch that is already open but, unlike item changes, do not call
    // joinBatch().
    if (batchOpen())
        return m_store.insertColumn(position, std::move(column));
    beginInsertColumns(QModelIndex(), position, position);
    int at = m_store.insertColumn(position, std::move(column));
    endInsertColumns();
    return at;
}

bool ListViewModel::removeColumn(int index)
{
    if (index < 0 || index >= m_store.columnCount())
        return false;
    if (batchOpen())
        return m_store.removeColumn(index);
    beginRemoveColumns(QModelIndex(), index, index);
    m_store.removeColumn(index);
    endRemoveColumns();
    return true;
}

void ListViewModel::itemChanged(int row)
{
    // An open batch needs no row report, as its reset makes the views read everything again.
    if (batchOpen() || row < 0 || row >= m_store.count())
        return;
    if (m_dirtyFirst < 0) {
        m_dirtyFirst = m_dirtyLast = row;
    } else {
        m_dirtyFirst = std::min(m_dirtyFirst, row);
        m_dirtyLast = std::max(m_dirtyLast, row);
    }
    scheduleEndOfTurn();
}

void ListViewModel::columnChanged(int column)
{
    if (!batchOpen())
        emit headerDataChanged(Qt::Horizontal, column, column);
}

void ListViewModel::allItemsChanged()
{
    if (batchOpen() || m_store.count() == 0)
        return;
    m_dirtyFirst = 0;
    m_dirtyLast = m_store.count() - 1;
    scheduleEndOfTurn();
}

void ListViewModel::setDecorationProvider(std::function<QVariant(int)> provider) { m_decoration = std::move(provider); }

void ListViewModel::setLabelsEditable(bool editable) { m_labelsEditable = editable; }

int ListViewModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_store.count(); }

int ListViewModel::columnCount(const QModelIndex& parent) const
{
    // Without columns the item text still shows in a single column, as the
    // icon and list views need it.
    return parent.isValid() ? 0 : std::max(1, m_store.columnCount());
}

QVariant ListViewModel::data(const QModelIndex& index, int role) const
{
    const ListItem* it = index.isValid() ? m_store.item(index.row()) : nullptr;
    if (!it)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const std::string_view text = it->text(index.column());
        QString value = QString::fromUtf8(text.data(), qsizetype(text.size()));
        // Display gets the text as visibleText() prepares it, while an editor gets the stored
        // text, so that display changes aren't written back.
        return role == Qt::DisplayRole ? visibleText(value) : value;
    }
    case Qt::DecorationRole:
        if (index.column() == 0 && m_decoration)
            return m_decoration(it->image);
        return {};
    case Qt::TextAlignmentRole:
        if (const ListColumn* column = m_store.column(index.column()))
            return QVariant::fromValue(alignmentFor(column->format));
        return {};
    default: return {};
    }
}

QVariant ListViewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    const ListColumn* column = m_store.column(section);
    if (!column)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(column->text.data(), qsizetype(column->text.size()));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignmentFor(column->format));
    return {};
}

Qt::ItemFlags ListViewModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Labels are the texts of column 0; sub-items stay read-only.
    if (m_labelsEditable && index.column() == 0)
        f |= Qt::ItemIsEditable;
    return f;
}

}  // namespace win
