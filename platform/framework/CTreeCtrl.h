// The tree-view control seen through the classic wrapper: each member
// sends the control's TVM_ message.
#pragma once

#include "controls/CommCtrl.h"
#include "framework/CPoint.h"
#include "framework/CWnd.h"

// A declaration is enough, as the class is used here only through pointers.
class CImageList;

// Adds no data members of its own: items, selection and images live in the control, so the members
// need a created window.
class CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    CTreeCtrl() = default;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // --- Items ---
    HTREEITEM InsertItem(LPTVINSERTSTRUCT insert);
    // The general form, to which the two shorter ones pass their mask and values.
    HTREEITEM InsertItem(UINT mask, LPCTSTR text, int image, int selectedImage, UINT state, UINT stateMask,
                         LPARAM param, HTREEITEM parent, HTREEITEM after);
    // The defaults append the item at the end of the top level.
    HTREEITEM InsertItem(LPCTSTR text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(LPCTSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    BOOL DeleteItem(HTREEITEM item) { return BOOL(SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item))); }
    // TVI_ROOT in place of an item makes the control delete the whole tree.
    BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
    BOOL Expand(HTREEITEM item, UINT code)
    {
        // The action code goes in wParam and the item in lParam, as in GetNextItem and Select.
        return BOOL(SendMessage(TVM_EXPAND, WPARAM(code), reinterpret_cast<LPARAM>(item)));
    }

    // --- Navigation ---
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const
    {
        // The other navigation members differ only in the TVGN_ code they pass here. The result is
        // null when there is no such item, which ends a walk over siblings.
        return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, WPARAM(code), reinterpret_cast<LPARAM>(item)));
    }
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
    // This relation does not start from an item, so null is passed.
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    // The caret item is the selected one.
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
    // Visible here means that no ancestor is collapsed; the item may still be scrolled out of the
    // window.
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXTVISIBLE); }
    HTREEITEM GetPrevVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUSVISIBLE); }

    // --- Selection and scrolling ---
    BOOL Select(HTREEITEM item, UINT code)
    {
        return BOOL(SendMessage(TVM_SELECTITEM, WPARAM(code), reinterpret_cast<LPARAM>(item)));
    }
    // A null item clears the selection.
    BOOL SelectItem(HTREEITEM item) { return Select(item, TVGN_CARET); }
    // Only the drop highlight moves; the selected item stays selected.
    BOOL SelectDropTarget(HTREEITEM item) { return Select(item, TVGN_DROPHILITE); }
    HTREEITEM GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
    // Reports whether the control scrolled without expanding anything, so FALSE does not mean
    // failure.
    BOOL EnsureVisible(HTREEITEM item) { return BOOL(SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item))); }

    // --- Attributes ---
    BOOL GetItem(TVITEM* item) const { return BOOL(SendMessage(TVM_GETITEM, 0, reinterpret_cast<LPARAM>(item))); }
    // The mask in the structure decides which attributes are written.
    BOOL SetItem(TVITEM* item) { return BOOL(SendMessage(TVM_SETITEM, 0, reinterpret_cast<LPARAM>(item))); }
    BOOL SetItem(HTREEITEM item, UINT mask, LPCTSTR text, int image, int selectedImage, UINT state, UINT stateMask,
                 LPARAM param);
    CString GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, LPCTSTR text);
    DWORD_PTR GetItemData(HTREEITEM item) const;
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
    BOOL GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
    BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
    UINT GetItemState(HTREEITEM item, UINT mask) const
    {
        // Here the item goes in wParam and the mask in lParam, the reverse of the members that
        // take a code.
        return UINT(SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), LPARAM(mask)));
    }
    BOOL SetItemState(HTREEITEM item, UINT state, UINT mask);
    BOOL ItemHasChildren(HTREEITEM item) const;
    UINT GetCount() const { return UINT(SendMessage(TVM_GETCOUNT)); }
    UINT GetVisibleCount() const { return UINT(SendMessage(TVM_GETVISIBLECOUNT)); }
    UINT GetIndent() const { return UINT(SendMessage(TVM_GETINDENT)); }
    void SetIndent(UINT indent) { SendMessage(TVM_SETINDENT, WPARAM(indent)); }
    SHORT GetItemHeight() const { return SHORT(SendMessage(TVM_GETITEMHEIGHT)); }
    // The cast to WORD keeps a negative height from being sign-extended: -1 is sent as 65535. The
    // result is the previous height.
    SHORT SetItemHeight(SHORT height) { return SHORT(SendMessage(TVM_SETITEMHEIGHT, WPARAM(WORD(height)))); }
    // TVS_CHECKBOXES: state image 2 is checked, 1 unchecked.
    BOOL GetCheck(HTREEITEM item) const { return (GetItemState(item, TVIS_STATEIMAGEMASK) >> 12) == 2; }
    BOOL SetCheck(HTREEITEM item, BOOL check = TRUE)
    {
        // The state image index sits in bits 12 to 15, so checked is 0x2000 and unchecked 0x1000.
        // GetCheck shifts the same bits back, and the mask keeps the other states, such as
        // selected or expanded, untouched.
        return SetItemState(item, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), TVIS_STATEIMAGEMASK);
    }

    // --- Label editing: the control's "Edit" child window ---
    CWnd* EditLabel(HTREEITEM item)
    {
        // The control needs the TVS_EDITLABELS style and the focus to start editing. The edit
        // window belongs to the control, which destroys it when editing ends, so the pointer
        // should not be kept.
        return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(item))));
    }
    CWnd* GetEditControl() const { return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(TVM_GETEDITCONTROL))); }
    // TRUE drops the typed text, FALSE ends the editing and offers the text to the parent.
    BOOL EndEditLabelNow(BOOL cancel) { return BOOL(SendMessage(TVM_ENDEDITLABELNOW, WPARAM(cancel))); }

    // --- Image lists (the control only borrows them) ---
    CImageList* SetImageList(CImageList* list, int type);
    // The caller gets a wrapper around the handle the control is using, so destroying that list
    // would take the images from the tree.
    CImageList* GetImageList(UINT type) const;

    // --- Geometry ---
    HTREEITEM HitTest(CPoint point, UINT* flags = nullptr) const;
    // The structure serves both ways: pt goes in, flags and hItem come back.
    HTREEITEM HitTest(TVHITTESTINFO* info) const
    {
        return reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
    }
    // FALSE when the item is not visible, for example under a collapsed parent; rect then holds no
    // usable rectangle.
    BOOL GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const;

    // --- Sorting ---
    BOOL SortChildren(HTREEITEM item) { return BOOL(SendMessage(TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(item))); }
    // The comparison function receives the lParam values of two items and not their handles, so
    // each item must have data to sort by.
    BOOL SortChildrenCB(LPTVSORTCB sort) { return BOOL(SendMessage(TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(sort))); }
};
