/*
 * Keeps one set of printer settings and at most one printer DC made from them. m_pd.lpSettings
 * points at m_settings, so PrintDlg works on this object's own copy. DoModal, GetDefaults and
 * CreatePrinterDC drop the DC held before, so a handle from GetPrinterDC must not be used after
 * one of them.
 */
#include "framework/CPrintDialog.h"

#include "framework/CWinApp.h"
#include "win/WinGdi.h"

IMPLEMENT_DYNAMIC(CPrintDialog, CDialog)

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd)
{
    m_pParentWnd = pParentWnd;
    m_pd.lStructSize = sizeof m_pd;
    m_pd.lpSettings = &m_settings;
    m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : 0);
    m_pd.nMinPage = 1;
    m_pd.nMaxPage = 0xFFFF;
    m_pd.nFromPage = 1;
    m_pd.nToPage = 0xFFFF;
    m_pd.nCopies = 1;
}

CPrintDialog::~CPrintDialog() { deleteDC(); }

void CPrintDialog::deleteDC()
{
    if (m_pd.hDC)
        ::DeleteDC(m_pd.hDC);
    // Null means nothing is owned, so the destructor can't delete the same DC again.
    m_pd.hDC = nullptr;
}

INT_PTR CPrintDialog::DoModal()
{
    deleteDC();
    CWnd* owner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    m_pd.hwndOwner = owner ? owner->GetSafeHwnd() : nullptr;
    m_pd.lpSettings = &m_settings;
    // With this flag set, PrintDlg would return the defaults without showing the dialog.
    m_pd.Flags &= ~PD_RETURNDEFAULT;
    return ::PrintDlg(&m_pd) ? IDOK : IDCANCEL;
}

BOOL CPrintDialog::GetDefaults()
{
    deleteDC();
    m_pd.lpSettings = &m_settings;
    if (CWinApp* app = AfxGetApp())
        app->GetPrinterDeviceDefaults(&m_pd);
    else
        m_settings = win::defaultPrinterSettings();
    // A DC is made only under PD_RETURNDC; failing to make it then fails the call.
    return !(m_pd.Flags & PD_RETURNDC) || CreatePrinterDC() != nullptr;
}

HDC CPrintDialog::CreatePrinterDC()
{
    deleteDC();
    m_pd.hDC = win::createPrinterDC(m_settings);
    return m_pd.hDC;
}

CString CPrintDialog::GetDeviceName() const
{
    return CString(m_settings.toPdf() ? m_settings.outputFile.c_str() : m_settings.printerName.c_str());
}
