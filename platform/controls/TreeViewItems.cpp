// Items, expansion, geometry and looks of the tree-view control.
#include "controls/TreeView.h"

#include "controls/FlagGuard.h"
#include "controls/ItemViewLooks.h"
#include "controls/TreeViewState.h"
#include "win/GdiObjects.h"
#include "win/ImageList.h"
#include "win/Win32.h"

#include <QFontMetrics>
#include <QIcon>
#include <QPalette>
#include <QScrollBar>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace win {
namespace {

// Byte-wise comparison without regard to ASCII case, as TVI_SORT orders.
int compareNoCase(const std::string& a, const std::string& b)
{
    // The first differing byte decides, so "abc" against "ABD" gives 'c' - 'd' = -1. When one text
    // is the start of the other the shorter sorts first: "ab" comes before "ABC".
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The cast matters for bytes above 127: where char is signed they would reach tolower as
        // negative values, which it does not accept.
        int ca = std::tolower(static_cast<unsigned char>(a[i]));
        int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca - cb;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Copies text into a caller's buffer of size bytes, cut to fit.
void copyText(const std::string& text, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    // One byte is kept for the terminator: "branch" into a buffer of 5 copies 4 bytes and leaves
    // "bran".
    std::size_t n = std::min(text.size(), std::size_t(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// These values are positions or the root rather than handles of items, so insertItem must tell
// them apart before it resolves hInsertAfter.
bool isSentinel(HTREEITEM item)
{
    return item == TVI_ROOT || item == TVI_FIRST || item == TVI_LAST || item == TVI_SORT;
}

// A node counts as inside itself, so callers that mean strict descendants test for equality first,
// as expandNode does. A null node is inside nothing.
bool isInside(const TreeNode* node, const TreeNode* ancestor)
{
    for (; node; node = node->parent)
        if (node == ancestor)
            return true;
    return false;
}

}  // namespace

// --- Items ---

int TreeView::sortedPosition(const TreeNode* parent, const std::string& text) const
{
    // After the last sibling that does not sort after the new text.
    auto at = std::upper_bound(parent->children.begin(), parent->children.end(), text,
                               [](const std::string& t, const TreeNode* n) { return compareNoCase(t, n->text) < 0; });
    // Equal texts go after those already there, so items inserted with TVI_SORT under one name
    // keep their order of arrival. The binary search relies on the siblings being in compareNoCase
    // order already.
    return int(at - parent->children.begin());
}

// A null parent or TVI_ROOT means the top level, while a handle that no longer resolves makes the
// insertion fail with null. The new item is gathered in a local node first and reaches the model
// only when it is complete.
HTREEITEM TreeView::insertItem(const TVINSERTSTRUCT& insert)
{
    TreeNode* parent = (!insert.hParent || insert.hParent == TVI_ROOT) ? m->model->root() : resolve(insert.hParent);
    if (!parent)
        return nullptr;
    const TVITEM& item = insert.item;
    TreeNode data;
    if (item.mask & TVIF_TEXT) {
        if (item.pszText == LPSTR_TEXTCALLBACK)
            data.textCallback = true;
        else if (item.pszText)
            data.text = item.pszText;
    }
    if (item.mask & TVIF_IMAGE)
        data.image = item.iImage;
    if (item.mask & TVIF_SELECTEDIMAGE)
        data.selectedImage = item.iSelectedImage;
    if (item.mask & TVIF_CHILDREN)
        data.childrenHint = item.cChildren;
    if (item.mask & TVIF_PARAM)
        data.param = item.lParam;
    // With check boxes a new item starts unchecked.
    if (m->style & TVS_CHECKBOXES)
        data.state = INDEXTOSTATEIMAGEMASK(1);
    if (item.mask & TVIF_STATE) {
        // Selection and expansion come only through their own paths.
        UINT mask = item.stateMask & ~(TVIS_SELECTED | TVIS_EXPANDED | TVIS_EXPANDEDONCE);
        // Only the bits named in the mask are replaced. A check-box tree's starting 0x1000 (state
        // image 1) survives an insert that names just TVIS_BOLD, but a mask with
        // TVIS_STATEIMAGEMASK and image 2 turns it into 0x2000.
        data.state = (data.state & ~mask) | (item.state & mask);
    }

    // Last place is the default; it serves TVI_LAST, a null hInsertAfter and a sibling that does
    // not resolve under this parent.
    int position = int(parent->children.size());
    HTREEITEM after = insert.hInsertAfter;
    if (after == TVI_FIRST) {
        position = 0;
    } else if (after == TVI_SORT) {
        position = sortedPosition(parent, data.text);
    } else if (after && !isSentinel(after)) {
        // After a sibling; an item that is not a child of parent means last.
        TreeNode* sibling = resolve(after);
        if (sibling && sibling->parent == parent)
            position = m->model->rowOf(sibling) + 1;
    }
    TreeNode* node = m->model->insert(parent, position, std::move(data));
    // A parent that gets its first child may now show an expander.
    if (parent != m->model->root() && parent->children.size() == 1)
        m->model->itemChanged(parent);
    return node->handle;
}

// Called before the node is removed, while its siblings and parent can still be found. Nothing
// happens unless the caret is the node or lies below it.
void TreeView::moveSelectionAwayFrom(TreeNode* node)
{
    if (!m->caret || !isInside(m->caret, node))
        return;
    // The next sibling takes the selection, else the previous, else the parent.
    TreeNode* parent = node->parent;
    TreeNode* target = nullptr;
    if (parent) {
        // With three siblings, removing row 1 picks row 2 and removing row 2 picks row 1. An only
        // child hands over to its parent; an only top-level item leaves the target null, which
        // clears the selection.
        int row = m->model->rowOf(node);
        if (row + 1 < int(parent->children.size()))
            target = parent->children[std::size_t(row + 1)];
        else if (row > 0)
            target = parent->children[std::size_t(row - 1)];
        else if (parent != m->model->root())
            target = parent;
    }
    // Kept because the parent is told of the change and may delete the node meanwhile; the test
    // below resolves the handle before it touches the pointer.
    HTREEITEM handle = node->handle;
    bool moved = changeSelection(target, TVC_UNKNOWN);
    // A veto cannot keep a deleted item selected.
    if (alive() && (!moved || (m->caret && resolve(handle) && isInside(m->caret, node))))
        m->caret = nullptr;
}

// Selection and label edit are moved out of the subtree before the model removes it. Both steps
// can run the parent's code, so after each one the control must still be alive and the node is
// looked up again by handle.
void TreeView::deleteSubtree(TreeNode* node, bool moveSelection)
{
    HTREEITEM handle = node->handle;
    if (moveSelection) {
        moveSelectionAwayFrom(node);
        if (!alive() || !(node = resolve(handle)))
            return;
    }
    // An edit of a label inside the subtree is cancelled first.
    if (m->editing && isInside(m->editing, node)) {
        endEditLabelNow(true);
        if (!alive() || !(node = resolve(handle)))
            return;
    }
    // Read now, because the node is gone once the model has removed it and the parent's expander
    // may need a repaint afterwards.
    TreeNode* parent = node->parent;
    {
        // The flag covers the removal alone; the block ends before the selection is shown again.
        FlagGuard guard(m->syncing);
        // Runs for each node that goes. The tree's own references are dropped before
        // TVN_DELETEITEM is sent, so a parent that asks for the caret or the drop target from its
        // handler is not given the dying item.
        m->model->remove(node, [this](TreeNode* gone) {
            if (gone == m->caret)
                m->caret = nullptr;
            if (gone == m->dropTarget)
                m->dropTarget = nullptr;
            if (gone->handle == m->tipItem)
                setTipItem(nullptr);
            // The lParam goes along so that the parent can release what it attached to the item.
            NMTREEVIEW nm{};
            nm.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
            nm.itemOld.hItem = gone->handle;
            nm.itemOld.lParam = gone->param;
            notify(nm.hdr, TVN_DELETEITEM);
        });
    }
    if (!alive())
        return;
    // With its last child gone the item may have to lose its button.
    if (parent && parent != m->model->root() && parent->children.empty())
        m->model->itemChanged(parent);
    showSelection();
}

// Null and TVI_ROOT both mean the whole tree, and that answers TRUE even when the tree is already
// empty. A handle that does not resolve answers FALSE.
BOOL TreeView::deleteItem(HTREEITEM item)
{
    if (!item || item == TVI_ROOT) {
        if (m->caret)
            changeSelection(nullptr, TVC_UNKNOWN);
        if (!alive())
            return TRUE;
        // Set outright, since the parent may have refused the change above; the loop then has no
        // selection to move.
        m->caret = nullptr;
        // The children are read afresh on each turn because a TVN_DELETEITEM handler may change
        // the tree or destroy the control. Taking the last one first leaves the rows before it
        // where they are.
        while (alive() && !m->model->root()->children.empty())
            deleteSubtree(m->model->root()->children.back(), false);
        return TRUE;
    }
    TreeNode* node = resolve(item);
    if (!node)
        return FALSE;
    // While the window is being destroyed no other item is selected in place of the deleted one.
    deleteSubtree(node, !m->destroying);
    return TRUE;
}

// The short way out for a window that is going away: no selection change and no TVN_ENDLABELEDIT,
// just TVN_DELETEITEM for each item so the parent can free its data. Caret, drop target and edit
// are cleared up front, so the callback has only to notify.
void TreeView::deleteAllOnDestroy()
{
    m->destroying = true;
    m->caret = nullptr;
    m->dropTarget = nullptr;
    m->editor.forget();
    m->editing = nullptr;
    FlagGuard guard(m->syncing);
    m->model->removeChildren(m->model->root(), [this](TreeNode* gone) {
        NMTREEVIEW nm{};
        nm.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
        nm.itemOld.hItem = gone->handle;
        nm.itemOld.lParam = gone->param;
        notify(nm.hdr, TVN_DELETEITEM);
    });
}

// Fills only the fields named in the mask. FALSE means that the item was unknown at the start or
// vanished while the parent was being asked; some fields may have been written by then.
BOOL TreeView::getItem(TVITEM& item) const
{
    const TreeNode* node = resolve(item.hItem);
    if (!node)
        return FALSE;
    if (item.mask & TVIF_TEXT)
        copyText(node->textCallback ? callbackText(node) : node->text, item.pszText, item.cchTextMax);
    // Callback fields are the parent's answers; the parent may change the
    // tree while it is asked.
    HTREEITEM handle = node->handle;
    if (item.mask & TVIF_IMAGE)
        item.iImage = shownImage(node, false);
    if ((item.mask & TVIF_SELECTEDIMAGE) && (node = resolve(handle)))
        item.iSelectedImage = shownImage(node, true);
    if ((item.mask & TVIF_CHILDREN) && (node = resolve(handle)))
        item.cChildren = childCount(node);
    // The last lookup after the questions to the parent; param and state below are read from the
    // node directly.
    if (!(node = resolve(handle)))
        return FALSE;
    if (item.mask & TVIF_PARAM)
        item.lParam = node->param;
    // A stateMask of 0 is taken as all bits, so a caller that leaves it empty gets the whole
    // state.
    if (item.mask & TVIF_STATE)
        item.state = node->state & (item.stateMask ? item.stateMask : ~UINT(0));
    return TRUE;
}

// Fields outside the mask keep their values. Unlike insertItem, this accepts the expansion bits,
// and it asks the parent nothing before opening or closing the item.
BOOL TreeView::setItem(const TVITEM& item)
{
    TreeNode* node = resolve(item.hItem);
    if (!node)
        return FALSE;
    if (item.mask & TVIF_TEXT) {
        node->textCallback = item.pszText == LPSTR_TEXTCALLBACK;
        // Callback items store an empty string, because their text is asked for when needed; a
        // null pszText likewise leaves the label empty.
        node->text = node->textCallback || !item.pszText ? std::string() : std::string(item.pszText);
    }
    if (item.mask & TVIF_IMAGE)
        node->image = item.iImage;
    if (item.mask & TVIF_SELECTEDIMAGE)
        node->selectedImage = item.iSelectedImage;
    if (item.mask & TVIF_PARAM)
        node->param = item.lParam;
    if (item.mask & TVIF_CHILDREN)
        node->childrenHint = item.cChildren;
    if (item.mask & TVIF_STATE) {
        // The selection bit follows the caret only; TVIS_EXPANDED opens or
        // closes the item without notifications, as on the classic control.
        UINT mask = item.stateMask & ~TVIS_SELECTED;
        UINT old = node->state;
        node->state = (old & ~mask) | (item.state & mask);
        // The exclusive or leaves only bits that changed, so setting TVIS_EXPANDED on an item that
        // is already open does not touch the view.
        if ((old ^ node->state) & TVIS_EXPANDED)
            showExpanded(node, (node->state & TVIS_EXPANDED) != 0);
    }
    m->model->itemChanged(node);
    return TRUE;
}

// An unknown item reads as 0, which cannot be told from an item with none of the asked bits set.
UINT TreeView::itemState(HTREEITEM item, UINT mask) const
{
    const TreeNode* node = resolve(item);
    return node ? node->state & mask : 0;
}

int TreeView::count() const { return m->model->count(); }

// Shown means that every ancestor is open; the item's own expansion does not count, and it may
// still be scrolled out of sight.
bool TreeView::isShown(const TreeNode* node) const
{
    for (const TreeNode* p = node->parent; p && p != m->model->root(); p = p->parent)
        if (!(p->state & TVIS_EXPANDED))
            return false;
    return true;
}

// The first switch answers the codes that need no starting item, the second those that walk from
// one. Null stands both for an unknown item and for the end of the walk.
HTREEITEM TreeView::nextItem(HTREEITEM item, UINT code) const
{
    const TreeNode* root = m->model->root();
    auto handleOf = [](const TreeNode* n) { return n ? n->handle : nullptr; };
    auto sibling = [this](const TreeNode* n, int step) -> const TreeNode* {
        const TreeNode* parent = n->parent;
        int row = m->model->rowOf(n) + step;
        return row >= 0 && row < int(parent->children.size()) ? parent->children[std::size_t(row)] : nullptr;
    };
    // Follows the last child down through open items to the lowest row of the branch; a closed or
    // childless item is its own last row.
    auto lastShown = [](const TreeNode* n) {
        while ((n->state & TVIS_EXPANDED) && !n->children.empty())
            n = n->children.back();
        return n;
    };
    switch (code) {
    case TVGN_ROOT: return root->children.empty() ? nullptr : root->children.front()->handle;
    case TVGN_CARET: return handleOf(m->caret);
    case TVGN_DROPHILITE: return handleOf(m->dropTarget);
    case TVGN_LASTVISIBLE: return root->children.empty() ? nullptr : lastShown(root->children.back())->handle;
    case TVGN_FIRSTVISIBLE: {
        if (!m->view)
            return nullptr;
        m->model->flush();
        // A point just inside the top left corner finds the first row; with no row there nodeAt
        // gives null and so does the answer.
        return handleOf(m->model->nodeAt(m->view->indexAt(QPoint(1, 1))));
    }
    default: break;
    }
    // TVGN_CHILD without an item, or with TVI_ROOT, starts at the hidden root and so yields the
    // first top-level item.
    const TreeNode* node = (code == TVGN_CHILD && (!item || item == TVI_ROOT)) ? root : resolve(item);
    if (!node)
        return nullptr;
    switch (code) {
    case TVGN_NEXT: return handleOf(sibling(node, 1));
    case TVGN_PREVIOUS: return handleOf(sibling(node, -1));
    case TVGN_PARENT: return node->parent == root ? nullptr : handleOf(node->parent);
    case TVGN_CHILD: return node->children.empty() ? nullptr : node->children.front()->handle;
    case TVGN_NEXTVISIBLE: {
        if (!isShown(node))
            return nullptr;
        if ((node->state & TVIS_EXPANDED) && !node->children.empty())
            return node->children.front()->handle;
        // Climbs until some level has a next sibling. With A open over A1 and A2, followed by B,
        // the walk from A2 finds no sibling, goes up to A and answers B; from B it reaches the
        // root and ends.
        for (const TreeNode* n = node; n && n != root; n = n->parent)
            if (const TreeNode* next = sibling(n, 1))
                return next->handle;
        return nullptr;
    }
    case TVGN_PREVIOUSVISIBLE: {
        if (!isShown(node))
            return nullptr;
        // The reverse of the walk above: from B it takes A and goes down to A2, and from A1, which
        // has no previous sibling, it goes up to A.
        if (const TreeNode* previous = sibling(node, -1))
            return lastShown(previous)->handle;
        return node->parent == root ? nullptr : node->parent->handle;
    }
    default: return nullptr;
    }
}

// An empty tree answers FALSE, but an existing item without children answers TRUE. Callback texts
// are fetched during the comparisons, so the parent may be asked for the same item several times.
BOOL TreeView::sortChildren(HTREEITEM parent, bool recurse)
{
    TreeNode* node = (!parent || parent == TVI_ROOT) ? m->model->root() : resolve(parent);
    if (!node || (node == m->model->root() && node->children.empty()))
        return FALSE;
    m->model->sortChildren(node, recurse, [this](const TreeNode* a, const TreeNode* b) {
        return compareNoCase(a->textCallback ? callbackText(a) : a->text,
                             b->textCallback ? callbackText(b) : b->text) < 0;
    });
    return TRUE;
}

// The parent's function sees the two lParam values and the caller's lParam, not the texts. A
// missing function answers FALSE and leaves the order alone.
BOOL TreeView::sortChildrenCB(const TVSORTCB& sort, bool recurse)
{
    TreeNode* node = (!sort.hParent || sort.hParent == TVI_ROOT) ? m->model->root() : resolve(sort.hParent);
    if (!node || !sort.lpfnCompare)
        return FALSE;
    PFNTVCOMPARE compare = sort.lpfnCompare;
    LPARAM data = sort.lParam;
    m->model->sortChildren(node, recurse, [compare, data](const TreeNode* a, const TreeNode* b) {
        // Only a negative result puts a first; zero must count as not less, since the sort needs a
        // strict order.
        return compare(a->param, b->param, data) < 0;
    });
    return TRUE;
}

// --- Expansion and selection ---

BOOL TreeView::expand(HTREEITEM item, UINT action)
{
    // The entry for requests from outside, in front of expandNode. It adds the quiet reopening,
    // while clicks and keys call expandNode directly and so notify the parent each time they open
    // an item.
    TreeNode* node = resolve(item);
    if (!node)
        return FALSE;
    // An item that was opened before opens again without asking the parent.
    UINT op = action & TVE_ACTIONMASK;
    // Settled first, so that a toggle of a closed item that was open before also takes the quiet
    // path.
    if (op == TVE_TOGGLE)
        op = (node->state & TVIS_EXPANDED) ? TVE_COLLAPSE : TVE_EXPAND;
    if (op == TVE_EXPAND && (node->state & TVIS_EXPANDEDONCE) && !(node->state & TVIS_EXPANDED)) {
        // Marked as opened once but now empty: there is nothing to show, and the parent is not
        // asked to fill it again.
        if (node->children.empty())
            return FALSE;
        std::optional<int> top = rowTop(node);
        node->state |= TVIS_EXPANDED;
        showExpanded(node, true);
        keepInPlace(node, top);
        return TRUE;
    }
    // Flags outside the action bits, such as TVE_COLLAPSERESET, are passed on with the settled
    // action.
    return expandNode(node, (action & ~TVE_ACTIONMASK) | op);
}

// Opens or closes with the full exchange: TVN_ITEMEXPANDING may refuse with a nonzero answer,
// TVN_ITEMEXPANDED reports the result. Opening an open item succeeds silently; closing a closed
// one fails unless a reset is asked for. After a notification the node must be resolved again
// before use.
bool TreeView::expandNode(TreeNode* node, UINT action)
{
    UINT op = action & TVE_ACTIONMASK;
    bool expanded = (node->state & TVIS_EXPANDED) != 0;
    if (op == TVE_TOGGLE)
        op = expanded ? TVE_COLLAPSE : TVE_EXPAND;
    HTREEITEM handle = node->handle;
    if (op == TVE_EXPAND) {
        if (expanded)
            return true;
        if (!nodeHasChildren(node))
            return false;
        // Measured before the parent is asked, since it may insert or remove rows in its handler
        // and so shift this one.
        std::optional<int> top = rowTop(node);
        // The parent may insert the children now, or refuse.
        if (notifyTree(TVN_ITEMEXPANDING, TVE_EXPAND, nullptr, node) || !alive() || !(node = resolve(handle)))
            return false;
        // TVN_ITEMEXPANDED sees the item open but not yet marked as opened
        // once, as on the classic control.
        node->state |= TVIS_EXPANDED;
        m->model->itemChanged(node);
        showExpanded(node, true);
        keepInPlace(node, top);
        notifyTree(TVN_ITEMEXPANDED, TVE_EXPAND, nullptr, node);
        // The handler may have deleted the item or closed it again; then it is not marked, and the
        // next opening asks the parent once more.
        if (alive() && (node = resolve(handle)) && (node->state & TVIS_EXPANDED))
            node->state |= TVIS_EXPANDEDONCE;
        return true;
    }
    if (op != TVE_COLLAPSE)
        return false;
    // A reset goes ahead on a closed item too, so that its children can be thrown away without
    // opening it.
    bool reset = (action & TVE_COLLAPSERESET) != 0;
    if (!expanded && !reset)
        return false;
    if (notifyTree(TVN_ITEMEXPANDING, TVE_COLLAPSE, nullptr, node) || !alive() || !(node = resolve(handle)))
        return false;
    // A selection inside the closed part moves up to the item itself.
    if (m->caret && m->caret != node && isInside(m->caret, node)) {
        changeSelection(node, TVC_UNKNOWN);
        if (!alive() || !(node = resolve(handle)))
            return false;
    }
    node->state &= ~TVIS_EXPANDED;
    showExpanded(node, false);
    // Without the mark and the children the next opening goes through TVN_ITEMEXPANDING again,
    // where the parent can fill the item anew. The selection may still be inside if the parent
    // refused the move above, so deleteSubtree is told to take care of it.
    if (reset) {
        node->state &= ~TVIS_EXPANDEDONCE;
        while (alive() && (node = resolve(handle)) && !node->children.empty())
            deleteSubtree(node->children.back(), true);
        if (!alive() || !(node = resolve(handle)))
            return false;
    }
    m->model->itemChanged(node);
    notifyTree(TVN_ITEMEXPANDED, TVE_COLLAPSE, nullptr, node);
    return true;
}

// Null or TVI_ROOT clears the selection or the drop target, whereas a handle that does not resolve
// is refused and changes nothing.
BOOL TreeView::selectItem(UINT code, HTREEITEM item)
{
    TreeNode* node = (item && item != TVI_ROOT) ? resolve(item) : nullptr;
    if (item && item != TVI_ROOT && !node)
        return FALSE;
    const bool noSingleExpand = (code & TVSI_NOSINGLEEXPAND) != 0;
    // The flag shares the word with the code and has to be removed, or no case below would match.
    code &= ~TVSI_NOSINGLEEXPAND;
    // Taken before the selection changes, because singleExpand needs to know which branch is being
    // left.
    HTREEITEM old = m->caret ? m->caret->handle : nullptr;
    switch (code) {
    case TVGN_CARET:
        if (!changeSelection(node, TVC_UNKNOWN))
            return FALSE;
        if (node && alive() && !noSingleExpand && old != item)
            singleExpand(old, node, false);
        // Looked up again because the notifications of the selection and of the expansion may have
        // deleted the item.
        if (node && alive() && resolve(item))
            ensureVisible(item);
        return TRUE;
    case TVGN_DROPHILITE: setDropTarget(node); return TRUE;
    case TVGN_FIRSTVISIBLE:
        // Closed ancestors are opened first, as a hidden item has no row to scroll to. If the
        // parent refuses one of them the call fails.
        if (!node || !ensureVisible(item) || !m->view)
            return FALSE;
        m->view->scrollTo(m->model->indexOf(node), QAbstractItemView::PositionAtTop);
        return TRUE;
    default: return FALSE;
    }
}

// The top is in viewport coordinates and is negative for a row scrolled off above. No value means
// there is no row to hold in place, and keepInPlace then does nothing.
std::optional<int> TreeView::rowTop(const TreeNode* node) const
{
    if (!m->view || !isShown(node))
        return std::nullopt;
    m->model->flush();
    QRect row = m->view->visualRect(m->model->indexOf(node));
    if (!row.isValid())
        return std::nullopt;
    return row.top();
}

// Used as a pair with rowTop: measure, change the tree, then call this with the old top. The item
// stays where it was, and as many of its children as possible are brought into view.
void TreeView::keepInPlace(const TreeNode* node, std::optional<int> top)
{
    if (!m->view || !top)
        return;
    m->model->flush();
    QScrollBar* bar = m->view->verticalScrollBar();
    QRect row = m->view->visualRect(m->model->indexOf(node));
    if (!row.isValid())
        return;
    // Scrolls by the distance the row moved: one that stood at 40 and now stands at 100 adds 60 to
    // the bar and returns to 40.
    bar->setValue(bar->value() + row.top() - *top);
    row = m->view->visualRect(m->model->indexOf(node));
    if (node->children.empty())
        return;
    QRect last = m->view->visualRect(m->model->indexOf(node->children.back()));
    // QRect's bottom is the last pixel inside, hence the 1. In a viewport 200 high, a last child
    // ending at pixel 259 overflows by 60.
    int overflow = last.bottom() + 1 - m->view->viewport()->height();
    // Never scrolls further than the row's own top, so the opened item stays in sight: an overflow
    // of 60 with the row at 40 moves 40. A row already above the edge gives 0 instead of a
    // backward scroll.
    if (overflow > 0)
        bar->setValue(bar->value() + std::min(overflow, std::max(0, row.top())));
}

// Opens every closed ancestor (asking the parent for each, top down) and
// scrolls the item into view.
BOOL TreeView::ensureVisible(HTREEITEM item)
{
    TreeNode* node = resolve(item);
    if (!node)
        return FALSE;
    // Handles are collected instead of pointers because each expandNode below runs the parent's
    // code, which may delete any of them.
    std::vector<HTREEITEM> ancestors;
    for (TreeNode* p = node->parent; p && p != m->model->root(); p = p->parent)
        ancestors.push_back(p->handle);
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
        TreeNode* ancestor = resolve(*it);
        if (!ancestor || !alive())
            return FALSE;
        // A refusal ends the call with FALSE; the ancestors opened before it stay open.
        if (!(ancestor->state & TVIS_EXPANDED) && !expandNode(ancestor, TVE_EXPAND))
            return FALSE;
    }
    if (!alive() || !(node = resolve(item)))
        return FALSE;
    if (m->view) {
        m->model->flush();
        m->view->scrollTo(m->model->indexOf(node));
    }
    return TRUE;
}

// --- Geometry ---

BOOL TreeView::itemRect(HTREEITEM item, bool textOnly, RECT& rect) const
{
    const TreeNode* node = resolve(item);
    if (!node || !m->view || !isShown(node))
        return FALSE;
    m->model->flush();
    QRect r = m->view->visualRect(m->model->indexOf(node));
    if (r.isEmpty())
        return FALSE;
    // visualRect counts from the viewport, the caller from the window, so the viewport's position
    // is added here; hitTest subtracts it for the way back.
    QPoint origin = m->view->viewport()->pos();
    r.translate(origin);
    if (textOnly) {
        // The label begins 4 pixels after the pictures: a row starting at 38 with 16-pixel icons
        // has its label at 58. The same 4, and the 6 added to the text width, appear in hitTest,
        // and the two must agree for clicks to land on the label.
        QSize icon = decorationSize();
        int shift = icon.width() > 0 ? icon.width() + 4 : 0;
        r.setLeft(std::min(r.right(), r.left() + shift));
        int textWidth = QFontMetrics(m->view->font()).horizontalAdvance(
                            m->model->data(m->model->indexOf(node), Qt::DisplayRole).toString()) + 6;
        r.setWidth(std::min(r.width(), textWidth));
    } else {
        r.setLeft(0);
        r.setRight(origin.x() + m->view->viewport()->width() - 1);
    }
    // RECT's right and bottom lie one past the last pixel while QRect's are inclusive, so they are
    // built from width and height.
    rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return TRUE;
}

// Fills both the item and the flags. Outside the viewport the flags combine, so a point beyond the
// top left corner gets TVHT_ABOVE and TVHT_TOLEFT, and no item is looked for.
HTREEITEM TreeView::hitTest(TVHITTESTINFO& info) const
{
    info.hItem = nullptr;
    info.flags = 0;
    if (!m->view)
        return nullptr;
    m->model->flush();
    QWidget* viewport = m->view->viewport();
    QPoint p = QPoint(info.pt.x, info.pt.y) - viewport->pos();
    if (p.y() < 0)
        info.flags |= TVHT_ABOVE;
    if (p.y() >= viewport->height())
        info.flags |= TVHT_BELOW;
    if (p.x() < 0)
        info.flags |= TVHT_TOLEFT;
    if (p.x() >= viewport->width())
        info.flags |= TVHT_TORIGHT;
    if (info.flags)
        return nullptr;
    QModelIndex at = m->view->indexAt(p);
    TreeNode* node = m->model->nodeAt(at);
    if (!node) {
        info.flags = TVHT_NOWHERE;
        return nullptr;
    }
    // The row's rectangle begins after the indentation, so what lies left of it is branch area.
    // The tests below go from left to right, each relying on the ones before it having failed.
    QRect r = m->view->visualRect(at);
    int indentation = m->view->indentation();
    QSize icon = decorationSize();
    int stateWidth = stateImageWidth();
    int textWidth = QFontMetrics(m->view->font()).horizontalAdvance(at.data(Qt::DisplayRole).toString()) + 6;
    if (p.x() < r.left()) {
        // Only the innermost level holds the button: with the row at 38 and an indentation of 19,
        // x from 19 to 37 is the button column and anything less is indent. An item without
        // children has no button there.
        bool buttonColumn = p.x() >= r.left() - indentation;
        info.flags = buttonColumn && nodeHasChildren(node) ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
    } else if (stateWidth > 0 && p.x() < r.left() + stateWidth) {
        // The state column is reserved for all items once there is a state list; over an item
        // without a state image it counts as part of the icon, so it cannot toggle a check box.
        info.flags = (node->state & TVIS_STATEIMAGEMASK) ? TVHT_ONITEMSTATEICON : TVHT_ONITEMICON;
    } else if (icon.width() > 0 && p.x() < r.left() + icon.width() + 4) {
        info.flags = TVHT_ONITEMICON;
    } else if (p.x() < r.left() + (icon.width() > 0 ? icon.width() + 4 : 0) + textWidth) {
        info.flags = TVHT_ONITEMLABEL;
    } else {
        info.flags = TVHT_ONITEMRIGHT;
    }
    info.hItem = node->handle;
    return node->handle;
}

int TreeView::visibleCount() const
{
    int height = itemHeight();
    if (!m->view || height <= 0)
        return 0;
    // Whole rows only: a viewport 205 high with rows of 20 holds 10.
    return m->view->viewport()->height() / height;
}

int TreeView::indent() const { return m->view ? m->view->indentation() : 0; }

void TreeView::setIndent(int pixels)
{
    if (m->view)
        m->view->setIndentation(std::max(0, pixels));
}

// A height of -1 (or less than 1) goes back to the font's; an odd one
// rounds down to even unless TVS_NONEVENHEIGHT. Answers the old height.
int TreeView::setItemHeight(int height)
{
    const int previous = itemHeight();
    if (height < 1) {
        m->itemHeight = -1;
    } else {
        // 21 becomes 20. A height of 1 is left alone, as rounding it down would give 0, which
        // itemHeight does not treat as a set height.
        if ((height & 1) && height > 1 && !(GetWindowLong(m->hwnd, GWL_STYLE) & TVS_NONEVENHEIGHT))
            --height;
        m->itemHeight = height;
    }
    applyRowHeight();
    return previous;
}

// A height set by the caller wins; otherwise the first row's size hint is taken, and with no row
// to measure the font's height plus 2. Without a view or a set height the answer is 0, which
// visibleCount checks before dividing.
int TreeView::itemHeight() const
{
    if (m->itemHeight > 0)
        return m->itemHeight;
    if (!m->view)
        return 0;
    m->model->flush();
    QModelIndex first = m->model->index(0, 0);
    int row = first.isValid() ? m->view->sizeHintForIndex(first).height() : 0;
    return row > 0 ? row : QFontMetrics(m->view->font()).height() + 2;
}

// --- Looks ---

COLORREF TreeView::setBkColor(COLORREF color)
{
    // Callers know the default colour as -1, the tree keeps it as CLR_DEFAULT; both directions are
    // translated here, and likewise for the text colour.
    COLORREF previous = m->bkColor == CLR_DEFAULT ? COLORREF(-1) : m->bkColor;
    m->bkColor = color == COLORREF(-1) ? CLR_DEFAULT : color;
    applyColors();
    return previous;
}

COLORREF TreeView::bkColor() const { return m->bkColor == CLR_DEFAULT ? COLORREF(-1) : m->bkColor; }

COLORREF TreeView::setTextColor(COLORREF color)
{
    COLORREF previous = m->textColor == CLR_DEFAULT ? COLORREF(-1) : m->textColor;
    m->textColor = color == COLORREF(-1) ? CLR_DEFAULT : color;
    applyColors();
    return previous;
}

COLORREF TreeView::textColor() const { return m->textColor == CLR_DEFAULT ? COLORREF(-1) : m->textColor; }

// Without TVS_SHOWSELALWAYS the selection is not drawn while the tree has
// no focus, as on the classic control.
void TreeView::applyColors()
{
    if (!m->view)
        return;
    QPalette palette = viewPalette(m->view, m->bkColor, m->textColor);
    if (!(m->style & TVS_SHOWSELALWAYS)) {
        // An unfocused selection takes the plain base and text colours and so looks like any other
        // row. customDrawItem puts the active colours back for the drop target alone.
        palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Base));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Active, QPalette::Text));
    }
    m->view->setPalette(palette);
}

