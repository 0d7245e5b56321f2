// What a print job tells a view: the pages (the range lives in the job's
// print dialog), the page being drawn, the rectangle to draw in, and
// whether this is a preview or a print without the dialog.
#pragma once

#include "framework/CRect.h"
#include "framework/CString.h"

#include <memory>

class CPrintDialog;

class CPrintInfo {
public:
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    void SetMinPage(UINT page);
    void SetMaxPage(UINT page);
    UINT GetMinPage() const;
    UINT GetMaxPage() const;
    // The pages to print: the range chosen in the dialog, else all of them.
    UINT GetFromPage() const;
    UINT GetToPage() const;

    CPrintDialog* m_pPD;  // owned: the job's dialog, with its printer and DC
    BOOL m_bPreview = FALSE;
    BOOL m_bDirect = FALSE;
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    CString m_strPageDesc;  // "Page %u\nPages %u-%u\n": the preview's status text
    void* m_lpUserData = nullptr;
    CRect m_rectDraw;  // the page's printable area, in logical units

private:
    std::unique_ptr<CPrintDialog> m_dialog;  // behind m_pPD
};
