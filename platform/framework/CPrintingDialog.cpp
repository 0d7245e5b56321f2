/*
 * Reports a print job's progress and turns Cancel into a flag that the job polls through
 * ContinuePrinting.
 */
#include "framework/CPrintingDialog.h"

#include "framework/res/afxres.h"
#include "win/Printer.h"

IMPLEMENT_DYNAMIC(CPrintingDialog, CDialog)

CPrintingDialog::CPrintingDialog(CWnd* parent) : CDialog(AFX_IDD_PRINTDLG, parent) {}

BOOL CPrintingDialog::Create() { return CDialog::Create(AFX_IDD_PRINTDLG, m_pParentWnd); }

void CPrintingDialog::SetDocumentName(const CString& name) { SetDlgItemText(AFX_IDC_PRINT_DOCNAME, name); }

void CPrintingDialog::SetDestination(const CString& text) { SetDlgItemText(AFX_IDC_PRINT_PRINTERNAME, text); }

void CPrintingDialog::SetPageNumber(UINT page)
{
    CString text;
    text.Format(AFX_IDS_PRINTPAGENUM, page);
    SetDlgItemText(AFX_IDC_PRINT_PAGENUM, text);
}

BOOL CPrintingDialog::ContinuePrinting()
{
    // Input goes first because a waiting press of Cancel reaches OnCancel only here; testing the
    // flag first would notice it one call late.
    win::processWaitingInput();
    return !m_bCancelled;
}

// The box stays up until the job has stopped; the button can't be pressed twice.
void CPrintingDialog::OnCancel()
{
    // Only the flag is set; ending the job is left to the caller of ContinuePrinting.
    m_bCancelled = TRUE;
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->EnableWindow(FALSE);
}
