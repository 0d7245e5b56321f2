// ListView's typed members: columns, items, states, image lists, geometry
// and looks. The class procedure and notifications are in ListView.cpp.
#include "controls/ListView.h"

#include "controls/FlagGuard.h"
#include "controls/ItemViewLooks.h"
#include "controls/ListViewState.h"
#include "win/GdiObjects.h"
#include "win/ImageList.h"
#include "win/Win32.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHeaderView>
#include <QListView>
#include <QPalette>
#include <QTreeView>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>

namespace win {
namespace {

// The text an LVITEM or LVCOLUMN carries; the callback marker and a null
// pointer read as no text.
std::string_view textFrom(LPCSTR text)
{
    // The result points into the caller's memory and copies nothing, so it must be used or stored
    // before the caller's text can change.
    if (!text || text == LPSTR_TEXTCALLBACK)
        return {};
    return std::string_view(text);
}

// Copies text into a caller's buffer of size characters, always ending
// it; returns the characters copied without the terminator.
int copyOut(std::string_view text, LPSTR buffer, int size)
{
    if (!buffer || buffer == LPSTR_TEXTCALLBACK || size <= 0)
        return 0;
    // One place is kept for the terminator. With size 4, "abcdef" gives n = 3: the buffer receives
    // "abc" and the terminator, and 3 is returned.
    int n = std::min(int(text.size()), size - 1);
    if (n > 0)  // an empty view may have no data at all
        std::memcpy(buffer, text.data(), std::size_t(n));
    // Reached with n = 0 too, so an empty text still leaves the buffer holding an empty string.
    buffer[n] = '\0';
    return n;
}

// Compares at most strlen(b) characters. The length test comes first because a is a view with no
// promised terminator: strncasecmp must not be asked to read past its end.
bool sameTextIgnoringCase(std::string_view a, const char* b, bool prefixOnly)
{
    std::size_t n = std::strlen(b);
    if (prefixOnly ? a.size() < n : a.size() != n)
        return false;
    return strncasecmp(a.data(), b, n) == 0;
}

// As strcasecmp, on texts that need no terminator.
int compareIgnoringCase(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // std::tolower is defined for unsigned char values and EOF alone; a plain char may be
        // negative for bytes above 127, hence the cast.
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca - cb;
    }
    // With equal beginnings the shorter text goes first: "ab" against "abc" gives -1. Equal texts
    // give 0.
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace

// --- Columns ---

int ListView::insertColumn(int index, const LVCOLUMN& column)
{
    if (index < 0)
        return -1;
    ensureHeader();
    ListColumn c;
    if (column.mask & LVCF_TEXT)
        c.text = textFrom(column.pszText);
    // Negative widths are stored as 0. The LVSCW_AUTOSIZE values are negative as well, so they
    // measure nothing here; setColumnWidth is the method that works them out.
    c.width = (column.mask & LVCF_WIDTH) ? std::max(0, column.cx) : defaultColumnWidth();
    if (column.mask & LVCF_FMT)
        c.format = column.fmt;
    if (column.mask & LVCF_IMAGE)
        c.image = column.iImage;
    if (column.mask & LVCF_ORDER)
        c.order = column.iOrder;
    // The first column is always left-aligned, as the classic control has it.
    int at = std::min(index, m->store.columnCount());
    // An index past the end has been cut to the column count above, so with 3 columns 99 becomes
    // 3. This test therefore uses at, the place the column really takes, and also catches the
    // first column of an empty list.
    if (at == 0)
        c.format &= ~LVCFMT_JUSTIFYMASK;
    return m->model->insertColumn(at, std::move(c));
}

BOOL ListView::setColumn(int index, const LVCOLUMN& column)
{
    ListColumn* c = m->store.column(index);
    if (!c)
        return FALSE;
    if (column.mask & LVCF_TEXT)
        c->text = textFrom(column.pszText);
    // Column 0 loses its justification bits here too, so the rule insertColumn applies cannot be
    // undone by a later change.
    if (column.mask & LVCF_FMT)
        c->format = index == 0 ? (column.fmt & ~LVCFMT_JUSTIFYMASK) : column.fmt;
    if (column.mask & LVCF_IMAGE)
        c->image = column.iImage;
    if (column.mask & LVCF_ORDER)
        c->order = column.iOrder;
    m->model->columnChanged(index);
    // The width goes last and through setColumnWidth, which understands the autosize values and
    // passes the result to the header. By then the new text is in the store, ready to be measured.
    if (column.mask & LVCF_WIDTH)
        setColumnWidth(index, column.cx);
    return TRUE;
}

BOOL ListView::getColumn(int index, LVCOLUMN& column) const
{
    const ListColumn* c = m->store.column(index);
    if (!c)
        return FALSE;
    // Fields are written just for the bits set in mask; the caller's other fields keep their
    // values.
    if (column.mask & LVCF_FMT)
        column.fmt = c->format;
    if (column.mask & LVCF_WIDTH)
        column.cx = columnWidth(index);
    if (column.mask & LVCF_TEXT)
        copyOut(c->text, column.pszText, column.cchTextMax);
    if (column.mask & LVCF_SUBITEM)
        column.iSubItem = index;
    if (column.mask & LVCF_IMAGE)
        column.iImage = c->image;
    if (column.mask & LVCF_ORDER)
        column.iOrder = c->order;
    return TRUE;
}

BOOL ListView::deleteColumn(int index) { return m->model->removeColumn(index) ? TRUE : FALSE; }

int ListView::columnWidth(int index) const
{
    const ListColumn* c = m->store.column(index);
    return c ? c->width : 0;
}

// Stores a width and shows it in the header. The two LVSCW_AUTOSIZE values are first turned into a
// measured width by the panel; without a panel they leave the column as wide as it was.
BOOL ListView::setColumnWidth(int index, int width)
{
    ListColumn* c = m->store.column(index);
    if (!c)
        return FALSE;
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER)
        width = m->panel ? m->panel->fittingColumnWidth(index, width == LVSCW_AUTOSIZE_USEHEADER) : c->width;
    c->width = std::max(0, width);
    // While a batch is open the width stays in the store alone, and applyColumnWidths can copy it
    // to the header later. An autosize has already flushed the model inside fittingColumnWidth.
    if (m->panel && !m->model->batchOpen())
        m->panel->setColumnWidth(index, c->width);
    return TRUE;
}

// The columns left to right, as indexes.
BOOL ListView::columnOrder(int count, int* order) const
{
    const int columns = m->store.columnCount();
    // The buffer may be larger than needed, but a smaller one is refused before anything is
    // written.
    if (!order || count < columns)
        return FALSE;
    for (int i = 0; i < columns; ++i)
        order[i] = m->panel ? m->panel->columnAt(i) : i;
    return TRUE;
}

// Takes an order only when it names every column once.
BOOL ListView::setColumnOrder(int count, const int* order)
{
    const int columns = m->store.columnCount();
    if (!order || count != columns)
        return FALSE;
    std::vector<bool> seen(std::size_t(columns), false);
    for (int i = 0; i < count; ++i) {
        // With count equal to the number of columns, no index out of range and none seen twice,
        // the array must name each column. For three columns {2, 0, 1} passes and {0, 0, 1} fails
        // at i = 1.
        if (order[i] < 0 || order[i] >= columns || seen[std::size_t(order[i])])
            return FALSE;
        seen[std::size_t(order[i])] = true;
    }
    if (m->panel)
        m->panel->setColumnOrder(std::vector<int>(order, order + count));
    return TRUE;
}

void ListView::applyColumnWidths()
{
    if (!m->panel)
        return;
    for (int i = 0; i < m->store.columnCount(); ++i)
        m->panel->setColumnWidth(i, m->store.column(i)->width);
}

// --- Items ---

int ListView::sortedPosition(std::string_view text) const
{
    // Binary search for the insert position, which relies on the rows already being in this order.
    // When both sort styles are set, ascending wins.
    bool descending = (m->style & LVS_SORTDESCENDING) && !(m->style & LVS_SORTASCENDING);
    int low = 0;
    int high = m->store.count();
    while (low < high) {
        int mid = low + (high - low) / 2;
        int order = compareIgnoringCase(m->store.item(mid)->text(0), text);
        // Equal texts count as before, so a new item lands behind its equals. Inserting "b" into
        // a, b, b, c: mid = 2 is equal, low becomes 3; mid = 3 is greater, high becomes 3; the
        // result is 3.
        bool before = descending ? order >= 0 : order <= 0;
        if (before)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

int ListView::insertItem(const LVITEM& item)
{
    // Items are made by their first column; sub-item texts are given afterwards through setItem.
    if (item.iSubItem != 0 || item.iItem < 0)
        return -1;
    ListItem it;
    if (item.mask & LVIF_TEXT)
        it.texts.push_back(textFrom(item.pszText), &m->store.textArena());
    if (item.mask & LVIF_IMAGE)
        it.image = item.iImage;
    // The classic control takes the whole state on insert, whatever
    // stateMask says.
    const UINT selection = LVIS_SELECTED | LVIS_FOCUSED;
    const UINT state = (item.mask & LVIF_STATE) ? item.state : 0;
    // The selected and focused bits are held back here and applied after the insert by
    // changeState, so they don't enter the store unannounced.
    it.state = state & ~selection;
    if (item.mask & LVIF_PARAM)
        it.param = item.lParam;
    if (item.mask & LVIF_INDENT)
        it.indent = item.iIndent;
    int position = item.iItem;
    // With a sort style the caller's iItem is ignored and the text decides the row.
    if (m->style & (LVS_SORTASCENDING | LVS_SORTDESCENDING))
        position = sortedPosition(it.text(0));
    int index;
    {
        // The guard covers the model's insert and nothing more; the block ends it before the state
        // changes and notifications below.
        FlagGuard guard(m->syncing);
        index = m->model->insertItem(position, std::move(it));
    }
    // An item inserted selected or focused becomes so as a state change,
    // reported before LVN_INSERTITEM.
    if (state & selection) {
        // The other items give up the bit before the new one takes it. Each of these calls can run
        // the parent's code, which may destroy the control, so alive() is asked again between
        // them.
        if ((m->style & LVS_SINGLESEL) && (state & LVIS_SELECTED))
            clearStateElsewhere(index, LVIS_SELECTED);
        if ((state & LVIS_FOCUSED) && alive())
            clearStateElsewhere(index, LVIS_FOCUSED);
        if (alive())
            changeState(index, state, selection, false);
    }
    if (!alive())
        return -1;
    // An edit at or below the new row moves down with its item: editing row 3 becomes 4 after an
    // insert at 2.
    if (m->editingRow >= index)
        ++m->editingRow;
    if (m->panel)
        m->panel->itemInserted(index);
    showFirstScreenful();
    if (!alive())
        return -1;
    // Sent last, when the store, the edited row and the placed icons already agree on the new row
    // numbers.
    notifyItem(LVN_INSERTITEM, index);
    return index;
}

// A long fill that has not yet returned to the event loop shows the rows
// it holds once they fill a screen and the fill has gone on long enough
// for a user to notice (a short fill pays nothing); once per refill. Only
// the list paints; no other event is processed, so nothing of the program
// runs before the fill ends. The clock is read every 256 rows.
void ListView::showFirstScreenful()
{
    constexpr int kScreenful = 256;     // more rows than any screen shows
    constexpr qint64 kNoticeMs = 100;   // a fill shorter than this shows at its end
    const int count = m->store.count();
    // An open batch is required because its rows are not yet known to the views; outside one, each
    // insert is reported as it happens.
    if (m->screenfulShown || count < kScreenful || count % kScreenful != 0 || !m->model->batchOpen() || !m->panel)
        return;
    // The first multiple of 256 just starts the clock. At 512 rows the list is painted if 100 ms
    // have passed, otherwise 768 is the next chance.
    if (!m->fillClock.isValid()) {
        m->fillClock.start();
        return;
    }
    if (m->fillClock.elapsed() < kNoticeMs)
        return;
    m->screenfulShown = true;
    // The paint request passes the panel's event filter, which flushes the model, so the rows
    // stored so far become visible to the view.
    m->panel->paintNow();
}

BOOL ListView::setItem(const LVITEM& item)
{
    const ListItem* it = m->store.item(item.iItem);
    if (!it || item.iSubItem < 0)
        return FALSE;
    if (item.iSubItem > 0) {
        // Sub-items have only texts, and only in columns that exist.
        if (item.iSubItem >= m->store.columnCount())
            return FALSE;
        // For a sub-item the other mask bits are ignored, and the text change is reported to the
        // view but not to the parent.
        if (item.mask & LVIF_TEXT) {
            m->store.setText(item.iItem, item.iSubItem, textFrom(item.pszText));
            m->model->itemChanged(item.iItem);
        }
        return TRUE;
    }
    // The fields that really change are reported as the state is: the
    // parent may refuse them at LVN_ITEMCHANGING.
    UINT changed = 0;
    // Comparing with the stored values first keeps a call that changes nothing silent: it sends no
    // notification and repaints no row.
    if ((item.mask & LVIF_TEXT) && textFrom(item.pszText) != it->text(0))
        changed |= LVIF_TEXT;
    if ((item.mask & LVIF_IMAGE) && item.iImage != it->image)
        changed |= LVIF_IMAGE;
    if ((item.mask & LVIF_PARAM) && item.lParam != it->param)
        changed |= LVIF_PARAM;
    if ((item.mask & LVIF_INDENT) && item.iIndent != it->indent)
        changed |= LVIF_INDENT;
    if (changed) {
        const int index = item.iItem;
        // The index and state are copied before the parent is called, since its handler may delete
        // items. From here on the row is looked up again instead of using the old pointer.
        const UINT state = it->state;
        // A nonzero answer refuses the whole set of changes; none of the fields has been stored
        // yet.
        if (notifyItem(LVN_ITEMCHANGING, index, state, state, changed) || !alive() || !m->store.item(index))
            return FALSE;
        if (changed & LVIF_TEXT)
            m->store.setText(index, 0, textFrom(item.pszText));
        if (changed & LVIF_IMAGE)
            m->store.setImage(index, item.iImage);
        if (changed & LVIF_PARAM)
            m->store.setParam(index, item.lParam);
        if (changed & LVIF_INDENT)
            m->store.setIndent(index, item.iIndent);
        m->model->itemChanged(index);
        notifyItem(LVN_ITEMCHANGED, index, state, state, changed);
        if (!alive() || !m->store.item(index))
            return FALSE;
    }
    // The state goes last and by its own path, because setItemState may have to change other items
    // too and reports separately.
    if (item.mask & LVIF_STATE)
        return setItemState(item.iItem, item);
    return TRUE;
}

BOOL ListView::getItem(LVITEM& item) const
{
    const ListItem* it = m->store.item(item.iItem);
    if (!it || item.iSubItem < 0)
        return FALSE;
    if (item.mask & LVIF_TEXT)
        copyOut(it->text(item.iSubItem), item.pszText, item.cchTextMax);
    // Image, state, param and indent belong to the item as a whole, so a sub-item request ends
    // after its text.
    if (item.iSubItem > 0)
        return TRUE;
    if (item.mask & LVIF_IMAGE)
        item.iImage = it->image;
    // Bits outside stateMask come back as 0, whatever the item holds.
    if (item.mask & LVIF_STATE)
        item.state = it->state & item.stateMask;
    if (item.mask & LVIF_PARAM)
        item.lParam = it->param;
    if (item.mask & LVIF_INDENT)
        item.iIndent = it->indent;
    return TRUE;
}

BOOL ListView::setItemText(int index, const LVITEM& item)
{
    // A copy is changed, so the caller's struct keeps its mask and iItem. The sub-item number and
    // the text pointer come from the caller, and setItem does the checks and notifications.
    LVITEM text = item;
    text.mask = LVIF_TEXT;
    text.iItem = index;
    return setItem(text);
}

int ListView::getItemText(int index, LVITEM& item) const
{
    const ListItem* it = m->store.item(index);
    if (!it)
        return 0;
    // The returned length is that of the copied text: a 10-character text in a buffer of 5 gives
    // 4.
    return copyOut(it->text(item.iSubItem), item.pszText, item.cchTextMax);
}

BOOL ListView::deleteItem(int index)
{
    if (!m->store.item(index))
        return FALSE;
    // An edit of the item's label is cancelled first; one further down
    // moves up with its item.
    if (m->editingRow == index) {
        endEditLabelNow(true);
        // Ending the edit can run the parent's code, so both the control and the row are checked
        // again; the same holds after the notification below.
        if (!alive() || !m->store.item(index))
            return FALSE;
    }
    // Sent while the item is still stored, so the parent can read its data, such as lParam, in the
    // handler.
    notifyItem(LVN_DELETEITEM, index);
    if (!alive() || !m->store.item(index))
        return FALSE;
    if (m->editingRow > index)
        --m->editingRow;
    // Read before the removal: afterwards this index belongs to the next item or to none.
    const bool focused = (m->store.item(index)->state & LVIS_FOCUSED) != 0;
    {
        FlagGuard guard(m->syncing);
        if (!m->model->removeItem(index))
            return FALSE;
    }
    if (m->panel)
        m->panel->itemRemoved(index);
    // The focus goes on to the next item (the new last one when the last
    // went), as on the classic control.
    const int next = std::min(index, m->store.count() - 1);
    if (focused && next >= 0)
        changeState(next, LVIS_FOCUSED, LVIS_FOCUSED, false);
    return TRUE;
}

// The parent hears LVN_DELETEALLITEMS; unless it answers TRUE, it then
// hears LVN_DELETEITEM for each item, as the classic control does.
BOOL ListView::deleteAllItems()
{
    endEditLabelNow(true);
    if (!alive())
        return FALSE;
    // Reset even when the list is already empty, so the next fill is timed from its own start.
    m->screenfulShown = false;  // a refill shows its first screenful again
    m->fillClock.invalidate();
    if (m->store.count() == 0)
        return TRUE;
    bool quiet = notifyItem(LVN_DELETEALLITEMS, -1) != 0;
    if (!alive())
        return FALSE;
    // The count and alive() are read again on each round, as a handler may delete items or destroy
    // the control.
    for (int i = 0; !quiet && i < m->store.count() && alive(); ++i)
        notifyItem(LVN_DELETEITEM, i);
    if (!alive())
        return FALSE;
    m->selectionMark = -1;
    // Placed icons are remembered by row number; kept, they would be applied to whatever items
    // take those rows next.
    if (m->panel)
        m->panel->forgetItemPositions();
    FlagGuard guard(m->syncing);
    // The model leaves its batch open after clearing, so the inserts of a refill can join it.
    m->model->removeAllItems();
    return TRUE;
}

int ListView::itemCount() const { return m->store.count(); }

// Finds the next item that has all the wanted state bits; without any, each item matches. Above
// and left both search backwards by index, the other directions forwards.
int ListView::nextItem(int start, UINT flags) const
{
    int count = m->store.count();
    UINT wanted = flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
    auto matches = [wanted](const ListItem& it) { return (it.state & wanted) == wanted; };
    if (flags & (LVNI_ABOVE | LVNI_TOLEFT)) {
        // A start past the end is cut to the count: with 4 items, start 10 begins at row 3.
        for (int i = std::min(start, count) - 1; i >= 0; --i)
            if (matches(*m->store.item(i)))
                return i;
        return -1;
    }
    // Without state bits no search is needed: -1 gives row 0, and the last row or an empty list
    // gives -1.
    if (wanted == 0)
        return start + 1 < count ? std::max(0, start + 1) : -1;
    // The store's counters answer the common "nothing selected" and "no focus" questions without a
    // walk through the rows.
    if (wanted == LVNI_SELECTED && m->store.selectedCount() == 0)
        return -1;
    if (wanted == LVNI_FOCUSED && m->store.focusedCount() == 0)
        return -1;
    return m->store.findFrom(start + 1, matches);
}

int ListView::findItem(int start, const LVFINDINFO& find) const
{
    std::function<bool(const ListItem&)> match;
    // A search by param takes precedence: the string flags are not looked at when LVFI_PARAM is
    // set.
    if (find.flags & LVFI_PARAM) {
        LPARAM param = find.lParam;
        match = [param](const ListItem& it) { return it.param == param; };
    } else if ((find.flags & (LVFI_STRING | LVFI_PARTIAL | LVFI_SUBSTRING)) && find.psz) {
        std::string wanted = find.psz;
        bool prefix = find.flags & (LVFI_PARTIAL | LVFI_SUBSTRING);
        match = [wanted, prefix](const ListItem& it) { return sameTextIgnoringCase(it.text(0), wanted.c_str(), prefix); };
    } else {
        return -1;
    }
    int found = m->store.findFrom(start + 1, match);
    // The second pass starts at row 0 and may end on the start item itself. With start 5 and a
    // sole match at row 2, the pass from 6 finds nothing and this one returns 2. A start of -1 has
    // already covered the whole list.
    if (found < 0 && (find.flags & LVFI_WRAP) && start >= 0) {
        found = m->store.findFrom(0, match);
        if (found > start)
            found = -1;
    }
    return found;
}

BOOL ListView::sortItems(PFNLVCOMPARE compare, LPARAM sortParam)
{
    if (!compare)
        return FALSE;
    // A sort moves items to other rows, so places kept by row would fall to the wrong items.
    if (m->panel)
        m->panel->forgetItemPositions();
    FlagGuard guard(m->syncing);
    // The callback gets the two items' lParam values, not their texts or rows; a negative answer
    // puts the first one in front.
    m->model->sortItems([compare, sortParam](const ListItem& a, const ListItem& b) {
        return compare(a.param, b.param, sortParam) < 0;
    });
    return TRUE;
}

// --- States ---

void ListView::clearStateElsewhere(int keep, UINT bit)
{
    // Searches again from found + 1 after each change and holds no item pointer across it, as
    // changeState can run the parent's code. A keep of -1 spares no row.
    int found = -1;
    while ((found = m->store.findFrom(found + 1, [bit](const ListItem& it) { return (it.state & bit) != 0; })) >= 0) {
        if (found != keep)
            changeState(found, 0, bit, false);
        if (!alive())
            return;
    }
}

BOOL ListView::setItemState(int index, const LVITEM& item)
{
    UINT mask = item.stateMask;
    // State bits outside the mask are dropped, so they cannot trigger the clearing below.
    UINT state = item.state & mask;
    if (index == -1) {
        // Every item; with nothing selected, clearing the selection is free.
        if ((mask & LVIS_SELECTED) && !(state & LVIS_SELECTED) && mask == LVIS_SELECTED) {
            // Looks up the selected rows alone, where the general loop below would call
            // changeState on each row of the list.
            clearStateElsewhere(-1, LVIS_SELECTED);
            return TRUE;
        }
        for (int i = 0; i < m->store.count() && alive(); ++i)
            changeState(i, state, mask, false);
        return TRUE;
    }
    if (!m->store.item(index))
        return FALSE;
    // Others are cleared before this item is set, so a single-selection list does not pass through
    // a state with two selected rows. The focus is moved in the same way, whatever the selection
    // style.
    if ((state & LVIS_SELECTED) && (m->style & LVS_SINGLESEL))
        clearStateElsewhere(index, LVIS_SELECTED);
    if ((state & LVIS_FOCUSED) && alive())
        clearStateElsewhere(index, LVIS_FOCUSED);
    if (!alive())
        return FALSE;
    changeState(index, state, mask, false);
    return TRUE;
}

UINT ListView::itemState(int index, UINT mask) const
{
    const ListItem* it = m->store.item(index);
    return it ? (it->state & mask) : 0;
}

int ListView::selectedCount() const { return m->store.selectedCount(); }

// --- Image lists ---

HIMAGELIST ListView::setImageList(int kind, HIMAGELIST list)
{
    // The kind is used directly as an index into m->images, so this range check must come first.
    if (kind < LVSIL_NORMAL || kind > LVSIL_STATE)
        return nullptr;
    // The previous list is handed back and not destroyed here; its fate is the caller's to decide.
    HIMAGELIST old = std::exchange(m->images[kind], list);
    if (m->panel) {
        QSize small = imageListIconSize(m->images[LVSIL_SMALL]);
        QSize large = imageListIconSize(m->images[LVSIL_NORMAL]);
        // A size of 0 makes the panel fall back to its default icon sizes.
        m->panel->setIconSizes(small.width(), large.width());
        const int stateWidth = m->images[LVSIL_STATE] ? imageListIconSize(m->images[LVSIL_STATE]).width() : 0;
        m->panel->setItemImages(stateWidth, m->images[LVSIL_SMALL] != nullptr);
    }
    // Needed even when the sizes stay the same, since the pictures themselves may differ.
    m->model->allItemsChanged();
    return old;
}

HIMAGELIST ListView::imageList(int kind) const
{
    if (kind < LVSIL_NORMAL || kind > LVSIL_STATE)
        return nullptr;
    return m->images[kind];
}

// The picture for an item's image index: from the normal list in
// large-icon mode, from the small list otherwise. Pictures are kept until
// the list or its images change.
QVariant ListView::decoration(int image) const
{
    HIMAGELIST list = (m->style & LVS_TYPEMASK) == LVS_ICON ? m->images[LVSIL_NORMAL] : m->images[LVSIL_SMALL];
    return m->pixmaps.decoration(list, image);
}

// --- Geometry ---

BOOL ListView::ensureVisible(int index)
{
    if (!m->store.item(index) || !m->panel)
        return FALSE;
    m->panel->ensureVisible(index);
    return TRUE;
}

// The top-left corner of the item's whole rectangle, in every mode.
BOOL ListView::itemPosition(int index, POINT& point) const
{
    // The left field carries the LVIR_ code of the wanted part into itemRect, which then
    // overwrites it with the real coordinate.
    RECT bounds{LVIR_BOUNDS, 0, 0, 0};
    if (!m->store.item(index) || !itemRect(index, bounds))
        return FALSE;
    point = POINT{bounds.left, bounds.top};
    return TRUE;
}

BOOL ListView::itemRect(int index, RECT& rect) const
{
    if (!m->panel)
        return FALSE;
    return m->panel->itemRect(index, rect.left, &rect) ? TRUE : FALSE;
}

int ListView::hitTest(LVHITTESTINFO& info) const
{
    // The answer is set to a miss before anything else, so a caller that reads the struct after a
    // -1 finds defined values.
    info.flags = LVHT_NOWHERE;
    info.iItem = -1;
    info.iSubItem = 0;
    if (!m->panel)
        return -1;
    int subItem = 0;
    int row = m->panel->itemAt(info.pt, &info.flags, &subItem);
    info.iItem = row;
    info.iSubItem = row >= 0 ? subItem : 0;
    return row;
}

int ListView::topIndex() const { return m->panel ? m->panel->topIndex() : 0; }

int ListView::countPerPage() const { return m->panel ? m->panel->countPerPage() : 0; }

int ListView::stringWidth(LPCSTR text) const
{
    if (!text || !m->panel)
        return 0;
    return m->panel->fontMetrics().horizontalAdvance(QString::fromUtf8(text));
}

BOOL ListView::redrawItems(int first, int last)
{
    if (first < 0 || last < first)
        return FALSE;
    // A last row past the end is cut back. The model merges the rows into one range, so redrawing
    // 2 to 5 reaches the views as one report.
    last = std::min(last, m->store.count() - 1);
    for (int i = first; i <= last; ++i)
        m->model->itemChanged(i);
    return TRUE;
}

BOOL ListView::arrange(UINT)
{
    if (m->panel && (m->style & LVS_TYPEMASK) != LVS_REPORT) {
        m->panel->forgetItemPositions();
        // The view must know the current rows before it is told to lay them out.
        m->model->flush();
        m->panel->iconView()->doItemsLayout();
    }
    return TRUE;
}

// --- Looks ---

DWORD ListView::setExtendedStyle(DWORD mask, DWORD style)
{
    DWORD old = m->extendedStyle;
    // A mask of 0 means that style replaces the whole value. Otherwise unmasked bits survive: old
    // 0x21 with mask 0x20 and style 0 gives 0x01.
    if (mask == 0)
        mask = ~DWORD(0);
    m->extendedStyle = (old & ~mask) | (style & mask);
    if (m->panel) {
        m->panel->header()->setSectionsMovable((m->extendedStyle & LVS_EX_HEADERDRAGDROP) != 0);
        m->panel->setFullRowSelect((m->extendedStyle & LVS_EX_FULLROWSELECT) != 0);
        m->panel->reportView()->setAllColumnsShowFocus(true);
    }
    return old;
}

DWORD ListView::extendedStyle() const { return m->extendedStyle; }

BOOL ListView::setBkColor(COLORREF color)
{
    m->bkColor = color;
    applyColors();
    return TRUE;
}

COLORREF ListView::bkColor() const
{
    // CLR_DEFAULT is resolved on each call and not when it is set, so the answer follows the
    // current system colour.
    if (m->bkColor != CLR_DEFAULT)
        return m->bkColor;
    return GetSysColor(COLOR_WINDOW);
}

BOOL ListView::setTextColor(COLORREF color)
{
    m->textColor = color;
    applyColors();
    return TRUE;
}

COLORREF ListView::textColor() const
{
    if (m->textColor != CLR_DEFAULT)
        return m->textColor;
    return GetSysColor(COLOR_WINDOWTEXT);
}

BOOL ListView::setTextBkColor(COLORREF color)
{
    m->textBkColor = color;
    return TRUE;
}

COLORREF ListView::textBkColor() const
{
    if (m->textBkColor != CLR_DEFAULT)
        return m->textBkColor;
    return GetSysColor(COLOR_WINDOW);
}

void ListView::applyColors()
{
    if (!m->panel)
        return;
    // The palette is rebuilt from both stored colours, so the background and the text colour can
    // be set in either order.
    m->panel->setPalette(viewPalette(m->panel, m->bkColor, m->textColor));
}

void ListView::setFont(HFONT font, BOOL redraw)
{
    // Stored before the panel check, so font() gives the handle back even without a panel.
    m->font = font;
    if (!m->panel)
        return;
    setViewFont(m->panel, font, redraw);
}

HFONT ListView::font() const { return m->font; }

void ListView::styleChanged(const STYLESTRUCT& styles) { applyStyle(styles.styleNew); }

// LVM_SETVIEW changes the mode as the LVS_TYPEMASK style does, and the
// style with it; tiles are not offered.
int ListView::setView(DWORD view)
{
    // The LV_VIEW_ values up to LV_VIEW_LIST equal the LVS_ type values (details and report are
    // both 1), which is why view can go straight into the style bits.
    if (view > LV_VIEW_LIST)
        return -1;
    const DWORD style = DWORD(GetWindowLong(m->hwnd, GWL_STYLE));
    if ((style & LVS_TYPEMASK) != view)
        SetWindowLong(m->hwnd, GWL_STYLE, LONG((style & ~LVS_TYPEMASK) | view));
    return 1;
}

void ListView::applyStyle(DWORD style)
{
    // Kept for the end of the method, because m->style is overwritten on the next line and
    // decoration() already chooses its image list by the new value.
    DWORD oldMode = m->style & LVS_TYPEMASK;
    m->style = style;
    m->model->setLabelsEditable((style & LVS_EDITLABELS) != 0);
    if (!m->panel)
        return;
    ListViewPanel* panel = m->panel;
    panel->setSingleSelection((style & LVS_SINGLESEL) != 0);
    panel->setLabelEditing((style & LVS_EDITLABELS) != 0);
    panel->setHeaderVisible(!(style & LVS_NOCOLUMNHEADER));
    panel->setHeaderClickable(!(style & LVS_NOSORTHEADER));
    DWORD mode = style & LVS_TYPEMASK;
    // Pending rows are reported first, as setMode lays out the icon view and scrolls to the
    // current item.
    m->model->flush();
    panel->setMode(mode);
    if (mode == LVS_REPORT)
        ensureHeader();
    followHeader();
    // Large icons take their pictures from another list.
    bool largeChanged = (oldMode == LVS_ICON) != (mode == LVS_ICON);
    // Going from small icons to list keeps the same pictures and skips this; going from large
    // icons to report does not.
    if (largeChanged)
        m->model->allItemsChanged();
}

}  // namespace win
