// The progress box of a print job: modeless over the main window, which is
// disabled while the pages go out. It names the document, where it goes
// and the page being printed; Cancel (the button, Esc or Enter) stops the
// job after the page being drawn.
#pragma once

#include "framework/CDialog.h"

class CPrintingDialog : public CDialog {
    DECLARE_DYNAMIC(CPrintingDialog)
public:
    explicit CPrintingDialog(CWnd* parent);

    BOOL Create();
    void SetDocumentName(const CString& name);
    void SetDestination(const CString& text);
    void SetPageNumber(UINT page);
    // Lets the waiting input reach the box; FALSE once the user cancelled.
    BOOL ContinuePrinting();
    BOOL IsCancelled() const { return m_bCancelled; }

    void OnCancel() override;

private:
    BOOL m_bCancelled = FALSE;
};
