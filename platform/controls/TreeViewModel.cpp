/*
 * Keeps a tree of heap nodes in step with a Qt view. Parents hold plain pointers to children while
 * the handle table owns the nodes, so a node leaves its parent's list before the table drops it.
 * Inserts and removals either send Qt's begin/end row signals or, when a batch covers them, leave
 * the report to that batch. Row numbers are cached in the nodes: edits mark the parent stale and
 * rowOf() renumbers on demand. Model indexes carry the node pointer itself.
 */
#include "controls/TreeViewModel.h"

#include "win/DisplayText.h"

#include <QTimer>

#include <algorithm>
#include <cstdint>

namespace win {
namespace {

QString fromBytes(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

namespace {

// Each tree's item handles carry a tag of their own, so an item of one tree
// is never taken for an item of another.
std::uint32_t nextTreeTag()
{
    static std::uint32_t last = 0;
    // Runs from 1 to 65535 and then back to 1, so a tag is never 0.
    last = (last % 0xFFFF) + 1;
    return last;
}

}  // namespace

TreeViewModel::TreeViewModel(QObject* parent) : BatchedModel(parent), m_nodes(nextTreeTag()) {}

TreeViewModel::~TreeViewModel()
{
    // Must happen here, while the nodes still exist; the members are destroyed once this body
    // ends.
    closeBatch();
}

TreeNode* TreeViewModel::node(HTREEITEM handle) const { return handle ? m_nodes.get(handle) : nullptr; }

void TreeViewModel::renumber(const TreeNode* parent) const
{
    // Const lookups end up here, so the cast is needed; only the cached row numbers and the stale
    // flag change.
    auto* p = const_cast<TreeNode*>(parent);
    for (std::size_t i = 0; i < p->children.size(); ++i)
        p->children[i]->row = int(i);
    p->rowsStale = false;
}

int TreeViewModel::rowOf(const TreeNode* node) const
{
    if (!node || !node->parent)
        return -1;
    // With children A, B, C, inserting X at 1 leaves B still saying 1; this pass makes them A 0, X
    // 1, B 2, C 3.
    if (node->parent->rowsStale)
        renumber(node->parent);
    return node->row;
}

QModelIndex TreeViewModel::indexOf(const TreeNode* node) const
{
    // Qt names the top level by an invalid index, so the root maps to one and can be passed as the
    // parent in row signals.
    if (!node || node == &m_root)
        return QModelIndex();
    return createIndex(rowOf(node), 0, const_cast<TreeNode*>(node));
}

TreeNode* TreeViewModel::nodeAt(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<TreeNode*>(index.internalPointer()) : nullptr;
}

// --- Batches ---

void TreeViewModel::flush()
{
    closeBatch();
}

// --- Structure ---

TreeNode* TreeViewModel::insert(TreeNode* parent, int position, TreeNode data)
{
    position = std::clamp(position, 0, int(parent->children.size()));
    auto owned = std::make_unique<TreeNode>(std::move(data));
    TreeNode* node = owned.get();
    node->parent = parent;
    // Links that came in with data are dropped, so the new node starts as a leaf and shares no
    // child with another parent.
    node->children.clear();
    node->rowsStale = false;
    node->handle = m_nodes.add(std::move(owned));
    bool batched = joinBatch();
    if (!batched)
        beginInsertRows(indexOf(parent), position, position);
    parent->children.insert(parent->children.begin() + position, node);
    // Appending keeps every row number right; anything else renumbers on
    // the next lookup, so a burst of inserts costs no per-insert walk.
    if (position == int(parent->children.size()) - 1 && !parent->rowsStale)
        node->row = position;
    else
        parent->rowsStale = true;
    if (!batched)
        endInsertRows();
    return node;
}

void TreeViewModel::detach(TreeNode* node)
{
    TreeNode* parent = node->parent;
    // Read before the erase: rowOf() also renumbers stale siblings, so the erase below hits this
    // node.
    int row = rowOf(node);
    bool batched = joinBatch();
    if (!batched)
        beginRemoveRows(indexOf(parent), row, row);
    parent->children.erase(parent->children.begin() + row);
    // The size is already reduced: taking row 2 of 3 leaves 2, so nothing shifted; taking row 0
    // leaves the later rows wrong.
    if (row != int(parent->children.size()))
        parent->rowsStale = true;
    if (!batched)
        endRemoveRows();
}

void TreeViewModel::freeSubtree(TreeNode* node, const std::function<void(TreeNode*)>& visit)
{
    // Children are taken in their order; each is freed before its parent.
    std::vector<TreeNode*> children = std::move(node->children);
    // A moved-from vector has no guaranteed content. Once cleared, visit sees a node without
    // children, not pointers to freed ones.
    node->children.clear();
    for (TreeNode* child : children)
        freeSubtree(child, visit);
    if (visit)
        visit(node);
    // Comes after visit, which may still need the handle; node dangles from here on.
    m_nodes.remove(node->handle);
}

void TreeViewModel::remove(TreeNode* node, const std::function<void(TreeNode*)>& visit)
{
    if (!node || node == &m_root)
        return;
    detach(node);
    freeSubtree(node, visit);
}

void TreeViewModel::removeChildren(TreeNode* node, const std::function<void(TreeNode*)>& visit)
{
    if (!node || node->children.empty())
        return;
    // Many children go in one batch; a few are reported row by row.
    if (node->children.size() > std::size_t(kRowByRowLimit)) {
        openBatch();
    } else if (!joinBatch()) {
        // The range is inclusive: five children are reported as rows 0 to 4. They are freed only
        // after endRemoveRows(), once the view has let go of them.
        beginRemoveRows(indexOf(node), 0, int(node->children.size()) - 1);
        std::vector<TreeNode*> children = std::move(node->children);
        node->children.clear();
        node->rowsStale = false;
        endRemoveRows();
        for (TreeNode* child : children)
            freeSubtree(child, visit);
        return;
    }
    // Reached only with a batch opened or joined above, so no row signals are sent.
    std::vector<TreeNode*> children = std::move(node->children);
    node->children.clear();
    node->rowsStale = false;
    for (TreeNode* child : children)
        freeSubtree(child, visit);
}

void TreeViewModel::sortChildren(TreeNode* node, bool recurse,
                                 const std::function<bool(const TreeNode*, const TreeNode*)>& less)
{
    if (!node)
        return;
    openBatch();
    // Items that compare equal keep their order; less must be a strict weak ordering.
    std::stable_sort(node->children.begin(), node->children.end(), less);
    node->rowsStale = true;
    if (recurse)
        for (TreeNode* child : node->children)
            sortChildren(child, true, less);
}

void TreeViewModel::itemChanged(TreeNode* node)
{
    // Within a batch the single change need not be reported, since the closing reset makes the
    // view read everything again.
    if (batchOpen() || !node || node == &m_root)
        return;
    QModelIndex at = indexOf(node);
    emit dataChanged(at, at);
}

void TreeViewModel::allItemsChanged()
{
    if (batchOpen() || m_root.children.empty())
        return;
    // The view repaints what it shows; a layout change makes it re-read
    // every visible item's data without losing expansion or selection.
    emit layoutAboutToBeChanged();
    // No node moves between the two signals, so persistent indexes stay right without being
    // updated.
    emit layoutChanged();
}

// --- QAbstractItemModel ---

QModelIndex TreeViewModel::index(int row, int column, const QModelIndex& parent) const
{
    const TreeNode* p = parent.isValid() ? nodeAt(parent) : &m_root;
    if (column != 0 || row < 0 || row >= int(p->children.size()))
        return QModelIndex();
    TreeNode* child = p->children[std::size_t(row)];
    return createIndex(row, 0, child);
}

QModelIndex TreeViewModel::parent(const QModelIndex& child) const
{
    const TreeNode* node = nodeAt(child);
    // Top-level items report no parent, which keeps the invisible root out of the view.
    if (!node || !node->parent || node->parent == &m_root)
        return QModelIndex();
    return indexOf(node->parent);
}

int TreeViewModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    const TreeNode* p = parent.isValid() ? nodeAt(parent) : &m_root;
    return int(p->children.size());
}

int TreeViewModel::columnCount(const QModelIndex&) const { return 1; }

// An item with cChildren 1 shows an expander before its children exist.
bool TreeViewModel::hasChildren(const QModelIndex& parent) const
{
    const TreeNode* p = parent.isValid() ? nodeAt(parent) : &m_root;
    if (!p->children.empty())
        return true;
    if (p == &m_root)
        return false;
    // A provider, when set, overrides the hint; without one, any hint other than 1 shows no
    // expander.
    return m_hasChildren ? m_hasChildren(p) : p->childrenHint == 1;
}

QVariant TreeViewModel::data(const QModelIndex& index, int role) const
{
    const TreeNode* node = nodeAt(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole: return visibleText(fromBytes(node->textCallback && m_text ? m_text(node) : node->text));
    // The editor gets the text without the visibleText() step, so display changes don't end up in
    // an edited label.
    case Qt::EditRole: return fromBytes(node->textCallback && m_text ? m_text(node) : node->text);
    case Qt::DecorationRole: return m_decoration ? m_decoration(node) : QVariant();
    default: return {};
    }
}

Qt::ItemFlags TreeViewModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_labelsEditable)
        f |= Qt::ItemIsEditable;
    return f;
}

}  // namespace win
