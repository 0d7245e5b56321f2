// The one Qt item model behind all four views of a list-view control. It
// shows the item store and is the only path by which the control changes
// the store's structure, so the views hear about every change. A burst of
// changes (a clear, or more than a handful of inserts in one event-loop
// turn) is reported as one model reset that stays open until flush(): at
// the next turn, or earlier when a view needs to paint or lay out or the
// control asks a view a question. A million inserts cost no per-row signal.
#pragma once

#include "controls/ListItemStore.h"

#include "controls/BatchedModel.h"

#include <QAbstractTableModel>

#include <functional>
#include <string>

namespace win {

class ListViewModel : public BatchedModel<QAbstractTableModel> {
public:
    explicit ListViewModel(ListItemStore& store, QObject* parent = nullptr);
    ~ListViewModel() override;

    ListItemStore& store() { return m_store; }
    const ListItemStore& store() const { return m_store; }

    // Structural changes.
    int insertItem(int position, ListItem item);
    bool removeItem(int index);
    void removeAllItems();
    void sortItems(const std::function<bool(const ListItem&, const ListItem&)>& less);
    int insertColumn(int position, ListColumn column);
    bool removeColumn(int index);

    // Reports that an item's texts, image or state changed in the store.
    void itemChanged(int index);
    // Reports that a column's text or format changed.
    void columnChanged(int index);
    // Every item's look changed (image lists, mode).
    void allItemsChanged();

    // Ends an open batch and emits pending change reports, so the views
    // agree with the store. Cheap when nothing is pending.
    void flush() override;

    // The picture of an item's image index, from the control's image list.
    void setDecorationProvider(std::function<QVariant(int image)> provider);
    // Whether labels may be edited in place (LVS_EDITLABELS).
    void setLabelsEditable(bool editable);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:

    ListItemStore& m_store;
    std::function<QVariant(int)> m_decoration;
    bool m_labelsEditable = false;
    int m_dirtyFirst = -1;           // rows whose data changed and are not reported yet
    int m_dirtyLast = -1;
};

}  // namespace win
