/*
 * Turns calls on tree items into messages to the tree-view control, which holds all the item data.
 * The longer overloads of InsertItem and SetItem fill a structure whose mask says which fields
 * count, and the short setters and inserters go through them. The getters send a masked request
 * through GetItem and unpack the answer.
 */
#include "framework/CTreeCtrl.h"

#include "framework/CImageList.h"

#include <cstring>
#include <vector>

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // The tree-view class must be registered before a window of it can be created.
    InitCommonControls();
    return CWnd::Create(WC_TREEVIEW, nullptr, style, rect, parent, id);
}

HTREEITEM CTreeCtrl::InsertItem(LPTVINSERTSTRUCT insert)
{
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(insert)));
}

HTREEITEM CTreeCtrl::InsertItem(UINT mask, LPCTSTR text, int image, int selectedImage, UINT state, UINT stateMask,
                                LPARAM param, HTREEITEM parent, HTREEITEM after)
{
    TVINSERTSTRUCT insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    // Fields without their bit in the mask are ignored, so the shorter overloads can pass zeros
    // for them.
    insert.item.mask = mask;
    insert.item.pszText = const_cast<LPTSTR>(text);
    insert.item.iImage = image;
    insert.item.iSelectedImage = selectedImage;
    insert.item.state = state;
    insert.item.stateMask = stateMask;
    insert.item.lParam = param;
    return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after)
{
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selectedImage, 0, 0, 0, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, HTREEITEM parent, HTREEITEM after)
{
    return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
}

BOOL CTreeCtrl::SetItem(HTREEITEM item, UINT mask, LPCTSTR text, int image, int selectedImage, UINT state,
                        UINT stateMask, LPARAM param)
{
    TVITEM it{};
    it.hItem = item;
    it.mask = mask;
    it.pszText = const_cast<LPTSTR>(text);
    it.iImage = image;
    it.iSelectedImage = selectedImage;
    it.state = state;
    it.stateMask = stateMask;
    it.lParam = param;
    return SetItem(&it);
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const
{
    // Grow the buffer until the text fits with room to spare.
    std::vector<char> buffer(256);
    for (;;) {
        // Makes the buffer read as empty text if the control writes nothing, and ends the string
        // for strlen.
        buffer[0] = '\0';
        TVITEM it{};
        it.mask = TVIF_TEXT;
        it.hItem = item;
        it.pszText = buffer.data();
        it.cchTextMax = int(buffer.size());
        if (!GetItem(&it))
            return CString();
        const std::size_t length = std::strlen(buffer.data());
        // A text that fills the buffer may have been cut short. With 256 bytes a length of 254 is
        // accepted, while 255 leads to another try with 1024.
        if (length < buffer.size() - 1)
            return CString(buffer.data(), int(length));
        buffer.resize(buffer.size() * 4);
    }
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCTSTR text) { return SetItem(item, TVIF_TEXT, text, 0, 0, 0, 0, 0); }

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const
{
    TVITEM it{};
    it.mask = TVIF_PARAM;
    it.hItem = item;
    // 0 means either a failed read or a stored 0.
    return GetItem(&it) ? DWORD_PTR(it.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data)
{
    return SetItem(item, TVIF_PARAM, nullptr, 0, 0, 0, 0, LPARAM(data));
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const
{
    TVITEM it{};
    it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    it.hItem = item;
    // On failure the caller's variables keep their old values.
    if (!GetItem(&it))
        return FALSE;
    image = it.iImage;
    selectedImage = it.iSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage)
{
    return SetItem(item, TVIF_IMAGE | TVIF_SELECTEDIMAGE, nullptr, image, selectedImage, 0, 0, 0);
}

BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask)
{
    // Only the state bits named in mask change; the others stay as they are.
    return SetItem(item, TVIF_STATE, nullptr, 0, 0, state, mask, 0);
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const
{
    TVITEM it{};
    it.mask = TVIF_CHILDREN;
    it.hItem = item;
    // cChildren works as a flag here, not as a count of the children.
    return GetItem(&it) && it.cChildren != 0;
}

CImageList* CTreeCtrl::SetImageList(CImageList* list, int type)
{
    // A null list takes the images away from the control. The message returns the list set before,
    // which goes back to the caller.
    const LRESULT previous =
        SendMessage(TVM_SETIMAGELIST, WPARAM(type), reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr));
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(previous));
}

CImageList* CTreeCtrl::GetImageList(UINT type) const
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, WPARAM(type))));
}

HTREEITEM CTreeCtrl::HitTest(CPoint point, UINT* flags) const
{
    TVHITTESTINFO info{};
    info.pt = point;
    // The control fills in flags along with its answer, so they can be read only after this call.
    // The point is in client coordinates.
    HTREEITEM item = HitTest(&info);
    if (flags)
        *flags = info.flags;
    return item;
}

// The control reads the item from the rectangle it fills.
BOOL CTreeCtrl::GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const
{
    // The handle must lie at the start of the rectangle before the message goes out. The control
    // then overwrites it with the result, which is why rect cannot be null.
    std::memcpy(rect, &item, sizeof(item));
    return BOOL(SendMessage(TVM_GETITEMRECT, WPARAM(textOnly), reinterpret_cast<LPARAM>(rect)));
}
