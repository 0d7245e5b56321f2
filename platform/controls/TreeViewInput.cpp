// Mouse and keys of the tree-view control: they reach the procedure before
// the Qt view acts on them. The right button is tracked as on the classic
// control: the press captures the mouse and drop-highlights the item under
// it; the release sends NM_RCLICK (and WM_CONTEXTMENU when the parent
// answers 0), a drag beyond the drag distance TVN_BEGINRDRAG instead. A
// left drag from an item sends TVN_BEGINDRAG and never moves the selection.
#include "controls/TreeView.h"

#include "controls/TreeViewState.h"
#include "win/Win32.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace win {
namespace {

bool beyondDragDistance(POINT from, POINT to)
{
    return std::abs(to.x - from.x) > GetSystemMetrics(SM_CXDRAG) || std::abs(to.y - from.y) > GetSystemMetrics(SM_CYDRAG);
}

bool isWithin(const TreeNode* node, const TreeNode* ancestor)
{
    for (; node; node = node->parent)
        if (node == ancestor)
            return true;
    return false;
}

}  // namespace

LRESULT TreeView::mouseMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND hwnd = m->hwnd;
    TVHITTESTINFO hit{};
    hit.pt = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    HTREEITEM item = hitTest(hit);
    m->inputAction = TVC_BYMOUSE;
    if (message != WM_MOUSEMOVE && message != WM_MOUSELEAVE && message != WM_CAPTURECHANGED)
        relayToTooltip(message, wParam, lParam);
    if (!alive())
        return 0;
    NMHDR nm{};
    switch (message) {
    case WM_LBUTTONDOWN: {
        m->checkPress = nullptr;
        m->leftItem = nullptr;
        // A press on a check box takes the focus and leaves the selection.
        if (item && (hit.flags & TVHT_ONITEMSTATEICON) && (m->style & TVS_CHECKBOXES)) {
            m->checkPress = item;
            if (GetFocus() != hwnd)
                SetFocus(hwnd);
            return 0;
        }
        if (item && (hit.flags & TVHT_ONITEMBUTTON)) {
            // The press never reaches the view, so take the focus here.
            if (GetFocus() != hwnd)
                SetFocus(hwnd);
            if (alive())
                if (TreeNode* node = resolve(item))
                    expandNode(node, TVE_TOGGLE);
            return 0;
        }
        // The view selects on the press or the release; a single-expand
        // tree then opens the item and closes the branch left behind.
        m->clickFrom = m->caret ? m->caret->handle : nullptr;
        m->clickItem = (hit.flags & TVHT_ONITEM) ? item : nullptr;
        m->leftItem = m->clickItem;
        m->leftPress = hit.pt;
        m->leftDragged = false;
        m->clickControl = (wParam & MK_CONTROL) != 0;
        LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
        if (alive())
            clickSelected();
        return result;
    }
    case WM_RBUTTONDOWN: beginRightTrack(item, hit.pt); return 0;
    case WM_RBUTTONUP: endRightTrack(true); return 0;
    case WM_MOUSEMOVE:
        if (m->rightTracking) {
            rightTrackMoved(hit.pt);
            return 0;
        }
        relayToTooltip(message, wParam, lParam);
        if (!alive())
            return 0;
        // With the left button down the view does not drag the selection
        // along; from an item, far enough, it is the parent's drag.
        if (wParam & MK_LBUTTON) {
            if (m->leftItem)
                leftDragMoved(hit.pt);
            return 0;
        }
        m->leftItem = nullptr;
        break;
    case WM_MOUSELEAVE: relayToTooltip(message, wParam, lParam); return 0;
    case WM_CAPTURECHANGED:
        if (m->rightTracking && reinterpret_cast<HWND>(lParam) != hwnd)
            endRightTrack(false);
        return 0;
    case WM_LBUTTONUP: {
        // The check box turns once the parent has heard the click, unless
        // it answered nonzero.
        HTREEITEM checked = std::exchange(m->checkPress, nullptr);
        m->leftItem = nullptr;
        // A drag is no click.
        if (std::exchange(m->leftDragged, false)) {
            m->clickItem = nullptr;
            return DefWindowProc(hwnd, message, wParam, lParam);
        }
        bool handled = notify(nm, NM_CLICK) != 0;
        if (!alive())
            return 0;
        if (checked) {
            if (!handled && checked == item && (hit.flags & TVHT_ONITEMSTATEICON))
                toggleCheckBox(resolve(checked));
            return 0;
        }
        LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
        if (alive())
            clickSelected();
        return result;
    }
    case WM_LBUTTONDBLCLK:
        if (notify(nm, NM_DBLCLK) || !alive())
            return 0;
        if (item && (hit.flags & TVHT_ONITEM))
            if (TreeNode* node = resolve(item))
                expandNode(node, TVE_TOGGLE);
        if (!alive())
            return 0;
        break;
    default: break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// --- The right button ---

void TreeView::beginRightTrack(HTREEITEM item, POINT point)
{
    // A right click while a label is edited only ends the edit.
    if (m->editor.window()) {
        SetFocus(m->hwnd);
        return;
    }
    m->rightTracking = true;
    m->rightPress = point;
    m->rightItem = item;
    m->dropBeforeTrack = m->dropTarget ? m->dropTarget->handle : nullptr;
    SetCapture(m->hwnd);
    if (TreeNode* node = resolve(item))
        setDropTarget(node);
}

// Ends the track; clicked says the button went up (not the capture lost).
void TreeView::endRightTrack(bool clicked)
{
    if (!m->rightTracking)
        return;
    m->rightTracking = false;
    if (GetCapture() == m->hwnd)
        ReleaseCapture();
    if (clicked && alive()) {
        if (GetFocus() != m->hwnd)
            SetFocus(m->hwnd);
        // The clicked item stays the drop target while the parent is told,
        // so TVGN_DROPHILITE names it and it shows under a context menu.
        NMHDR nm{};
        if (alive() && !notify(nm, NM_RCLICK) && alive())
            SendMessage(m->hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m->hwnd), LPARAM(GetMessagePos()));
    }
    if (alive())
        setDropTarget(resolve(m->dropBeforeTrack));
}

