// The list-view control seen through the classic wrapper: each member
// sends the control's LVM_ message. The calls a fill makes per row
// (InsertItem, SetItem, GetItemCount) go to the list-view class's procedure
// directly when the message would reach it untouched anyway
// (CWnd::WouldPassStraightTo): the same items and notifications, without
// the trip through the window's procedure chain.
#pragma once

#include "controls/CommCtrl.h"
#include "framework/CWnd.h"

class CImageList;

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    CListCtrl() = default;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // --- Columns ---
    int InsertColumn(int column, const LVCOLUMN* info);
    int InsertColumn(int column, LPCTSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    BOOL DeleteColumn(int column) { return BOOL(SendMessage(LVM_DELETECOLUMN, WPARAM(column))); }
    BOOL GetColumn(int column, LVCOLUMN* info) const
    {
        return BOOL(SendMessage(LVM_GETCOLUMN, WPARAM(column), reinterpret_cast<LPARAM>(info)));
    }
    BOOL SetColumn(int column, const LVCOLUMN* info)
    {
        return BOOL(SendMessage(LVM_SETCOLUMN, WPARAM(column), reinterpret_cast<LPARAM>(info)));
    }
    int GetColumnWidth(int column) const { return int(SendMessage(LVM_GETCOLUMNWIDTH, WPARAM(column))); }
    BOOL SetColumnWidth(int column, int width)
    {
        return BOOL(SendMessage(LVM_SETCOLUMNWIDTH, WPARAM(column), MAKELPARAM(WORD(SHORT(width)), 0)));
    }

    // --- Items ---
    int InsertItem(const LVITEM* item);
    int InsertItem(int index, LPCTSTR text);
    int InsertItem(int index, LPCTSTR text, int image);
    int InsertItem(UINT mask, int index, LPCTSTR text, UINT state, UINT stateMask, int image, LPARAM param);
    BOOL SetItem(const LVITEM* item);
    BOOL SetItem(int index, int subItem, UINT mask, LPCTSTR text, int image, UINT state, UINT stateMask, LPARAM param);
    BOOL GetItem(LVITEM* item) const { return BOOL(SendMessage(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(item))); }
    BOOL SetItemText(int index, int subItem, LPCTSTR text);
    CString GetItemText(int index, int subItem) const;
    int GetItemText(int index, int subItem, LPTSTR buffer, int length) const;
    BOOL SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    int GetItemCount() const;
    BOOL DeleteItem(int index) { return BOOL(SendMessage(LVM_DELETEITEM, WPARAM(index))); }
    BOOL DeleteAllItems() { return BOOL(SendMessage(LVM_DELETEALLITEMS)); }
    int GetNextItem(int index, int flags) const
    {
        return int(SendMessage(LVM_GETNEXTITEM, WPARAM(index), MAKELPARAM(WORD(flags), 0)));
    }
    UINT GetItemState(int index, UINT mask) const { return UINT(SendMessage(LVM_GETITEMSTATE, WPARAM(index), LPARAM(mask))); }
    BOOL SetItemState(int index, UINT state, UINT mask);
    BOOL SetItemState(int index, LVITEM* item)
    {
        return BOOL(SendMessage(LVM_SETITEMSTATE, WPARAM(index), reinterpret_cast<LPARAM>(item)));
    }
    UINT GetSelectedCount() const { return UINT(SendMessage(LVM_GETSELECTEDCOUNT)); }
    BOOL EnsureVisible(int index, BOOL partialOK)
    {
        return BOOL(SendMessage(LVM_ENSUREVISIBLE, WPARAM(index), MAKELPARAM(WORD(partialOK), 0)));
    }
    BOOL Arrange(UINT code) { return BOOL(SendMessage(LVM_ARRANGE, WPARAM(code))); }
    CWnd* EditLabel(int index) { return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(LVM_EDITLABEL, WPARAM(index)))); }
    BOOL GetItemRect(int index, LPRECT rect, UINT code) const;
    int HitTest(LVHITTESTINFO* info) const { return int(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(info))); }
    int GetTopIndex() const { return int(SendMessage(LVM_GETTOPINDEX)); }
    int GetCountPerPage() const { return int(SendMessage(LVM_GETCOUNTPERPAGE)); }
    DWORD SetExtendedStyle(DWORD exStyle) { return DWORD(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(exStyle))); }
    DWORD GetExtendedStyle() const { return DWORD(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
    BOOL SetBkColor(COLORREF color) { return BOOL(SendMessage(LVM_SETBKCOLOR, 0, LPARAM(color))); }
    BOOL SetTextColor(COLORREF color) { return BOOL(SendMessage(LVM_SETTEXTCOLOR, 0, LPARAM(color))); }
    BOOL SetTextBkColor(COLORREF color) { return BOOL(SendMessage(LVM_SETTEXTBKCOLOR, 0, LPARAM(color))); }

    // --- Image lists (the control only borrows them) ---
    CImageList* SetImageList(CImageList* list, int type);
    CImageList* GetImageList(int type) const;

private:
    LRESULT sendItemMessage(UINT message, LPARAM lParam) const;
    // Whether message may go straight to the class's procedure.
    bool goesStraight(UINT message) const;

    // What the last look at the window found, good while the window, the
    // head of its procedure chain and its framework object stay the same
    // (subclassing changes the head; a destroyed window has none).
    struct Route {
        HWND hwnd = nullptr;
        WNDPROC head = nullptr;
        CWnd* owner = nullptr;
        unsigned direct = 0;  // a bit per message that may go straight to the procedure
    };
    mutable Route m_route;
};
