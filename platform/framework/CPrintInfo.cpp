/*
 * Stores no page numbers of its own for the range: limits and chosen pages are read from the
 * PRINTDLG of the dialog this object owns.
 */
#include "framework/CPrintInfo.h"

#include "framework/CPrintDialog.h"

#include <algorithm>

CPrintInfo::CPrintInfo() : m_dialog(std::make_unique<CPrintDialog>(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION))
{
    m_pPD = m_dialog.get();
    m_pPD->m_pd.nMinPage = 1;
    m_pPD->m_pd.nMaxPage = 0xFFFF;
}

CPrintInfo::~CPrintInfo() = default;

void CPrintInfo::SetMinPage(UINT page) { m_pPD->m_pd.nMinPage = WORD(page); }
void CPrintInfo::SetMaxPage(UINT page) { m_pPD->m_pd.nMaxPage = WORD(page); }
UINT CPrintInfo::GetMinPage() const { return m_pPD->m_pd.nMinPage; }
UINT CPrintInfo::GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }

UINT CPrintInfo::GetFromPage() const
{
    const UINT from = m_pPD->PrintRange() ? m_pPD->m_pd.nFromPage : GetMinPage();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. With limits 1 to 5, a chosen 9 gives 5.
    return std::clamp(from, GetMinPage(), std::max(GetMinPage(), GetMaxPage()));
}

UINT CPrintInfo::GetToPage() const
{
    const UINT to = m_pPD->PrintRange() ? m_pPD->m_pd.nToPage : GetMaxPage();
    return std::clamp(to, GetMinPage(), std::max(GetMinPage(), GetMaxPage()));
}
