/*
 * Implements the list-view window class on top of Qt views: the class procedure turns messages
 * into calls on the ListView attached to the window, which works on the item store, its model and
 * the panel. The store decides what is selected and focused. Changes made by message are stored
 * and then pushed to the Qt selection, while changes made in the view arrive as signals and pass
 * through the same changeState. The syncing flag stops a push from coming back as a signal.
 * Notifications run parent code that may destroy the window or change the items, so code that goes
 * on afterwards checks alive() and looks rows up again.
 */
#include "controls/ListView.h"

#include "controls/ControlClass.h"
#include "controls/FlagGuard.h"
#include "controls/Header.h"
#include "controls/ListViewState.h"
#include "win/Win32.h"
#include "win/WindowDump.h"
#include "win/WindowHost.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonObject>
#include <QListView>
#include <QScrollBar>
#include <QTreeView>

#include <array>

namespace win {
namespace {


const char* modeName(DWORD style)
{
    switch (style & LVS_TYPEMASK) {
    case LVS_REPORT: return "report";
    case LVS_SMALLICON: return "smallicon";
    case LVS_LIST: return "list";
    default: return "icon";
    }
}

QString fromBytes(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Writes nothing when no ListView is attached to the handle.
void dumpListView(HWND hwnd, QJsonObject& out)
{
    if (ListView* view = ListView::fromHandle(hwnd))
        view->dump(out);
}

// Shift and Ctrl come from the message's own key bits. Those have no bit for Alt, so its state is
// asked for; the high bit of GetKeyState means the key is down.
UINT keyFlags(WPARAM keys)
{
    UINT flags = 0;
    if (keys & MK_SHIFT)
        flags |= LVKF_SHIFT;
    if (keys & MK_CONTROL)
        flags |= LVKF_CONTROL;
    if (GetKeyState(VK_MENU) & 0x8000)
        flags |= LVKF_ALT;
    return flags;
}

// Builds the MK_ bits a mouse message would carry, for activation by keyboard, where wParam holds
// the key code instead.
WPARAM keysNow()
{
    WPARAM keys = 0;
    if (GetKeyState(VK_SHIFT) & 0x8000)
        keys |= MK_SHIFT;
    if (GetKeyState(VK_CONTROL) & 0x8000)
        keys |= MK_CONTROL;
    return keys;
}

// The panel's two views, whose scroll bars move an open label editor.
std::array<QAbstractScrollArea*, 2> scrollingViews(ListViewPanel* panel)
{
    return {panel->reportView(), panel->iconView()};
}

}  // namespace

// --- Class and lifetime ---

void ListView::registerClass()
{
    Header::registerClass();
    registerControlClass(WC_LISTVIEW, &ListView::procedure, CS_DBLCLKS | CS_GLOBALCLASS, &dumpListView);
}

ListView* ListView::fromHandle(HWND hwnd)
{
    return attachedControl<ListView>(hwnd, &ListView::procedure);
}

// The model is built on the store and the panel on the model, so they are created in that order.
// The signals are connected before the style is applied, and the window gets the panel only once
// it is set up.
ListView::ListView(HWND hwnd, const CREATESTRUCT& cs) : m(std::make_unique<State>())
{
    const DWORD style = DWORD(cs.style);
    m->hwnd = hwnd;
    m->model = std::make_unique<ListViewModel>(m->store);
    m->model->setDecorationProvider([this](int image) { return decoration(image); });
    m->panel = new ListViewPanel(*m->model);
    m->panel->setFocusPolicy(Qt::StrongFocus);
    connectViews();
    applyStyle(style);
    setNativeWidget(hwnd, m->panel);
}

// The core deletes the panel later, with the window's widgets: cut every
// signal that could still reach this object first.
ListView::~ListView()
{
    m->syncing = true;
    if (m->panel) {
        // The handlers were connected with the panel as their context object, so naming it as the
        // receiver removes them although they are lambdas.
        QObject::disconnect(m->panel->selectionModel(), nullptr, m->panel, nullptr);
        QObject::disconnect(m->model.get(), nullptr, m->panel, nullptr);
        for (QAbstractScrollArea* view : scrollingViews(m->panel))
            for (QScrollBar* bar : {view->verticalScrollBar(), view->horizontalScrollBar()})
                QObject::disconnect(bar, nullptr, m->panel, nullptr);
        m->panel->detach();
    }
    // The panel lives on after this object, so it is detached before the model it was built on is
    // destroyed.
    m->model.reset();
}

// True while the window handle still leads to this object. It is the test to repeat after each
// notification before more work is done on the control.
bool ListView::alive() const { return fromHandle(m->hwnd) == this; }

void ListView::connectViews()
{
    ListViewPanel* panel = m->panel;
    panel->onColumnResized = [this](int column, int width) {
        // Widths dragged by the user are kept in the store, which is what lets applyColumnWidths
        // put them back after a model reset.
        if (ListColumn* c = m->store.column(column))
            c->width = width;
    };
    panel->onEditRequest = [this](int row) {
        ControlCall<ListView> call(this);
        editLabel(row);
    };
    // An open editor stays over its label while the list scrolls.
    for (QAbstractScrollArea* view : scrollingViews(panel))
        for (QScrollBar* bar : {view->verticalScrollBar(), view->horizontalScrollBar()})
            QObject::connect(bar, &QScrollBar::valueChanged, panel, [this] { placeEditor(); });
    connectCustomDraw();

    QItemSelectionModel* selection = panel->selectionModel();
    QObject::connect(selection, &QItemSelectionModel::selectionChanged, panel,
                     [this](const QItemSelection& selected, const QItemSelection& deselected) {
                         // Signals arrive from Qt and not through the class procedure, so the
                         // handler opens the same ControlCall that the procedure opens for a
                         // message.
                         ControlCall<ListView> call(this);
                         onSelectionChanged(selected, deselected);
                     });
    QObject::connect(selection, &QItemSelectionModel::currentChanged, panel,
                     [this](const QModelIndex& current, const QModelIndex& previous) {
                         ControlCall<ListView> call(this);
                         onCurrentChanged(current, previous);
                     });
    // A reset leaves the views with default section sizes and no selection:
    // put the store's back.
    QObject::connect(m->model.get(), &QAbstractItemModel::modelReset, panel, [this] {
        applyColumnWidths();
        syncQtFromStore();
    });
    QObject::connect(m->model.get(), &QAbstractItemModel::columnsInserted, panel, [this] { applyColumnWidths(); });
}

// --- The class procedure ---

LRESULT ListView::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The object is attached on the first message it can serve; messages that come before it, or
    // after the detach in WM_NCDESTROY, find no view and get default processing.
    if (message == WM_NCCREATE) {
        attachControl<ListView>(hwnd, &ListView::procedure, lParam);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    ListView* view = fromHandle(hwnd);
    if (!view)
        return DefWindowProc(hwnd, message, wParam, lParam);
    ControlCall<ListView> call(view);
    // lParam is viewed both as an item and as a column here, but each pointer is used only under
    // the messages that carry that structure.
    auto* item = reinterpret_cast<LVITEM*>(lParam);
    auto* column = reinterpret_cast<LVCOLUMN*>(lParam);
    // Narrowed through the signed type so that -1, the "start before the first item" value of
    // LVM_GETNEXTITEM and LVM_FINDITEM, stays -1.
    int index = int(LONG_PTR(wParam));
    switch (message) {
    case WM_NCDESTROY:
        // From here on only the handle is used, not the view.
        detachControl(hwnd, &ListView::procedure, view);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CREATE: view->created(); return 0;
    case WM_DESTROY: view->m->destroying = true; return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_NOTIFY: return lParam ? view->childNotify(*reinterpret_cast<NMHDR*>(lParam)) : 0;
    case WM_COMMAND:
        if (HIWORD(wParam) == EN_CHANGE)
            view->editorChanged(reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_SETFONT: view->setFont(reinterpret_cast<HFONT>(wParam), BOOL(LOWORD(lParam))); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(view->font());
    case WM_STYLECHANGED:
        // GWL_STYLE marks a change of the ordinary style bits; a change of the extended window
        // style is ignored.
        if (int(LONG_PTR(wParam)) == GWL_STYLE && lParam)
            view->styleChanged(*reinterpret_cast<const STYLESTRUCT*>(lParam));
        return 0;
    // Asks a dialog to leave arrow keys and typed characters to the list instead of using them to
    // move between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        NMHDR nm{};
        view->notify(nm, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK: return view->mouseMessage(message, wParam, lParam);
    case WM_KEYDOWN: return view->keyDown(wParam, lParam);

    case LVM_INSERTCOLUMN: return column ? view->insertColumn(index, *column) : -1;
    case LVM_SETCOLUMN: return column ? view->setColumn(index, *column) : FALSE;
    case LVM_GETCOLUMN: return column ? view->getColumn(index, *column) : FALSE;
    case LVM_DELETECOLUMN: return view->deleteColumn(index);
    case LVM_GETCOLUMNWIDTH: return view->columnWidth(index);
    // The low word is sign-extended because the automatic widths are negative: LVSCW_AUTOSIZE is
    // -1 and must not turn into 65535.
    case LVM_SETCOLUMNWIDTH: return view->setColumnWidth(index, SHORT(LOWORD(DWORD_PTR(lParam))));
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(view->header());

    case LVM_INSERTITEM: return item ? view->insertItem(*item) : -1;
    case LVM_SETITEM: return item ? view->setItem(*item) : FALSE;
    case LVM_GETITEM: return item ? view->getItem(*item) : FALSE;
    case LVM_SETITEMTEXT: return item ? view->setItemText(index, *item) : FALSE;
    case LVM_GETITEMTEXT: return item ? view->getItemText(index, *item) : 0;
    case LVM_DELETEITEM: return view->deleteItem(index);
    case LVM_DELETEALLITEMS: return view->deleteAllItems();
    case LVM_GETITEMCOUNT: return view->itemCount();
    case LVM_SETITEMCOUNT: return TRUE;
    case LVM_GETNEXTITEM: return view->nextItem(index, UINT(LOWORD(DWORD_PTR(lParam))));
    case LVM_FINDITEM:
        return lParam ? view->findItem(index, *reinterpret_cast<const LVFINDINFO*>(lParam)) : -1;
    // The two parameters are swapped in the call: lParam carries the comparison function and
    // wParam the value handed to it.
    case LVM_SORTITEMS: return view->sortItems(reinterpret_cast<PFNLVCOMPARE>(lParam), LPARAM(wParam));
    case LVM_SETITEMSTATE: return item ? view->setItemState(index, *item) : FALSE;
    case LVM_GETITEMSTATE: return LRESULT(view->itemState(index, UINT(lParam)));
    case LVM_GETSELECTEDCOUNT: return view->selectedCount();
    case LVM_GETCALLBACKMASK: return LRESULT(view->m->callbackMask);
    case LVM_SETCALLBACKMASK: view->m->callbackMask = UINT(wParam); return TRUE;
    case LVM_GETSELECTIONMARK: return view->m->selectionMark;
    // Answers with the mark that was set before.
    case LVM_SETSELECTIONMARK: return std::exchange(view->m->selectionMark, int(lParam));

    case LVM_SETIMAGELIST:
        return reinterpret_cast<LRESULT>(view->setImageList(index, reinterpret_cast<HIMAGELIST>(lParam)));
    case LVM_GETIMAGELIST: return reinterpret_cast<LRESULT>(view->imageList(index));

    case LVM_ENSUREVISIBLE: return view->ensureVisible(index);
    case LVM_GETITEMRECT: return lParam ? view->itemRect(index, *reinterpret_cast<RECT*>(lParam)) : FALSE;
    case LVM_GETSUBITEMRECT: return lParam ? view->subItemRect(index, *reinterpret_cast<RECT*>(lParam)) : FALSE;
    case LVM_HITTEST: return lParam ? view->hitTest(*reinterpret_cast<LVHITTESTINFO*>(lParam)) : -1;
    case LVM_GETTOPINDEX: return view->topIndex();
    case LVM_GETCOUNTPERPAGE: return view->countPerPage();
    case LVM_GETSTRINGWIDTH: return view->stringWidth(reinterpret_cast<LPCSTR>(lParam));
    case LVM_REDRAWITEMS: return view->redrawItems(index, int(lParam));
    case LVM_UPDATE: return view->redrawItems(index, index);
    case LVM_ARRANGE: return view->arrange(UINT(wParam));
    case LVM_EDITLABEL: return reinterpret_cast<LRESULT>(view->editLabel(index));
    case LVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(view->editControl());
    case LVM_CANCELEDITLABEL: view->cancelEditLabel(); return 0;

    case LVM_SETEXTENDEDLISTVIEWSTYLE: return LRESULT(view->setExtendedStyle(DWORD(wParam), DWORD(lParam)));
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return LRESULT(view->extendedStyle());
    case LVM_SETBKCOLOR: return view->setBkColor(COLORREF(lParam));
    case LVM_GETBKCOLOR: return LRESULT(view->bkColor());
    case LVM_SETTEXTCOLOR: return view->setTextColor(COLORREF(lParam));
    case LVM_GETTEXTCOLOR: return LRESULT(view->textColor());
    case LVM_SETTEXTBKCOLOR: return view->setTextBkColor(COLORREF(lParam));
    case LVM_GETTEXTBKCOLOR: return LRESULT(view->textBkColor());
    case LVM_SETVIEW: return view->setView(DWORD(wParam));
    case LVM_SETITEMPOSITION:
        // This message packs both coordinates into lParam as signed 16-bit words, so positions
        // left of or above the origin survive. The 32-bit form below passes a POINT instead.
        return view->setItemPosition(index, POINT{SHORT(LOWORD(lParam)), SHORT(HIWORD(lParam))});
    case LVM_SETITEMPOSITION32:
        return lParam ? view->setItemPosition(index, *reinterpret_cast<const POINT*>(lParam)) : FALSE;
    case LVM_GETITEMPOSITION: return lParam ? view->itemPosition(index, *reinterpret_cast<POINT*>(lParam)) : FALSE;
    case LVM_GETITEMSPACING: return LRESULT(view->itemSpacing(wParam != 0));
    case LVM_SETICONSPACING: return LRESULT(view->setIconSpacing(SHORT(LOWORD(lParam)), SHORT(HIWORD(lParam))));
    case LVM_GETORIGIN: return lParam ? view->origin(*reinterpret_cast<POINT*>(lParam)) : FALSE;
    case LVM_GETVIEWRECT: return lParam ? view->viewRect(*reinterpret_cast<RECT*>(lParam)) : FALSE;
    case LVM_APPROXIMATEVIEWRECT:
        return LRESULT(view->approximateViewRect(int(LONG_PTR(wParam)), SHORT(LOWORD(lParam)), SHORT(HIWORD(lParam))));
    // The style's type bits have the same values as the LV_VIEW_ modes (icon 0, details 1, small
    // icon 2, list 3), so they are the answer as they stand.
    case LVM_GETVIEW: return LRESULT(view->m->style & LVS_TYPEMASK);
    case LVM_GETCOLUMNORDERARRAY: return view->columnOrder(int(wParam), reinterpret_cast<int*>(lParam));
    case LVM_SETCOLUMNORDERARRAY: return view->setColumnOrder(int(wParam), reinterpret_cast<const int*>(lParam));
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// --- Notifications ---

LRESULT ListView::notify(NMHDR& header, UINT code) const
{
    HWND hwnd = m->hwnd;
    header.hwndFrom = hwnd;
    header.idFrom = UINT_PTR(GetDlgCtrlID(hwnd));
    header.code = code;
    // Without a parent the result is 0, which changeState reads as consent, so the control works
    // the same on its own.
    HWND parent = GetParent(hwnd);
    if (!parent)
        return 0;
    return SendMessage(parent, WM_NOTIFY, WPARAM(header.idFrom), reinterpret_cast<LPARAM>(&header));
}

LRESULT ListView::notifyItem(UINT code, int index, UINT newState, UINT oldState, UINT changed) const
{
    NMLISTVIEW nm{};
    nm.iItem = index;
    nm.uNewState = newState;
    nm.uOldState = oldState;
    nm.uChanged = changed;
    nm.ptAction = POINT{0, 0};
    // The item's data is copied into the structure before the parent runs. An index without an
    // item leaves lParam at 0.
    if (const ListItem* it = m->store.item(index))
        nm.lParam = it->param;
    return notify(nm.hdr, code);
}

LRESULT ListView::notifyActivate(UINT code, POINT point, WPARAM keys)
{
    LVHITTESTINFO hit{};
    hit.pt = point;
    // A click on empty space is reported too, with row -1, sub-item 0 and no item data.
    int row = m->panel ? m->panel->itemAt(point, &hit.flags, &hit.iSubItem) : -1;
    NMITEMACTIVATE nm{};
    nm.iItem = row;
    nm.iSubItem = row >= 0 ? hit.iSubItem : 0;
    nm.ptAction = point;
    nm.uKeyFlags = keyFlags(keys);
    if (const ListItem* it = m->store.item(row)) {
        nm.lParam = it->param;
        // Nothing changes in a click, so the old and the new state are both the current one.
        nm.uNewState = nm.uOldState = it->state;
    }
    return notify(nm.hdr, code);
}

// --- Input ---

// Mouse messages reach the procedure before the Qt view acts on them (the
// view acts when the procedure ends in default processing); button-up
// and double-click report to the parent after the press already selected.
LRESULT ListView::mouseMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Copied because the parent may destroy the control during a notification, while default
    // processing below still needs the handle.
    HWND hwnd = m->hwnd;
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Clicks on the column header are not clicks on items, so they go straight to default
    // processing.
    bool onHeader = m->panel && m->panel->inHeader(point);
    if (!onHeader) {
        switch (message) {
        case WM_LBUTTONUP: notifyActivate(NM_CLICK, point, wParam); break;
        case WM_RBUTTONUP: notifyActivate(NM_RCLICK, point, wParam); break;
        case WM_RBUTTONDBLCLK: notifyActivate(NM_RDBLCLK, point, wParam); break;
        case WM_LBUTTONDBLCLK: {
            notifyActivate(NM_DBLCLK, point, wParam);
            // The row is looked up again because the NM_DBLCLK handler may have removed items. A
            // double-click on empty space does not activate anything.
            if (alive() && m->panel && m->panel->itemAt(point, nullptr, nullptr) >= 0)
                notifyActivate(LVN_ITEMACTIVATE, point, wParam);
            break;
        }
        default: break;
        }
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT ListView::keyDown(WPARAM key, LPARAM lParam)
{
    HWND hwnd = m->hwnd;
    NMLVKEYDOWN nm{};
    nm.wVKey = WORD(key);
    notify(nm.hdr, LVN_KEYDOWN);
    // F2 ends here even when no item has the focus and does not reach default processing.
    if (alive() && key == VK_F2 && (m->style & LVS_EDITLABELS)) {
        const int focused = nextItem(-1, LVNI_FOCUSED);
        if (focused >= 0)
            editLabel(focused);
        return 0;
    }
    if (alive() && key == VK_RETURN) {
        NMHDR ret{};
        notify(ret, NM_RETURN);
        // The focused row is looked up after NM_RETURN, whose handler may have closed the window
        // or moved the focus.
        int focused = alive() ? nextItem(-1, LVNI_FOCUSED) : -1;
        if (focused >= 0) {
            // Activation by Enter has no mouse position, so the item's top left corner stands for
            // it.
            RECT r{};
            itemRect(focused, r);
            notifyActivate(LVN_ITEMACTIVATE, POINT{r.left, r.top}, keysNow());
        }
    }
    return DefWindowProc(hwnd, WM_KEYDOWN, key, lParam);
}

// --- Selection: the store holds the truth, the Qt selection follows ---

void ListView::onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // The change came from the store, which already holds it; handling it would notify the parent
    // a second time.
    if (m->syncing)
        return;
    auto apply = [this](const QItemSelection& ranges, UINT state) {
        for (const QItemSelectionRange& range : ranges)
            for (int row = range.top(); row <= range.bottom() && alive(); ++row)
                changeState(row, state, LVIS_SELECTED, true);
    };
    // Deselected rows go first: moving the selection from row 2 to row 5 reports the loss at 2
    // before the gain at 5.
    apply(deselected, 0);
    if (alive())
        apply(selected, LVIS_SELECTED);
}

void ListView::onCurrentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (m->syncing)
        return;
    // The old row gives up the focus before the new one takes it, so the parent does not see two
    // focused items in between.
    if (previous.isValid())
        changeState(previous.row(), 0, LVIS_FOCUSED, true);
    if (current.isValid() && alive())
        changeState(current.row(), LVIS_FOCUSED, LVIS_FOCUSED, true);
}

// Asks the parent, stores the change, updates the views and reports it, in that order. False means
// a bad index, a refusal or a control that is gone. fromQt tells that the view already shows the
// new state.
bool ListView::changeState(int index, UINT state, UINT mask, bool fromQt)
{
    const ListItem* it = m->store.item(index);
    if (!it)
        return false;
    // Taken by value because the item pointer may no longer be valid once the parent has been
    // notified.
    UINT oldState = it->state;
    // Only bits in mask change: a selected and focused item (2 + 1 = 3) with state 0 and mask 2
    // ends as 1, still focused.
    UINT newState = (oldState & ~mask) | (state & mask);
    // Setting bits that are already so counts as success but sends no notification.
    if (newState == oldState)
        return true;
    // A nonzero answer refuses the change. If it began in the view, the view is ahead of the
    // store, so the states are passed in reverse order to take it back there.
    if (notifyItem(LVN_ITEMCHANGING, index, newState, oldState, LVIF_STATE)) {
        if (fromQt && alive())
            pushStateToQt(index, newState, oldState);
        return false;
    }
    // setState checks the index again, since the handler may have deleted the item.
    if (!alive() || !m->store.setState(index, state, mask))
        return false;
    // The views draw selection and focus themselves; other bits change the
    // picture. (A data report would also reset an open label editor.)
    if ((oldState ^ newState) & ~(LVIS_SELECTED | LVIS_FOCUSED))
        m->model->itemChanged(index);
    // This runs before the final notification, so nothing here touches the control after the
    // parent's handler returns.
    if (!fromQt)
        pushStateToQt(index, oldState, newState);
    notifyItem(LVN_ITEMCHANGED, index, newState, oldState, LVIF_STATE);
    return true;
}

// Shows a state change made through messages (or undoes a vetoed one made
// in the view). A batch in progress is synchronised when it is flushed.
void ListView::pushStateToQt(int index, UINT oldState, UINT newState)
{
    if (!m->panel || m->model->batchOpen())
        return;
    // Qt emits its signals inside the calls below; with the flag held, the selection handlers
    // return at once instead of changing the store again.
    FlagGuard guard(m->syncing);
    QItemSelectionModel* selection = m->panel->selectionModel();
    QModelIndex cell = m->model->index(index, 0);
    if ((oldState ^ newState) & LVIS_SELECTED) {
        auto command = (newState & LVIS_SELECTED) ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
        // Rows widens the single cell to its whole row.
        selection->select(cell, command | QItemSelectionModel::Rows);
    }
    // NoUpdate moves the current cell without touching the selection, which in a list view is
    // separate from the focus. When focus is taken away, the current cell is cleared only if it is
    // still on this row, as another row may have become current meanwhile.
    if ((oldState ^ newState) & LVIS_FOCUSED) {
        if (newState & LVIS_FOCUSED)
            selection->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
        else if (selection->currentIndex().row() == index)
            selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

// Rebuilds the whole Qt selection and current cell from the store, for times such as a model reset
// when single updates cannot be relied on.
void ListView::syncQtFromStore()
{
    if (!m->panel)
        return;
    FlagGuard guard(m->syncing);
    QItemSelectionModel* selection = m->panel->selectionModel();
    QItemSelection rows;
    int focused = -1;
    // The counts save a walk over every item in the common case of nothing selected or focused;
    // the empty selection built then clears the view's.
    if (m->store.selectedCount() > 0 || m->store.focusedCount() > 0) {
        int runStart = -1;
        int last = m->model->columnCount() - 1;
        // Neighbouring selected rows become one range: rows 2, 3, 4 and 7 give 2 to 4 and 7 to 7.
        // Without an open run the call adds nothing.
        auto closeRun = [&](int end) {
            if (runStart >= 0)
                rows.select(m->model->index(runStart, 0), m->model->index(end, last));
            runStart = -1;
        };
        m->store.forEach([&](int index, const ListItem& it) {
            if (it.state & LVIS_FOCUSED)
                focused = index;
            if (it.state & LVIS_SELECTED) {
                if (runStart < 0)
                    runStart = index;
            } else {
                closeRun(index - 1);
            }
            return true;
        });
        // A run that reaches the last row has no unselected row after it to close it.
        closeRun(m->store.count() - 1);
    }
    selection->select(rows, QItemSelectionModel::ClearAndSelect);
    selection->setCurrentIndex(focused >= 0 ? m->model->index(focused, 0) : QModelIndex(),
                               QItemSelectionModel::NoUpdate);
}

// --- Dump ---

void ListView::dump(QJsonObject& out) const
{
    // An open batch is flushed before anything is read.
    m->model->flush();
    out["mode"] = modeName(m->style);
    QJsonArray columns;
    for (int i = 0; i < m->store.columnCount(); ++i) {
        const ListColumn* c = m->store.column(i);
        columns.append(QJsonObject{{"text", fromBytes(c->text)}, {"width", columnWidth(i)}});
    }
    out["columns"] = columns;
    // A list without columns still dumps one text per item, its label.
    int subItems = std::max(1, m->store.columnCount());
    QJsonArray items;
    QJsonArray selection;
    // Each row gives the same number of texts, with missing sub-items written as empty. Selected
    // rows are listed by index in ascending order.
    m->store.forEach([&](int index, const ListItem& it) {
        QJsonArray texts;
        for (int s = 0; s < subItems; ++s)
            texts.append(fromBytes(it.text(s)));
        items.append(texts);
        if (it.state & LVIS_SELECTED)
            selection.append(index);
        return true;
    });
    out["items"] = items;
    out["selection"] = selection;
}

}  // namespace win
