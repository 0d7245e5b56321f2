// Moves data between a dialog's members and its controls. DoDataExchange
// calls the DDX_ functions, which read the controls when
// m_bSaveAndValidate is TRUE and fill them otherwise. A value that can't
// be read tells the user (through a message box) and calls Fail, which
// ends the exchange; UpdateData then answers FALSE with the focus on the
// failing control.
#pragma once

#include "framework/CException.h"
#include "framework/CString.h"
#include "win/WinTypes.h"

class CWnd;

// Thrown by Fail and caught by UpdateData. The user has already been told.
class CUserException : public CException {
public:
    CUserException() = default;
};

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // Remember the control being exchanged, for Fail to put the focus on.
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    // Ends the exchange: the focus goes to the last prepared control (an
    // edit control gets its text selected) and a CUserException is thrown.
    [[noreturn]] void Fail();

    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
};

// Subclasses the dialog's control 'id' with 'control' the first time (when
// the object has no window yet), so its messages go to the object's map.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

void DDX_Text(CDataExchange* dx, int id, CString& value);
// LONG and DWORD are 32 bits wide here, the same types as int and UINT,
// so these two serve them too.
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);

// After DDX_Text of a CString: limits the edit control (filling) or checks
// the length (saving).
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);