void TreeView::rightTrackMoved(POINT point)
{
    if (!beyondDragDistance(m->rightPress, point))
        return;
    HTREEITEM item = m->rightItem;
    POINT press = m->rightPress;
    endRightTrack(false);
    if (alive())
        beginDrag(TVN_BEGINRDRAG, item, press);
}

void TreeView::leftDragMoved(POINT point)
{
    if (m->leftDragged || !beyondDragDistance(m->leftPress, point))
        return;
    m->leftDragged = true;
    beginDrag(TVN_BEGINDRAG, m->leftItem, m->leftPress);
}

// TVN_BEGINDRAG / TVN_BEGINRDRAG with the item and where the press was;
// the parent runs the drag from there. None with TVS_DISABLEDRAGDROP.
void TreeView::beginDrag(UINT code, HTREEITEM item, POINT press)
{
    TreeNode* node = resolve(item);
    if (!node || (m->style & TVS_DISABLEDRAGDROP))
        return;
    NMTREEVIEW nm{};
    nm.itemNew.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    nm.itemNew.hItem = node->handle;
    nm.itemNew.state = node->state;
    nm.itemNew.lParam = node->param;
    nm.ptDrag = press;
    notify(nm.hdr, code);
}

// --- Single expand ---

// Once the view has selected the clicked item, a single-expand tree opens it.
void TreeView::clickSelected()
{
    HTREEITEM item = m->clickItem;
    if (!item || !m->caret || m->caret->handle != item)
        return;
    m->clickItem = nullptr;
    singleExpand(m->clickFrom, m->caret, m->clickControl);
}

