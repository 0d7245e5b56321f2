// A dialog box made from a template resource. Modal (DoModal) or modeless
// (Create). The framework attaches the object to the dialog window before
// WM_INITDIALOG, so OnInitDialog and the message map see every message the
// dialog gets. Data exchange between members and controls runs through
// DoDataExchange, called by UpdateData.
#pragma once

#include "framework/CWnd.h"

class CDataExchange;

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    explicit CDialog(LPCTSTR templateName, CWnd* parent = nullptr);
    ~CDialog() override;

    // Runs the dialog modally over its owner (the parent given, or the
    // application's main window): the owner is disabled while it runs.
    // Returns the value given to EndDialog, or -1 when it can't be created.
    virtual INT_PTR DoModal();
    // Creates the dialog modeless; the object stays attached to its window.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    BOOL Create(LPCTSTR templateName, CWnd* parent = nullptr);
    void EndDialog(int result);

    // Moves data between members and controls; FALSE when validation failed
    // (the focus is then on the failing control).
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* control);
    void SetDefID(UINT id);
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT rect) const;

    BOOL PreTranslateMessage(MSG* msg) override;

    // Called by WM_INITDIALOG: exchanges data into the controls and, for a
    // template placed at (0, 0), centres the dialog over its owner. TRUE
    // gives the focus to the first tab stop.
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    LPCTSTR m_lpszTemplateName = nullptr;
    UINT m_nIDHelp = 0;
    CWnd* m_pParentWnd = nullptr;

protected:
    virtual void DoDataExchange(CDataExchange* dx);

    DECLARE_MESSAGE_MAP()

private:
    LRESULT HandleInitDialog(WPARAM, LPARAM);
    HWND ownerForModal() const;
    HWND createFromTemplate(HWND owner, bool modal);

    bool m_modal = false;       // running in DoModal
    bool m_autoCenter = false;  // the template is at (0, 0): centre over the owner
    INT_PTR m_modalResult = -1; // DoModal's answer
    // The copy behind m_lpszTemplateName when the name was given as text.
    CString m_templateNameText;
};

// The dialog procedure of framework dialogs: the messages go through the
// framework's window procedure; this only answers WM_INITDIALOG's focus.
INT_PTR AfxDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
