// The dialog item calls: texts, numbers and check states of a dialog's
// controls by id, and dialog units to pixels.
#include "win/Dialog.h"
#include "win/Win32.h"
#include "win/WinGdi.h"

#include <cctype>
#include <cstdio>
#include <limits>

// Reads and writes a dialog's controls by id, and converts dialog units to pixels. The item calls
// look the control up with GetDlgItem and then use ordinary window calls or messages, and the
// integer calls are built on the text calls. A missing control gives FALSE or 0. MapDialogRect
// takes its scale from the dialog's font units.
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text)
{
    HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowText(item, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int bufferSize)
{
    // Emptied first, so the caller has a valid string even when the control does not exist.
    if (buffer && bufferSize > 0)
        buffer[0] = '\0';
    HWND item = GetDlgItem(dialog, id);
    return item ? UINT(GetWindowText(item, buffer, bufferSize)) : 0;
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    // Room enough for the longest value, "-2147483648", with its terminator.
    char text[16];
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", int(value));
    else
        std::snprintf(text, sizeof text, "%u", value);
    return SetDlgItemText(dialog, id, text);
}

// Leading and trailing blanks are allowed, a sign only when signed; a value
// out of range or any other character fails.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    // Stays FALSE on each early return, which lets a caller tell a failure from a real 0.
    if (translated)
        *translated = FALSE;
    char text[64];
    if (!GetDlgItem(dialog, id))
        return 0;
    GetDlgItemText(dialog, id, text, sizeof text);
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (isSigned && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    // Rejects an empty text, a lone sign and a blank between sign and digits.
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return 0;
    unsigned long long value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        value = value * 10 + unsigned(*p - '0');
        // Tested after each digit, so a long run of digits stops before the 64-bit value can
        // overflow.
        if (value > std::numeric_limits<UINT>::max())
            return 0;
    }
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p)
        return 0;
    if (isSigned) {
        // The negative range reaches one further: "-2147483648" is accepted, while "2147483648"
        // fails when signed.
        long long limit = negative ? -static_cast<long long>(std::numeric_limits<int>::min())
                                   : std::numeric_limits<int>::max();
        if (static_cast<long long>(value) > limit)
            return 0;
    }
    if (translated)
        *translated = TRUE;
    // A negative value returns as its two's complement bits: "-5" gives 4294967291, which a cast
    // to int turns back into -5.
    return negative ? UINT(-static_cast<long long>(value)) : UINT(value);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND item = GetDlgItem(dialog, id);
    if (!item)
        return FALSE;
    SendMessage(item, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    HWND item = GetDlgItem(dialog, id);
    return item ? UINT(SendMessage(item, BM_GETCHECK, 0, 0)) : 0;
}

// Checks one button and clears the others whose ids lie in the inclusive range; a checkId outside
// it clears them all. Just the direct children of the dialog are visited.
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId)
{
    if (!IsWindow(dialog))
        return FALSE;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        int id = GetDlgCtrlID(c);
        if (id >= firstId && id <= lastId)
            SendMessage(c, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return TRUE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessage(item, message, wParam, lParam) : 0;
}

// Scales the four edges in place, not position and size. With a unit width of 6, left 10 and right
// 50 become 15 and 75.
BOOL MapDialogRect(HWND dialog, LPRECT rect)
{
    if (!rect || !IsWindow(dialog))
        return FALSE;
    SIZE units = win::dialogUnitsOf(dialog);
    rect->left = MulDiv(rect->left, units.cx, 4);
    rect->right = MulDiv(rect->right, units.cx, 4);
    rect->top = MulDiv(rect->top, units.cy, 8);
    rect->bottom = MulDiv(rect->bottom, units.cy, 8);
    return TRUE;
}
