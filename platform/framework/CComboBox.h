// A combo box control ("ComboBox"). A thin wrapper that sends the
// control's CB_ messages and the clipboard messages.
#pragma once

#include "framework/CString.h"
#include "framework/CWnd.h"

// Each call is a message to the window, so no state is cached and the window must exist first.
// Failures come back as the control's own codes, such as CB_ERR (-1).
class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    CComboBox() = default;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetCount() const { return int(SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const { return int(SendMessage(CB_GETCURSEL)); }
    // An index of -1 clears the selection and returns CB_ERR although nothing failed. The parent
    // gets no CBN_SELCHANGE for a selection set this way.
    int SetCurSel(int index) { return int(SendMessage(CB_SETCURSEL, WPARAM(index))); }

    // With CBS_SORT the item lands at its sorted place, so use the returned index, not the old
    // count, for SetItemData.
    int AddString(LPCTSTR text) { return int(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    // An index of -1 appends. The item stays where it is put, even in a CBS_SORT list.
    int InsertString(int index, LPCTSTR text)
    {
        return int(SendMessage(CB_INSERTSTRING, WPARAM(index), reinterpret_cast<LPARAM>(text)));
    }
    // Later items move down by one, so indexes saved before the call go stale. The result is the
    // number of items left.
    int DeleteString(UINT index) { return int(SendMessage(CB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }

    // Copies the item's text into buffer, which must hold GetLBTextLen + 1 bytes.
    int GetLBText(int index, LPTSTR buffer) const
    {
        return int(SendMessage(CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(buffer)));
    }
    // The item's text; empty when the index names no item.
    void GetLBText(int index, CString& text) const;
    int GetLBTextLen(int index) const { return int(SendMessage(CB_GETLBTEXTLEN, WPARAM(index))); }

    // Matches a prefix without regard to case. The search begins after startAfter and wraps round;
    // -1 searches from the first item.
    int FindString(int startAfter, LPCTSTR text) const
    {
        return int(SendMessage(CB_FINDSTRING, WPARAM(startAfter), reinterpret_cast<LPARAM>(text)));
    }
    int FindStringExact(int startAfter, LPCTSTR text) const
    {
        return int(SendMessage(CB_FINDSTRINGEXACT, WPARAM(startAfter), reinterpret_cast<LPARAM>(text)));
    }
    int SelectString(int startAfter, LPCTSTR text)
    {
        return int(SendMessage(CB_SELECTSTRING, WPARAM(startAfter), reinterpret_cast<LPARAM>(text)));
    }

    DWORD_PTR GetItemData(int index) const { return DWORD_PTR(SendMessage(CB_GETITEMDATA, WPARAM(index))); }
    int SetItemData(int index, DWORD_PTR data) { return int(SendMessage(CB_SETITEMDATA, WPARAM(index), LPARAM(data))); }
    // For a bad index the result is CB_ERR as a pointer, with all bits set, so a test for null
    // does not catch it.
    void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
    int SetItemDataPtr(int index, void* data) { return SetItemData(index, reinterpret_cast<DWORD_PTR>(data)); }

    BOOL GetDroppedState() const { return BOOL(SendMessage(CB_GETDROPPEDSTATE)); }
    void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, WPARAM(show)); }
    void GetDroppedControlRect(LPRECT rect) const
    {
        SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(rect));
    }
    int GetDroppedWidth() const { return int(SendMessage(CB_GETDROPPEDWIDTH)); }
    int SetDroppedWidth(UINT width) { return int(SendMessage(CB_SETDROPPEDWIDTH, width)); }

    // The start is in the low word and the end in the high word: 0x00050002 means the selection
    // runs from 2 up to 5.
    DWORD GetEditSel() const { return DWORD(SendMessage(CB_GETEDITSEL)); }
    BOOL SetEditSel(int start, int end)
    {
        // Both ends share one LPARAM, 16 bits each, so -1 travels as 0xFFFF. SetEditSel(0, -1)
        // selects the whole text.
        return BOOL(SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(WORD(SHORT(start)), WORD(SHORT(end)))));
    }
    BOOL LimitText(int maxChars) { return BOOL(SendMessage(CB_LIMITTEXT, WPARAM(maxChars))); }

    // Index -1 means the selection field, 0 the list items, unless the box is owner-drawn with
    // variable heights.
    int SetItemHeight(int index, UINT height) { return int(SendMessage(CB_SETITEMHEIGHT, WPARAM(index), LPARAM(height))); }
    int GetItemHeight(int index) const { return int(SendMessage(CB_GETITEMHEIGHT, WPARAM(index))); }

    int SetExtendedUI(BOOL extended = TRUE) { return int(SendMessage(CB_SETEXTENDEDUI, WPARAM(extended))); }
    BOOL GetExtendedUI() const { return BOOL(SendMessage(CB_GETEXTENDEDUI)); }

    void Clear() { SendMessage(WM_CLEAR); }
    void Copy() { SendMessage(WM_COPY); }
    void Cut() { SendMessage(WM_CUT); }
    void Paste() { SendMessage(WM_PASTE); }
};
