// An edit control ("Edit"), one line or ES_MULTILINE. A thin wrapper that
// sends the control's EM_ messages and the clipboard messages.
#pragma once

#include "framework/CWnd.h"

// Keeps no state of its own: text, selection, limit and undo belong to the control, so the message
// calls need a window that Create has made.
class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    CEdit() = default;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Packs the start in the low word and the end in the high word: 0x00050002 means 2 to 5.
    // Positions above 65535 do not fit; use the overload with two integers for them.
    DWORD GetSel() const { return DWORD(SendMessage(EM_GETSEL)); }
    void GetSel(int& start, int& end) const;
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void SetSel(DWORD selection, BOOL noScroll = FALSE) { SetSel(int(LOWORD(selection)), int(HIWORD(selection)), noScroll); }
    // With an empty selection the text is inserted at the caret. By default the change cannot be
    // undone.
    void ReplaceSel(LPCTSTR text, BOOL canUndo = FALSE)
    {
        SendMessage(EM_REPLACESEL, WPARAM(canUndo), reinterpret_cast<LPARAM>(text));
    }
    void LimitText(int maxChars = 0) { SendMessage(EM_LIMITTEXT, WPARAM(maxChars)); }
    void SetLimitText(UINT maxChars) { SendMessage(EM_SETLIMITTEXT, maxChars); }
    UINT GetLimitText() const { return UINT(SendMessage(EM_GETLIMITTEXT)); }
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return BOOL(SendMessage(EM_SETREADONLY, WPARAM(readOnly))); }
    BOOL GetModify() const { return BOOL(SendMessage(EM_GETMODIFY)); }
    void SetModify(BOOL modified = TRUE) { SendMessage(EM_SETMODIFY, WPARAM(modified)); }
    BOOL CanUndo() const { return BOOL(SendMessage(EM_CANUNDO)); }
    BOOL Undo() { return BOOL(SendMessage(EM_UNDO)); }
    void EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER); }
    void Cut() { SendMessage(WM_CUT); }
    void Copy() { SendMessage(WM_COPY); }
    void Paste() { SendMessage(WM_PASTE); }
    void Clear() { SendMessage(WM_CLEAR); }
    int GetLineCount() const { return int(SendMessage(EM_GETLINECOUNT)); }
    // The default -1 asks for the line that holds the caret.
    int LineIndex(int line = -1) const { return int(SendMessage(EM_LINEINDEX, WPARAM(line))); }
    // Takes a character index, not a line number; pass the result of LineIndex to measure a given
    // line.
    int LineLength(int charIndex = -1) const { return int(SendMessage(EM_LINELENGTH, WPARAM(charIndex))); }
    int LineFromChar(int charIndex = -1) const { return int(SendMessage(EM_LINEFROMCHAR, WPARAM(charIndex))); }
    // Copies line 'line' into buffer (no terminating zero, as classic); the count copied.
    int GetLine(int line, LPTSTR buffer, int maxLength) const;
    // Going through unsigned char avoids sign extension: 0xE9 arrives as 0xE9, not as a huge
    // value.
    void SetPasswordChar(TCHAR ch) { SendMessage(EM_SETPASSWORDCHAR, WPARAM(static_cast<unsigned char>(ch))); }
    TCHAR GetPasswordChar() const { return TCHAR(SendMessage(EM_GETPASSWORDCHAR)); }
};
