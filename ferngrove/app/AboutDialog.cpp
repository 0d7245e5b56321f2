/*
 * Shows the About box modally, binding its three link controls to their dialog items and then
 * giving each its target.
 */
#include "app/AboutDialog.h"

#include "app/Ferngrove.h"
#include "BuildSettings.h"

BEGIN_MESSAGE_MAP(CAboutDialog, CDialog)
END_MESSAGE_MAP()

CAboutDialog::CAboutDialog() : CDialog(IDD_ABOUTBOX) {}

CAboutDialog::~CAboutDialog() = default;

void CAboutDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_COPYRIGHT, m_linkMail);
    DDX_Control(pDX, IDC_HOMEPAGE, m_linkHome);
    DDX_Control(pDX, IDC_UPDATE_LINK, m_linkUpdate);
}

BOOL CAboutDialog::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches the link members to their controls, so
    // SetURL follows it.
    CDialog::OnInitDialog();
    m_linkMail.SetURL(kAuthorMailUrl);
    m_linkHome.SetURL(kAuthorHomeUrl);
    m_linkUpdate.SetURL(kToolkitUpdateUrl);
    return TRUE;
}

void CFerngroveApp::OnAppAbout()
{
    CAboutDialog aboutDlg;
    aboutDlg.DoModal();
}
