// In-place label editing of the list-view control. The editor is an "Edit"
// child window of the list, laid over the item's label and subclassed by
// the list, so the parent can fetch it (LVM_GETEDITCONTROL) and subclass
// it in turn, as on the classic control. It exists while
// LVN_BEGINLABELEDIT is out, so the parent may change it there (or refuse
// the edit); Enter ends the edit with the text, Esc cancels it, and losing
// the focus ends it with the text.
#include "controls/ListView.h"

#include "controls/FlagGuard.h"
#include "controls/ListViewState.h"
#include "win/Win32.h"

#include <QSize>

#include <algorithm>
#include <string>

namespace win {
namespace {

constexpr int kLabelLength = LabelEditor::kLabelLength;

}  // namespace

HWND ListView::editControl() const { return m->editor.window(); }

// Editing happens in a list that has the focus, as on the classic system.
HWND ListView::editLabel(int index)
{
    if (index == -1) {
        cancelEditLabel();
        return nullptr;
    }
    if (!(m->style & LVS_EDITLABELS) || !m->panel || !m->store.item(index))
        return nullptr;
    if (m->editor.window()) {
        endEditLabelNow(false);
        if (!alive() || !m->store.item(index))
            return nullptr;
    }
    if (GetFocus() != m->hwnd)
        SetFocus(m->hwnd);
    if (!alive() || !m->store.item(index))
        return nullptr;
    m->panel->showForEditing(index);
    if (!alive() || !m->store.item(index))
        return nullptr;
    HWND edit = createEditor(std::string(m->store.item(index)->text(0)));
    if (!edit || !alive())
        return nullptr;
    m->editingRow = index;
    placeEditor();
    if (!beginLabelEdit(index)) {
        if (alive())
            destroyEditor();
        return nullptr;
    }
    return m->editor.show(edit);
}

void ListView::cancelEditLabel() { endEditLabelNow(true); }

// The editor takes the list's font and the label's text, and the list
// subclasses it for Enter, Esc and the loss of the focus. It stays hidden
// until the parent has agreed to the edit.
HWND ListView::createEditor(const std::string& text)
{
    // Under a large icon the text is centred, as the label is.
    const DWORD centred = (m->style & LVS_TYPEMASK) == LVS_ICON ? ES_CENTER : 0;
    return m->editor.create(m->hwnd, m->font, text, centred, &ListView::editorProcedure);
}

// Over the label, as wide as its text and a little more (centred on a
// large icon's label), never past the window's edges.
void ListView::placeEditor()
{
    if (!m->editor.window() || m->editingRow < 0 || !m->panel)
        return;
    RECT label{LVIR_LABEL, 0, 0, 0};
    if (!itemRect(m->editingRow, label))
        return;
    RECT client{};
    GetClientRect(m->hwnd, &client);
    const QSize size = m->editor.size(m->panel->font(), label);
    int width = size.width();
    int left = label.left;
    if ((m->style & LVS_TYPEMASK) == LVS_ICON)
        left = (label.left + label.right - width) / 2;
    left = std::max(0, std::min(left, int(client.right) - width));
    width = std::max(1, std::min(width, int(client.right) - left));
    SetWindowPos(m->editor.window(), HWND_TOP, left, label.top, width, size.height(), SWP_NOACTIVATE);
}

void ListView::editorChanged(HWND edit)
{
    if (edit && edit == m->editor.window())
        placeEditor();
}

void ListView::destroyEditor()
{
    m->editingRow = -1;
    if (m->editor.destroy() && alive() && !m->destroying)
        SetFocus(m->hwnd);
}

bool ListView::beginLabelEdit(int index)
{
    const ListItem* it = m->store.item(index);
    if (!it)
        return false;
    NMLVDISPINFO nm{};
    nm.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
    nm.item.iItem = index;
    std::string text(it->text(0));
    nm.item.pszText = text.data();
    nm.item.cchTextMax = int(text.size()) + 1;
    nm.item.lParam = it->param;
    nm.item.state = it->state;
    return !notify(nm.hdr, LVN_BEGINLABELEDIT) && alive() && m->store.item(index);
}

// LVN_ENDLABELEDIT carries the editor's text, or a null text when
// cancelled; the item takes the text only when the parent answers
// nonzero. Then the editor goes away.
void ListView::endEditLabelNow(bool cancel)
{
    if (!m->editor.window() || m->endingEdit)
        return;
    FlagGuard ending(m->endingEdit);
    const int index = m->editingRow;
    char buffer[kLabelLength] = {};
    GetWindowText(m->editor.window(), buffer, kLabelLength);
    NMLVDISPINFO nm{};
    nm.item.mask = LVIF_TEXT;
    nm.item.iItem = index;
    if (const ListItem* it = m->store.item(index))
        nm.item.lParam = it->param;
    nm.item.pszText = cancel ? nullptr : buffer;
    nm.item.cchTextMax = cancel ? 0 : kLabelLength;
    const LRESULT accepted = m->store.item(index) ? notify(nm.hdr, LVN_ENDLABELEDIT) : 0;
    if (!alive())
        return;
    const int edited = m->editingRow;
    if (accepted && !cancel && nm.item.pszText && m->store.setText(edited, 0, nm.item.pszText))
        m->model->itemChanged(edited);
    destroyEditor();
}

// --- The editor's subclass ---

LRESULT ListView::editorProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ListView* view = fromHandle(GetParent(hwnd));
    if (!view || !view->m->editor.subclassed())
        return DefWindowProc(hwnd, message, wParam, lParam);
    ControlCall<ListView> call(view);
    return view->editorMessage(hwnd, message, wParam, lParam);
}

LRESULT ListView::editorMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const LabelEditor::Owner owner{
        [this](bool cancel) { endEditLabelNow(cancel); },
        [this] { return alive() && !m->destroying; },
        [this] { m->editingRow = -1; },
    };
    return m->editor.message(hwnd, message, wParam, lParam, owner);
}

}  // namespace win