void TreeView::setFont(HFONT font, BOOL redraw)
{
    // Kept even without a view, since font() answers with it and the label editor is created with
    // it.
    m->font = font;
    if (!m->view)
        return;
    setViewFont(m->view, font, redraw);
}

HFONT TreeView::font() const { return m->font; }

void TreeView::styleChanged(const STYLESTRUCT& styles) { applyStyle(styles.styleNew); }

// Root decoration (lines and buttons beside top-level items) only with
// TVS_LINESATROOT; TVS_HASLINES and TVS_HASBUTTONS switch the dotted lines
// and the buttons on their own.
void TreeView::applyStyle(DWORD style)
{
    // Applies the whole style each time, whichever bits changed. makeCheckBoxes returns at once
    // when its list exists, so repeated calls do not reset the boxes; clearing TVS_CHECKBOXES
    // leaves the list and the items' state images in place.
    m->style = style;
    if (style & TVS_CHECKBOXES)
        makeCheckBoxes();
    bool editable = (style & TVS_EDITLABELS) != 0;
    m->model->setLabelsEditable(editable);
    if (!m->view)
        return;
    // TVS_LINESATROOT has no effect alone: without lines or buttons there is nothing to draw
    // beside the top-level items.
    m->view->setRootIsDecorated((style & TVS_LINESATROOT) && (style & (TVS_HASBUTTONS | TVS_HASLINES)));
    applyBranchParts();
    m->view->setEditTriggers(editable ? QAbstractItemView::SelectedClicked : QAbstractItemView::NoEditTriggers);
    // TVS_SHOWSELALWAYS may have changed, and it decides the colours of the unfocused selection.
    applyColors();
}

}  // namespace win
