/*
 * Turns list-view calls into LVM_ messages, packing arguments into LVITEM or LVCOLUMN structures
 * whose mask says which fields count. Inserting an item, setting an item and counting items pass
 * through sendItemMessage, which asks goesStraight whether the window's procedure chain can be
 * skipped; the other messages use SendMessage. The answer is cached in m_route and worked out
 * again when the window, its procedure or its framework object changes.
 */
#include "framework/CListCtrl.h"

#include "controls/ListView.h"
#include "framework/CImageList.h"

#include <iterator>
#include <vector>

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // The list-view window class has to be registered before a window of that class can be
    // created.
    InitCommonControls();
    return CWnd::Create(WC_LISTVIEW, nullptr, style, rect, parent, id);
}

int CListCtrl::InsertColumn(int column, const LVCOLUMN* info)
{
    return int(SendMessage(LVM_INSERTCOLUMN, WPARAM(column), reinterpret_cast<LPARAM>(info)));
}

int CListCtrl::InsertColumn(int column, LPCTSTR heading, int format, int width, int subItem)
{
    LVCOLUMN info{};
    info.mask = LVCF_FMT | LVCF_TEXT;
    info.fmt = format;
    info.pszText = const_cast<LPTSTR>(heading);
    // -1 means not given: the mask bit stays clear, so the control doesn't take the zero in the
    // field for a real width. The subitem below works the same way.
    if (width != -1) {
        info.mask |= LVCF_WIDTH;
        info.cx = width;
    }
    if (subItem != -1) {
        info.mask |= LVCF_SUBITEM;
        info.iSubItem = subItem;
    }
    return InsertColumn(column, &info);
}

namespace {

// The messages a fill sends per row, each with its bit in Route::direct.
constexpr UINT kDirectMessages[] = {LVM_INSERTITEM, LVM_SETITEM, LVM_GETITEMCOUNT};

// Gives 1 for LVM_INSERTITEM, 2 for LVM_SETITEM and 4 for LVM_GETITEMCOUNT, by position in the
// table. Any other message gives 0, which goesStraight reads as "not direct".
unsigned directBit(UINT message)
{
    for (unsigned i = 0; i < std::size(kDirectMessages); ++i)
        if (kDirectMessages[i] == message)
            return 1u << i;
    return 0;
}

}  // namespace

// Sends message to the control, or, when it would reach the list-view
// class's procedure untouched anyway, hands it to that procedure directly.
LRESULT CListCtrl::sendItemMessage(UINT message, LPARAM lParam) const
{
    // Both paths pass 0 as wParam, so only messages that don't need it can be sent through here.
    if (goesStraight(message))
        return win::ListView::procedure(m_hWnd, message, 0, lParam);
    return SendMessage(message, 0, lParam);
}

bool CListCtrl::goesStraight(UINT message) const
{
    // With no procedure to be read, as for a destroyed window, the caller falls back to
    // SendMessage.
    const auto head = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(m_hWnd, GWLP_WNDPROC));
    if (!head)
        return false;
    CWnd* owner = FromHandlePermanent(m_hWnd);
    // All three parts must match, since a change in any of them can alter who sees the message
    // first. On a mismatch the bits start from 0 and every direct message is tested again, so
    // later rows of a fill cost only these comparisons.
    if (m_route.hwnd != m_hWnd || m_route.head != head || m_route.owner != owner) {
        m_route = Route{m_hWnd, head, owner, 0};
        for (UINT direct : kDirectMessages)
            if (WouldPassStraightTo(&win::ListView::procedure, direct))
                m_route.direct |= directBit(direct);
    }
    return (m_route.direct & directBit(message)) != 0;
}

int CListCtrl::InsertItem(const LVITEM* item)
{
    return int(sendItemMessage(LVM_INSERTITEM, reinterpret_cast<LPARAM>(item)));
}

BOOL CListCtrl::SetItem(const LVITEM* item)
{
    return BOOL(sendItemMessage(LVM_SETITEM, reinterpret_cast<LPARAM>(item)));
}

int CListCtrl::GetItemCount() const { return int(sendItemMessage(LVM_GETITEMCOUNT, 0)); }

