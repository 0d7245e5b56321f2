// The print dialog in its two forms: print (printer, pages, copies) and
// print setup (printer and paper only). It runs the platform's dialog
// through PrintDlg; the printer chosen is in m_settings, and the DC for it
// is made on demand. The DC the dialog made is the dialog's to delete.
#pragma once

#include "framework/CDialog.h"
#include "win/PrintDialogs.h"

class CPrintDialog : public CDialog {
    DECLARE_DYNAMIC(CPrintDialog)
public:
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE
                              | PD_NOSELECTION,
                          CWnd* pParentWnd = nullptr);
    ~CPrintDialog() override;

    // IDOK when the user chose, IDCANCEL otherwise.
    INT_PTR DoModal() override;
    // Fills in the application's printer without showing anything.
    BOOL GetDefaults();
    // A DC for the printer chosen; it replaces the one made before.
    HDC CreatePrinterDC();
    HDC GetPrinterDC() const { return m_pd.hDC; }

    int GetCopies() const { return m_pd.nCopies; }
    BOOL PrintAll() const { return !PrintRange() && !PrintSelection(); }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
    int GetFromPage() const { return PrintRange() ? m_pd.nFromPage : -1; }
    int GetToPage() const { return PrintRange() ? m_pd.nToPage : -1; }
    // The printer's name; for a PDF file, the file's path.
    CString GetDeviceName() const;
    BOOL PrintToPdf() const { return m_settings.toPdf(); }

    PRINTDLG m_pd{};
    win::PrinterSettings m_settings;  // behind m_pd.lpSettings

private:
    void deleteDC();
};
