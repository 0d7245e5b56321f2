// In-place label editing of the tree-view control. The editor is an "Edit"
// child window of the tree, laid over the item's label and subclassed by
// the tree, so the parent can fetch it (TVM_GETEDITCONTROL) and subclass
// it in turn, as on the classic control. It exists while
// TVN_BEGINLABELEDIT is out, so the parent may change it there; Enter
// ends the edit with the text, Esc cancels it, and losing the focus ends
// it with the text.
#include "controls/TreeView.h"

#include "controls/FlagGuard.h"
#include "controls/TreeViewState.h"
#include "win/Win32.h"

#include <QSize>

#include <algorithm>
#include <string>

namespace win {
namespace {

constexpr int kLabelLength = LabelEditor::kLabelLength;

}  // namespace

HWND TreeView::editControl() const { return m->editor.window(); }

HWND TreeView::editLabel(HTREEITEM item)
{
    TreeNode* node = resolve(item);
    if (!node || !m->view || !isShown(node))
        return nullptr;
    if (m->editor.window()) {
        endEditLabelNow(false);
        if (!alive() || !(node = resolve(item)))
            return nullptr;
    }
    m->model->flush();
    m->view->scrollTo(m->model->indexOf(node));
    HWND edit = createEditor(node->textCallback ? callbackText(node) : node->text);
    if (!edit || !alive() || !(node = resolve(item)))
        return nullptr;
    m->editing = node;
    placeEditor();
    if (!beginLabelEdit(node)) {
        if (alive())
            destroyEditor();
        return nullptr;
    }
    return m->editor.show(edit);
}

// The editor takes the tree's font and the label's text, and the tree
// subclasses it for Enter, Esc and the loss of the focus.
HWND TreeView::createEditor(const std::string& text)
{
    return m->editor.create(m->hwnd, m->font, text, 0, &TreeView::editorProcedure);
}

// Over the label, as wide as its text and a little more, never past the
// window's right edge.
void TreeView::placeEditor()
{
    if (!m->editor.window() || !m->editing || !m->view)
        return;
    RECT label{};
    if (!itemRect(m->editing->handle, true, label))
        return;
    RECT client{};
    GetClientRect(m->hwnd, &client);
    const QSize size = m->editor.size(m->view->font(), label);
    const int width = std::max(1, std::min(size.width(), int(client.right - label.left)));
    SetWindowPos(m->editor.window(), HWND_TOP, label.left, label.top, width, size.height(), SWP_NOACTIVATE);
}

void TreeView::editorChanged(HWND edit)
{
    if (edit && edit == m->editor.window())
        placeEditor();
}

void TreeView::destroyEditor()
{
    m->editing = nullptr;
    if (m->editor.destroy() && alive() && !m->destroying)
        SetFocus(m->hwnd);
}

bool TreeView::beginLabelEdit(TreeNode* node)
{
    std::string text = node->textCallback ? callbackText(node) : node->text;
    NMTVDISPINFO nm{};
    nm.item.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
    nm.item.hItem = node->handle;
    nm.item.pszText = text.data();
    nm.item.cchTextMax = int(text.size()) + 1;
    nm.item.lParam = node->param;
    nm.item.state = node->state;
    HTREEITEM handle = node->handle;
    return !notify(nm.hdr, TVN_BEGINLABELEDIT) && alive() && resolve(handle);
}

// TVN_ENDLABELEDIT carries the editor's text, or a null text when
// cancelled; the item takes the text only when the parent answers
// nonzero. Then the editor goes away.
BOOL TreeView::endEditLabelNow(bool cancel)
{
    if (!m->editor.window() || m->endingEdit)
        return FALSE;
    FlagGuard ending(m->endingEdit);
    TreeNode* node = m->editing;
    HTREEITEM handle = node ? node->handle : nullptr;
    char buffer[kLabelLength] = {};
    GetWindowText(m->editor.window(), buffer, kLabelLength);
    NMTVDISPINFO nm{};
    nm.item.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_PARAM;
    nm.item.hItem = handle;
    nm.item.lParam = node ? node->param : 0;
    nm.item.pszText = cancel ? nullptr : buffer;
    nm.item.cchTextMax = cancel ? 0 : kLabelLength;
    LRESULT accepted = node ? notify(nm.hdr, TVN_ENDLABELEDIT) : 0;
    if (!alive())
        return TRUE;
    if (accepted && !cancel && nm.item.pszText)
        if (TreeNode* live = resolve(handle)) {
            live->text = nm.item.pszText;
            live->textCallback = false;
            m->model->itemChanged(live);
        }
    destroyEditor();
    return TRUE;
}

// --- The editor's subclass ---

LRESULT TreeView::editorProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    TreeView* tree = fromHandle(GetParent(hwnd));
    if (!tree || !tree->m->editor.subclassed())
        return DefWindowProc(hwnd, message, wParam, lParam);
    ControlCall<TreeView> call(tree);
    return tree->editorMessage(hwnd, message, wParam, lParam);
}

LRESULT TreeView::editorMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const LabelEditor::Owner owner{
        [this](bool cancel) { endEditLabelNow(cancel); },
        [this] { return alive() && !m->destroying; },
        [this] { m->editing = nullptr; },
    };
    return m->editor.message(hwnd, message, wParam, lParam, owner);
}

}  // namespace win
