/*
 * Implements the edit wrapper's calls that need more than a single plain message: creation, the
 * selection as two integers, and copying a line.
 */
#include "framework/CEdit.h"

#include "controls/CommCtrl.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CEdit, CWnd)

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    InitCommonControls();
    return CWnd::Create("Edit", nullptr, style, rect, parent, id);
}

void CEdit::GetSel(int& start, int& end) const
{
    // Positions come back through these DWORDs, since the packed return value has only 16 bits for
    // each.
    DWORD first = 0, last = 0;
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last));
    start = int(first);
    end = int(last);
}

void CEdit::SetSel(int start, int end, BOOL noScroll)
{
    SendMessage(EM_SETSEL, WPARAM(start), LPARAM(end));
    if (!noScroll)
        SendMessage(EM_SCROLLCARET);
}

int CEdit::GetLine(int line, LPTSTR buffer, int maxLength) const
{
    // EM_GETLINE reads the buffer size from the buffer's first word.
    if (maxLength < int(sizeof(WORD)))
        return 0;
    // The control overwrites this size with the line's text.
    const WORD size = WORD(maxLength);
    std::memcpy(buffer, &size, sizeof size);
    return int(SendMessage(EM_GETLINE, WPARAM(line), reinterpret_cast<LPARAM>(buffer)));
}