// TVS_SINGLEEXPAND: the item the mouse selected opens and the branch of
// the item it left closes, up to where the two meet, unless the parent
// answers TVN_SINGLEEXPAND with TVNRET_SKIPNEW / TVNRET_SKIPOLD or Ctrl is
// held. A click on the selected item only opens it.
void TreeView::singleExpand(HTREEITEM oldItem, TreeNode* node, bool keepOld)
{
    if (!(m->style & TVS_SINGLEEXPAND) || m->editor.window())
        return;
    TreeNode* old = resolve(oldItem);
    if (old == node && (node->state & TVIS_EXPANDED))
        return;
    HTREEITEM handle = node->handle;
    LRESULT answer = notifyTree(TVN_SINGLEEXPAND, TVC_UNKNOWN, old, node);
    if (!alive())
        return;
    old = resolve(oldItem);
    if (old && old != node && !keepOld && !(answer & TVNRET_SKIPOLD)) {
        std::vector<HTREEITEM> branch;
        for (TreeNode* n = old; n && n != m->model->root(); n = n->parent)
            branch.push_back(n->handle);
        for (HTREEITEM h : branch) {
            TreeNode* n = resolve(h);
            TreeNode* now = resolve(handle);
            if (!n || !now)
                break;
            if (isWithin(now, n))
                break;
            if (n->state & TVIS_EXPANDED)
                expandNode(n, TVE_COLLAPSE);
            if (!alive())
                return;
        }
    }
    if (!(answer & TVNRET_SKIPNEW))
        if (TreeNode* now = resolve(handle))
            if (!(now->state & TVIS_EXPANDED))
                expandNode(now, TVE_EXPAND);
}

// --- Keys ---

// Right and '+' open the selected item (or step into it when open), Left
// and '-' close it (or step to its parent); other keys are the view's.
LRESULT TreeView::keyDown(WPARAM key, LPARAM lParam)
{
    HWND hwnd = m->hwnd;
    NMTVKEYDOWN nm{};
    nm.wVKey = WORD(key);
    notify(nm.hdr, TVN_KEYDOWN);
    if (!alive())
        return 0;
    m->inputAction = TVC_BYKEYBOARD;
    TreeNode* caret = m->caret;
    switch (key) {
    case VK_RIGHT:
    case VK_ADD:
        if (!caret)
            return 0;
        if (!(caret->state & TVIS_EXPANDED))
            expandNode(caret, TVE_EXPAND);
        else if (key == VK_RIGHT && !caret->children.empty())
            selectByKey(caret->children.front());
        return 0;
    case VK_LEFT:
    case VK_SUBTRACT:
        if (!caret)
            return 0;
        if (caret->state & TVIS_EXPANDED)
            expandNode(caret, TVE_COLLAPSE);
        else if (key == VK_LEFT && caret->parent != m->model->root())
            selectByKey(caret->parent);
        return 0;
    case VK_F2:
        if ((m->style & TVS_EDITLABELS) && caret)
            editLabel(caret->handle);
        return 0;
    case VK_SPACE:
        if (!(m->style & TVS_CHECKBOXES))
            return DefWindowProc(hwnd, WM_KEYDOWN, key, lParam);
        toggleCheckBox(caret);
        return 0;
    default: keyToView(); return DefWindowProc(hwnd, WM_KEYDOWN, key, lParam);
    }
}

// The view handles the key once the procedure has passed it on; until that
// is done a selection it makes is the key's.
void TreeView::keyToView()
{
    m->inKeyDown = true;
    if (m->view)
        QMetaObject::invokeMethod(
            m->view,
            [hwnd = m->hwnd] {
                if (TreeView* tree = fromHandle(hwnd))
                    tree->m->inKeyDown = false;
            },
            Qt::QueuedConnection);
}

void TreeView::selectByKey(TreeNode* node)
{
    HTREEITEM old = m->caret ? m->caret->handle : nullptr;
    HTREEITEM handle = node->handle;
    if (changeSelection(node, TVC_BYKEYBOARD) && alive())
        if (TreeNode* now = resolve(handle))
            singleExpand(old, now, false);
}

}  // namespace win
