// The Qt item model of a tree-view control. Its nodes are the control's
// items: each lives on the heap behind a generation-checked HTREEITEM, so a
// handle to a deleted item is recognised as stale and never reaches an item
// that took its slot. The model is the only path by which the control
// changes the tree's structure, so the view hears about every change. A
// burst of changes in one event-loop turn (a refill of thousands of
// children) is reported as one model reset that stays open until flush().
#pragma once

#include "win/HandleTable.h"
#include "win/WinTypes.h"

#include "controls/BatchedModel.h"

#include <QAbstractItemModel>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace win {

// One tree item. The state bits are the truth for selection and expansion.
struct TreeNode {
    HTREEITEM handle = nullptr;
    TreeNode* parent = nullptr;         // null only for the invisible root
    std::vector<TreeNode*> children;    // owned by the model's handle table
    std::string text;
    bool textCallback = false;          // LPSTR_TEXTCALLBACK: the parent supplies the text
    int image = 0;
    int selectedImage = 0;
    int childrenHint = 0;               // cChildren: 0, 1 or I_CHILDRENCALLBACK
    UINT state = 0;
    LPARAM param = 0;
    int row = 0;                        // index in parent->children unless parent->rowsStale
    bool rowsStale = false;             // the children's row fields need renumbering
};

class TreeViewModel : public BatchedModel<QAbstractItemModel> {
public:
    explicit TreeViewModel(QObject* parent = nullptr);
    ~TreeViewModel() override;

    TreeNode* root() { return &m_root; }
    const TreeNode* root() const { return &m_root; }
    // The live item behind a handle; null for a stale or foreign handle.
    TreeNode* node(HTREEITEM handle) const;
    int count() const { return int(m_nodes.size()); }
    int rowOf(const TreeNode* node) const;
    QModelIndex indexOf(const TreeNode* node) const;
    TreeNode* nodeAt(const QModelIndex& index) const;

    // Inserts a new child of parent at position (clamped).
    TreeNode* insert(TreeNode* parent, int position, TreeNode data);
    // Takes node and its subtree out of the tree; visit is called for each
    // node of the subtree, children first, while it still resolves, and
    // then the node is freed.
    void remove(TreeNode* node, const std::function<void(TreeNode*)>& visit);
    // Removes every child of node, the same way.
    void removeChildren(TreeNode* node, const std::function<void(TreeNode*)>& visit);
    // Reorders node's children (and their descendants' with recurse).
    void sortChildren(TreeNode* node, bool recurse, const std::function<bool(const TreeNode*, const TreeNode*)>& less);

    // Reports that an item's text, image or child count changed.
    void itemChanged(TreeNode* node);
    // Every item's look changed (image list).
    void allItemsChanged();

    // Ends an open batch, so the view agrees with the tree.
    void flush() override;

    void setTextProvider(std::function<std::string(const TreeNode*)> provider) { m_text = std::move(provider); }
    void setChildrenProvider(std::function<bool(const TreeNode*)> provider) { m_hasChildren = std::move(provider); }
    void setDecorationProvider(std::function<QVariant(const TreeNode*)> provider) { m_decoration = std::move(provider); }
    void setLabelsEditable(bool editable) { m_labelsEditable = editable; }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void detach(TreeNode* node);
    void freeSubtree(TreeNode* node, const std::function<void(TreeNode*)>& visit);
    void renumber(const TreeNode* parent) const;

    TreeNode m_root;
    HandleTable<TreeNode, HTREEITEM> m_nodes;
    std::function<std::string(const TreeNode*)> m_text;
    std::function<bool(const TreeNode*)> m_hasChildren;
    std::function<QVariant(const TreeNode*)> m_decoration;
    bool m_labelsEditable = false;
};

}  // namespace win
