// ListView's header window and geometry beyond the item rectangles of
// ListViewItems.cpp.
#include "controls/ListView.h"

#include "controls/Header.h"
#include "controls/ListViewState.h"
#include "win/Win32.h"

#include <QFontMetrics>
#include <QHeaderView>

#include <algorithm>

namespace win {

// At WM_CREATE the style is the window's own, whatever a subclass changed
// since WM_NCCREATE; a report view gets its header now.
void ListView::created()
{
    m->created = true;
    applyStyle(DWORD(GetWindowLong(m->hwnd, GWL_STYLE)));
}

HWND ListView::header() const { return IsWindow(m->header) ? m->header : nullptr; }

// The header window is made once, as the classic control makes it: when the
// list is created in report view, at its first column, or when it turns to
// report view. It stays, hidden in the other views.
void ListView::ensureHeader()
{
    if (!m->created || !m->panel || header())
        return;
    DWORD style = WS_CHILD | HDS_HORZ | HDS_FULLDRAG;  // the Qt header resizes as it is dragged
    if (!(m->style & LVS_NOSORTHEADER))
        style |= HDS_BUTTONS;
    if (m->style & LVS_NOCOLUMNHEADER)
        style |= HDS_HIDDEN;
    HWND hwnd = CreateWindowEx(0, WC_HEADER, "", style, 0, 0, 0, 0, m->hwnd, nullptr, nullptr, nullptr);
    if (!hwnd || !alive())
        return;
    m->header = hwnd;
    if (Header* h = Header::fromHandle(hwnd))
        h->wrap(m->panel->header(), [this] { return m->store.columnCount(); });
}

// The header's notifications go on to the parent as they are (from the
// header window); a click is first a column click, after any label edit
// ends.
LRESULT ListView::childNotify(NMHDR& nm)
{
    if (!nm.hwndFrom || nm.hwndFrom != header())
        return 0;
    if (nm.code == HDN_ITEMCLICK) {
        endEditLabelNow(false);
        NMLISTVIEW click{};
        click.iItem = -1;
        click.iSubItem = reinterpret_cast<const NMHEADER&>(nm).iItem;
        if (alive())
            notify(click.hdr, LVN_COLUMNCLICK);
        if (!alive())
            return 0;
    }
    HWND parent = GetParent(m->hwnd);
    return parent ? SendMessage(parent, WM_NOTIFY, WPARAM(nm.idFrom), reinterpret_cast<LPARAM>(&nm)) : 0;
}

void ListView::followHeader()
{
    if (Header* h = Header::fromHandle(header()))
        h->followView();
}

// A column inserted without LVCF_WIDTH is ten average characters of the
// list's font wide, as on the classic control.
int ListView::defaultColumnWidth() const
{
    constexpr int kColumnChars = 10;
    return m->panel ? kColumnChars * std::max(1, m->panel->fontMetrics().averageCharWidth()) : 0;
}

// Sub-item 0 is the item's own rectangle (its bounds the whole row), as on
// the classic control; item -1 asks for a column's header item, whose only
// part is its bounds.
BOOL ListView::subItemRect(int index, RECT& rect) const
{
    const int subItem = rect.top;
    const int portion = rect.left;
    if (index == -1) {
        if (portion != LVIR_BOUNDS)
            return FALSE;
        HWND hwnd = header();
        if (!hwnd) {
            rect = RECT{0, 0, 0, 0};
            return TRUE;
        }
        return BOOL(SendMessage(hwnd, HDM_GETITEMRECT, WPARAM(subItem), reinterpret_cast<LPARAM>(&rect)));
    }
    if (subItem == 0)
        return itemRect(index, rect);
    if (!m->panel || !m->store.item(index))
        return FALSE;
    return m->panel->subItemRect(index, subItem, portion, &rect) ? TRUE : FALSE;
}

namespace {

DWORD packed(SIZE size) { return DWORD(MAKELONG(WORD(size.cx), WORD(size.cy))); }

bool iconMode(DWORD style)
{
    const DWORD mode = style & LVS_TYPEMASK;
    return mode == LVS_ICON || mode == LVS_SMALLICON;
}

}  // namespace

// The large-icon cell; each side of -1 goes back to the default. Answers
// the spacing before.
DWORD ListView::setIconSpacing(int cx, int cy)
{
    if (!m->panel)
        return 0;
    const SIZE old = m->panel->iconSpacing(false);
    m->panel->setLargeSpacing(SIZE{0, 0});
    const SIZE standard = m->panel->iconSpacing(false);
    m->panel->setLargeSpacing(SIZE{cx < 0 ? standard.cx : cx, cy < 0 ? standard.cy : cy});
    return packed(old);
}

DWORD ListView::itemSpacing(bool small) const { return m->panel ? packed(m->panel->iconSpacing(small)) : 0; }

// The item's bounds move to the point (client coordinates, as
// LVM_GETITEMPOSITION answers); in the icon modes only. With
// LVS_AUTOARRANGE the items stay arranged.
BOOL ListView::setItemPosition(int index, POINT point)
{
    if (!m->panel || !m->store.item(index) || !iconMode(m->style))
        return FALSE;
    if (m->style & LVS_AUTOARRANGE)
        return TRUE;
    return m->panel->setItemPosition(index, point) ? TRUE : FALSE;
}

// Only the icon modes have an origin; the report and list views answer FALSE.
BOOL ListView::origin(POINT& point) const
{
    if (!m->panel || !iconMode(m->style))
        return FALSE;
    point = m->panel->viewOrigin();
    return TRUE;
}

// All items' bounds in client coordinates, in the icon modes.
BOOL ListView::viewRect(RECT& rect) const
{
    if (!m->panel || !iconMode(m->style))
        return FALSE;
    rect = m->panel->itemsBounds();
    return TRUE;
}

DWORD ListView::approximateViewRect(int count, int cx, int cy) const
{
    return m->panel ? packed(m->panel->approximateViewSize(count, SIZE{cx, cy})) : 0;
}

}  // namespace win