// The zeros for state, image and param are ignored, because the mask names only the text.
int CListCtrl::InsertItem(int index, LPCTSTR text) { return InsertItem(LVIF_TEXT, index, text, 0, 0, 0, 0); }

int CListCtrl::InsertItem(int index, LPCTSTR text, int image)
{
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, index, text, 0, 0, image, 0);
}

int CListCtrl::InsertItem(UINT mask, int index, LPCTSTR text, UINT state, UINT stateMask, int image, LPARAM param)
{
    LVITEM item{};
    item.mask = mask;
    item.iItem = index;
    item.pszText = const_cast<LPTSTR>(text);
    item.state = state;
    item.stateMask = stateMask;
    item.iImage = image;
    item.lParam = param;
    return InsertItem(&item);
}

BOOL CListCtrl::SetItem(int index, int subItem, UINT mask, LPCTSTR text, int image, UINT state, UINT stateMask,
                        LPARAM param)
{
    LVITEM item{};
    item.mask = mask;
    item.iItem = index;
    item.iSubItem = subItem;
    item.pszText = const_cast<LPTSTR>(text);
    item.iImage = image;
    item.state = state;
    item.stateMask = stateMask;
    item.lParam = param;
    return SetItem(&item);
}

// The row travels in WPARAM and only the subitem and text in the structure, so no mask is set.
// This message doesn't take the direct route.
BOOL CListCtrl::SetItemText(int index, int subItem, LPCTSTR text)
{
    LVITEM item{};
    item.iSubItem = subItem;
    item.pszText = const_cast<LPTSTR>(text);
    return BOOL(SendMessage(LVM_SETITEMTEXT, WPARAM(index), reinterpret_cast<LPARAM>(&item)));
}

int CListCtrl::GetItemText(int index, int subItem, LPTSTR buffer, int length) const
{
    LVITEM item{};
    item.iSubItem = subItem;
    item.pszText = buffer;
    item.cchTextMax = length;
    return int(SendMessage(LVM_GETITEMTEXT, WPARAM(index), reinterpret_cast<LPARAM>(&item)));
}

CString CListCtrl::GetItemText(int index, int subItem) const
{
    // Grow the buffer until the text fits with room to spare.
    std::vector<char> buffer(256);
    for (;;) {
        const int length = GetItemText(index, subItem, buffer.data(), int(buffer.size()));
        // A length of size - 1 may mean the text was cut off, so it counts as not fitting: with
        // 256 characters of room, 254 is accepted, while 255 leads to another try with 1024.
        if (length < int(buffer.size()) - 1)
            return CString(buffer.data(), length);
        buffer.resize(buffer.size() * 4);
    }
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data)
{
    // The parameter belongs to the row, hence subitem 0; LVIF_PARAM alone keeps the text, image
    // and state as they are.
    return SetItem(index, 0, LVIF_PARAM, nullptr, 0, 0, 0, LPARAM(data));
}

DWORD_PTR CListCtrl::GetItemData(int index) const
{
    LVITEM item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    // A failed query also gives 0, so the result can't be told from a stored 0.
    return GetItem(&item) ? DWORD_PTR(item.lParam) : 0;
}

// Only the bits set in mask change: state 0 with a mask of one bit clears that bit and leaves the
// others.
BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask)
{
    LVITEM item{};
    item.state = state;
    item.stateMask = mask;
    return SetItemState(index, &item);
}

BOOL CListCtrl::GetItemRect(int index, LPRECT rect, UINT code) const
{
    // The message reads which part of the item is wanted from rect->left and then writes the
    // answer over it, so rect must not be null and its old contents are lost.
    rect->left = LONG(code);
    return BOOL(SendMessage(LVM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(rect)));
}

// A null list takes the control's list away. The result wraps the previous list, or is null if
// there was none; it may be a temporary wrapper, so use it at once or keep the handle instead.
CImageList* CListCtrl::SetImageList(CImageList* list, int type)
{
    const LRESULT previous = SendMessage(LVM_SETIMAGELIST, WPARAM(type), reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr));
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(previous));
}

CImageList* CListCtrl::GetImageList(int type) const
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, WPARAM(type))));
}
